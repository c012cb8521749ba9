/*
 * Encodes finished sample buffers into two file formats. WriteWav builds the whole file in memory,
 * header first, and writes it in one go. WriteOgg feeds the sound to the Vorbis encoder in chunks
 * and writes pages as they fill up. Both open the file through OpenOut, check the stream once at
 * the end, and report failures as exceptions.
 */
#include "tools/sfxgen/AudioFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace sfx {

namespace {

// WAV numbers are stored low byte first whatever the machine's own order: 0x1234 is written as 34
// 12.
void Put16(std::vector<char>& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// Copies exactly four characters and no terminator, so tag must have at least four.
void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::ofstream OpenOut(const std::string& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw std::runtime_error("cannot write " + path);
  return file;
}

}  // namespace

void WriteWav(const std::string& path, const Mono& sound) {
  const uint32_t dataBytes = static_cast<uint32_t>(sound.size() * 2);
  std::vector<char> bytes;
  bytes.reserve(44 + dataBytes);
  PutTag(bytes, "RIFF");
  // The RIFF size leaves out its own first 8 bytes, so the 44 byte header counts as 36. For 1000
  // samples dataBytes is 2000 and this field is 2036.
  Put32(bytes, 36 + dataBytes);
  PutTag(bytes, "WAVE");
  PutTag(bytes, "fmt ");
  Put32(bytes, 16);
  Put16(bytes, 1);  // PCM
  Put16(bytes, 1);  // mono
  Put32(bytes, kRate);
  // Bytes per second: one channel of two bytes per sample.
  Put32(bytes, kRate * 2);
  Put16(bytes, 2);
  Put16(bytes, 16);
  PutTag(bytes, "data");
  Put32(bytes, dataBytes);
  // A fixed seed makes the same sound give the same bytes on each run.
  Rng dither(0xD1u);
  for (float v : sound) {
    const double lsb = (dither.Unit() - dither.Unit());  // triangular, +-1 LSB
    // Clamped after the dither is added, because a full-scale sample plus noise can leave the
    // 16-bit range and the cast below needs a value that fits.
    const double s = std::clamp(std::round(static_cast<double>(v) * 32767.0 + lsb), -32768.0, 32767.0);
    Put16(bytes, static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  std::ofstream file = OpenOut(path);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("failed writing " + path);
}

void WriteOgg(const std::string& path, const Stereo& sound, float quality, bool loop) {
  std::ofstream file = OpenOut(path);
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, 2, kRate, quality) != 0) {
    // Even a refused setup leaves info to be cleared before throwing.
    vorbis_info_clear(&info);
    throw std::runtime_error("vorbis encoder refused its settings for " + path);
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "filch sfxgen");
  if (loop) {
    vorbis_comment_add_tag(&comment, "LOOPSTART", "0");
    vorbis_comment_add_tag(&comment, "LOOPLENGTH", std::to_string(sound.frames()).c_str());
  }
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x46494C43);  // fixed serial keeps the output reproducible

  ogg_page page;
  auto writePage = [&] {
    file.write(reinterpret_cast<const char*>(page.header), page.header_len);
    file.write(reinterpret_cast<const char*>(page.body), page.body_len);
  };
  {
    ogg_packet id, comments, codebooks;
    // The three header packets must come before any audio. Flushing them at once makes the audio
    // start on a new page.
    vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
    ogg_stream_packetin(&stream, &id);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();
  }
  // Takes every block the encoder has ready through analysis and bitrate control, then writes the
  // pages that are full. A partly filled page stays in the stream for later.
  auto drain = [&] {
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) writePage();
      }
    }
  };
  constexpr size_t kChunk = 4096;
  for (size_t at = 0; at < sound.frames(); at += kChunk) {
    const size_t n = std::min(kChunk, sound.frames() - at);
    // The encoder lends this buffer, and the samples count only once vorbis_analysis_wrote is told
    // how many were filled in.
    float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
    std::copy_n(sound.l.begin() + static_cast<std::ptrdiff_t>(at), n, buffer[0]);
    std::copy_n(sound.r.begin() + static_cast<std::ptrdiff_t>(at), n, buffer[1]);
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    drain();
  }
  // Writing zero samples marks the end of the sound. The encoder then releases its last blocks,
  // and the flush writes the page that is not yet full.
  vorbis_analysis_wrote(&dsp, 0);
  drain();
  while (ogg_stream_flush(&stream, &page) != 0) writePage();

  // Cleared in reverse order of setup, since the block uses dsp and dsp uses info.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // A stream error sticks, so one check covers all the page writes.
  if (!file) throw std::runtime_error("failed writing " + path);
}

}  // namespace sfx
