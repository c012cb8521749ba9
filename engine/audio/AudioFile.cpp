/*
 * Finds the rate, channel count and length of a sound from its container, without decoding audio.
 * ReadAudioFileInfo opens the file, picks a reader by the first four bytes and clears the result
 * when that reader fails. ReadWave walks the chunks and divides the data size by the block size;
 * ReadOgg walks the pages and takes the length from the last granule position. Both report failure
 * by setting the error text and returning false.
 */
#include "engine/audio/AudioFile.h"

#include <array>
#include <cstring>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// Bytes are widened to unsigned before shifting, since a top byte of 0x80 or more shifted by 24
// would not fit a signed int.
uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

bool ReadWave(std::ifstream& in, int64_t fileSize, AudioFileInfo& out, std::string& error) {
  unsigned char riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff + 8, "WAVE", 4) != 0) {
    error = "a RIFF file that is not WAVE";
    return false;
  }
  bool haveFormat = false;
  int blockAlign = 0;
  int64_t pos = 12;
  // Positions are 64-bit, so adding a chunk size near 4 GB cannot wrap. The loop ends when fewer
  // than 8 bytes remain for a chunk header.
  while (pos + 8 <= fileSize) {
    unsigned char head[8];
    in.seekg(pos);
    if (!in.read(reinterpret_cast<char*>(head), 8)) break;
    int64_t size = Le32(head + 4);
    int64_t body = pos + 8;
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (size < 16) return error = "WAVE format chunk too short", false;
      unsigned char fmt[16];
      if (!in.read(reinterpret_cast<char*>(fmt), 16)) return error = "WAVE format chunk cut off", false;
      int encoding = Le16(fmt);
      // PCM, IEEE float, A-law, mu-law and the extensible wrapper: one block is one sample frame.
      if (encoding != 1 && encoding != 3 && encoding != 6 && encoding != 7 && encoding != 0xFFFE) {
        error = "WAVE encoding " + std::to_string(encoding) + " is not supported";
        return false;
      }
      out.channels = Le16(fmt + 2);
      // The mask keeps the value within a positive int; a rate that becomes 0 is refused below.
      out.frequency = static_cast<int>(Le32(fmt + 4) & 0x7FFFFFFF);
      blockAlign = Le16(fmt + 12);
      if (out.channels <= 0 || out.frequency <= 0 || blockAlign <= 0)
        return error = "WAVE format chunk with no channels, rate or block size", false;
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      // The block size from the format chunk is the divisor for the length, so the format has to
      // come first.
      if (!haveFormat) return error = "WAVE data before its format chunk", false;
      // Writers that stream leave the size unknown (0 or 0xFFFFFFFF): the rest of the file is data.
      int64_t available = fileSize - body;
      if (size == 0 || size > available) size = available;
      // 88200 data bytes with a block size of 4 make 22050 sample frames; an incomplete last block
      // is dropped.
      out.samples = size / blockAlign;
      return true;
    }
    // From position 36, a chunk of 5 bytes leads to 36 + 8 + 5 + 1 = 50.
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  error = haveFormat ? "WAVE file without a data chunk" : "WAVE file without a format chunk";
  return false;
}

// The first page must hold the codec header and fixes the stream serial. Later pages are skipped
// over, keeping just the granule position, so memory use does not grow with the file.
bool ReadOgg(std::ifstream& in, AudioFileInfo& out, std::string& error) {
  in.seekg(0);
  bool first = true;
  uint32_t serial = 0;
  int64_t rateOfGranule = 0;
  int64_t preSkip = 0;
  int64_t lastGranule = -1;
  while (true) {
    unsigned char head[27];
    if (!in.read(reinterpret_cast<char*>(head), 27)) break;
    if (std::memcmp(head, "OggS", 4) != 0 || head[4] != 0) {
      if (first) return error = "not an Ogg stream", false;
      break;  // trailing bytes after the last whole page
    }
    uint32_t pageSerial = Le32(head + 14);
    int64_t granule = static_cast<int64_t>(static_cast<uint64_t>(Le32(head + 6)) |
                                           static_cast<uint64_t>(Le32(head + 10)) << 32);
    std::array<unsigned char, 255> lacing{};
    if (!in.read(reinterpret_cast<char*>(lacing.data()), head[26])) break;
    int64_t bodySize = 0;
    // The lacing bytes add up to the body size: 255, 255 and 10 mean 520 bytes.
    for (int i = 0; i < head[26]; ++i) bodySize += lacing[static_cast<size_t>(i)];
    if (first) {
      std::vector<unsigned char> body(static_cast<size_t>(bodySize));
      if (!in.read(reinterpret_cast<char*>(body.data()), bodySize)) return error = "Ogg first page cut off", false;
      if (bodySize >= 16 && std::memcmp(body.data(), "\x01vorbis", 7) == 0) {
        out.channels = body[11];
        out.frequency = static_cast<int>(Le32(body.data() + 12) & 0x7FFFFFFF);
        rateOfGranule = out.frequency;
      } else if (bodySize >= 16 && std::memcmp(body.data(), "OpusHead", 8) == 0) {
        out.channels = body[9];
        preSkip = Le16(body.data() + 10);
        out.frequency = 48000;  // Opus positions count at 48 kHz whatever the input rate
        rateOfGranule = 48000;
      } else {
        return error = "an Ogg stream that is neither Vorbis nor Opus", false;
      }
      if (out.channels <= 0 || rateOfGranule <= 0) return error = "Ogg header with no channels or rate", false;
      serial = pageSerial;
      first = false;
      continue;
    }
    // A granule of -1 marks a page on which no packet ends, so it must not replace the last known
    // position. Pages of other streams in the file are ignored too.
    if (pageSerial == serial && granule >= 0) lastGranule = granule;
    in.seekg(bodySize, std::ios::cur);
    if (!in) break;
  }
  if (first) return error = "empty Ogg file", false;
  if (lastGranule < 0) return error = "Ogg stream without audio pages", false;
  // Opus counts its pre-skip samples in the granule position though they are not played: 48312
  // with a pre-skip of 312 gives 48000, one second.
  out.samples = lastGranule > preSkip ? lastGranule - preSkip : 0;
  return true;
}

}  // namespace

bool ReadAudioFileInfo(const std::string& file, AudioFileInfo& out, std::string& error) {
  out = AudioFileInfo{};
  // Opening at the end lets tellg give the file size.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return error = "no such file", false;
  int64_t size = static_cast<int64_t>(in.tellg());
  in.seekg(0);
  char magic[4] = {};
  if (size < 4 || !in.read(magic, 4)) return error = "file too short for a sound", false;
  in.seekg(0);
  bool ok = false;
  if (std::memcmp(magic, "RIFF", 4) == 0) ok = ReadWave(in, size, out, error);
  else if (std::memcmp(magic, "OggS", 4) == 0) ok = ReadOgg(in, out, error);
  else error = "neither WAVE nor Ogg";
  // A reader may have filled some fields before it failed; callers get either a complete result or
  // an empty one.
  if (!ok) out = AudioFileInfo{};
  return ok;
}

}  // namespace engine
