// Small sound files made by the tests themselves: WAVE files of silence and Ogg streams that
// carry only the pages a header reader looks at.
#pragma once

#include "tests/support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace audiotest {

inline void Put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

struct WavSpec {
  int rate = 8000;
  int channels = 1;
  int bits = 16;
  int64_t frames = 4000;
  int encoding = 1;               // PCM
  std::string chunkBeforeData;    // a whole extra chunk placed between fmt and data
  bool dataBeforeFormat = false;
  uint32_t declaredDataSize = 0;  // 0: the real size
  int blockAlign = -1;            // -1: channels * bits / 8
};

inline std::string WavBytes(const WavSpec& w) {
  int align = w.blockAlign >= 0 ? w.blockAlign : w.channels * w.bits / 8;
  std::string fmt = "fmt ";
  Put32(fmt, 16);
  Put16(fmt, static_cast<uint32_t>(w.encoding));
  Put16(fmt, static_cast<uint32_t>(w.channels));
  Put32(fmt, static_cast<uint32_t>(w.rate));
  Put32(fmt, static_cast<uint32_t>(w.rate * align));
  Put16(fmt, static_cast<uint32_t>(align));
  Put16(fmt, static_cast<uint32_t>(w.bits));
  size_t bytes = static_cast<size_t>(w.frames * (w.channels * w.bits / 8));
  std::string data = "data";
  Put32(data, w.declaredDataSize ? w.declaredDataSize : static_cast<uint32_t>(bytes));
  // Silence: 8-bit samples are unsigned around 128.
  data += std::string(bytes, w.bits == 8 ? '\x80' : '\0');
  std::string body = "WAVE" + (w.dataBeforeFormat ? data + fmt : fmt + w.chunkBeforeData + data);
  std::string riff = "RIFF";
  Put32(riff, static_cast<uint32_t>(body.size()));
  return riff + body;
}

// A silent 16-bit WAVE file of about `seconds`, folders made as needed.
inline void WriteWav(const std::string& path, double seconds, int rate = 8000, int channels = 1) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  WavSpec w;
  w.rate = rate;
  w.channels = channels;
  w.frames = static_cast<int64_t>(seconds * rate + 0.5);
  testsupport::WriteFile(path, WavBytes(w));
}

inline std::string OggPage(uint32_t serial, uint32_t sequence, int64_t granule, const std::string& body) {
  std::string p = "OggS";
  p += '\0';  // version
  p += static_cast<char>(sequence == 0 ? 2 : 0);
  Put32(p, static_cast<uint32_t>(static_cast<uint64_t>(granule) & 0xFFFFFFFF));
  Put32(p, static_cast<uint32_t>(static_cast<uint64_t>(granule) >> 32));
  Put32(p, serial);
  Put32(p, sequence);
  Put32(p, 0);  // checksum: the reader does not verify it
  std::vector<uint8_t> lacing;
  size_t left = body.size();
  while (left >= 255) {
    lacing.push_back(255);
    left -= 255;
  }
  lacing.push_back(static_cast<uint8_t>(left));
  p += static_cast<char>(lacing.size());
  for (uint8_t l : lacing) p += static_cast<char>(l);
  return p + body;
}

// An Ogg Vorbis stream whose last page ends at `lastGranule` samples, with an unfinished page
// (granule -1) after it as some encoders write.
inline std::string OggVorbisBytes(int rate, int channels, int64_t lastGranule) {
  std::string id = "\x01vorbis";
  Put32(id, 0);
  id += static_cast<char>(channels);
  Put32(id, static_cast<uint32_t>(rate));
  Put32(id, 0);
  Put32(id, 128000);
  Put32(id, 0);
  id += '\xB8';
  id += '\x01';
  std::string s = OggPage(7, 0, 0, id);
  s += OggPage(7, 1, 0, std::string("\x03vorbis", 7) + std::string(40, 'c'));
  s += OggPage(7, 2, lastGranule / 2, std::string(600, 'a'));
  s += OggPage(7, 3, lastGranule, std::string(300, 'a'));
  s += OggPage(7, 4, -1, std::string(10, 'a'));
  return s;
}

inline std::string OggOpusBytes(int channels, int preSkip, int64_t lastGranule) {
  std::string head = "OpusHead";
  head += '\x01';
  head += static_cast<char>(channels);
  Put16(head, static_cast<uint32_t>(preSkip));
  Put32(head, 44100);  // the input's rate; Opus itself always counts at 48 kHz
  Put16(head, 0);
  head += '\0';
  std::string s = OggPage(9, 0, 0, head);
  s += OggPage(9, 1, 0, "OpusTags" + std::string(20, 't'));
  s += OggPage(9, 2, lastGranule, std::string(200, 'a'));
  return s;
}

}  // namespace audiotest
