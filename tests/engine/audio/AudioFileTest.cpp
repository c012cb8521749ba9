/*
 * Writes small WAVE and Ogg byte strings to temporary files and checks what the header reader
 * reports for them. A table pairs the bytes of a case with the expected outcome, and one test runs
 * the rows through a file on disk, since the reader takes a path. Rejected input has to leave both
 * a message and a length of zero. A path that does not exist is tested apart, with its exact
 * message.
 */
#include "engine/audio/AudioFile.h"
#include "tests/engine/audio/SoundFiles.h"

#include <gtest/gtest.h>

using namespace audiotest;

namespace {

struct HeaderCase {
  const char* what;
  std::string bytes;
  bool ok;
  int rate;
  int channels;
  double seconds;
};

std::vector<HeaderCase> Cases() {
  WavSpec mono;  // 8 kHz, 16-bit, 4000 frames
  WavSpec stereo8;
  stereo8.rate = 11025;
  stereo8.channels = 2;
  stereo8.bits = 8;
  stereo8.frames = 11025;
  WavSpec padded = mono;
  // The explicit length of 11 keeps the zero bytes of the size field, at which a plain C string
  // would end. The size says 3, so the pad byte brings the chunk to an even 12 bytes; a reader
  // that ignores it looks for the data chunk one byte early.
  padded.chunkBeforeData = std::string("LIST\x03\0\0\0abc", 11) + '\0';  // odd size, one pad byte
  WavSpec streamed = mono;
  streamed.declaredDataSize = 0xFFFFFFFF;
  WavSpec dataFirst = mono;
  dataFirst.dataBeforeFormat = true;
  WavSpec noBlock = mono;
  noBlock.blockAlign = 0;
  WavSpec adpcm = mono;
  adpcm.encoding = 2;

  // The first page takes 58 bytes: 27 of header, 1 lacing byte and 30 of body. Cutting at 40
  // therefore breaks that page, while cutting at 58 keeps it whole but leaves no audio page to
  // give a length.
  std::string vorbis = OggVorbisBytes(22050, 2, 44100);
  return {
      {"mono 16-bit", WavBytes(mono), true, 8000, 1, 0.5},
      {"stereo 8-bit", WavBytes(stereo8), true, 11025, 2, 1.0},
      {"odd chunk before the data is skipped with its pad byte", WavBytes(padded), true, 8000, 1, 0.5},
      {"unknown data size means the rest of the file", WavBytes(streamed), true, 8000, 1, 0.5},
      {"data before its format", WavBytes(dataFirst), false, 0, 0, 0},
      {"zero block size", WavBytes(noBlock), false, 0, 0, 0},
      {"compressed WAVE", WavBytes(adpcm), false, 0, 0, 0},
      {"RIFF of another kind", "RIFF\x04\0\0\0AVI ", false, 0, 0, 0},
      {"Ogg Vorbis: the last finished page gives the length", vorbis, true, 22050, 2, 2.0},
      {"Ogg Opus counts at 48 kHz after the pre-skip", OggOpusBytes(1, 312, 48000 + 312), true, 48000, 1, 1.0},
      {"Ogg cut inside its first page", vorbis.substr(0, 40), false, 0, 0, 0},
      {"Ogg with headers only", vorbis.substr(0, 58), false, 0, 0, 0},
      {"neither", "ID3\x03 some mp3", false, 0, 0, 0},
      {"empty", "", false, 0, 0, 0},
  };
}

TEST(AudioFile, HeadersGiveRateChannelsAndLength) {
  testsupport::TempDir dir;
  int n = 0;
  for (const HeaderCase& c : Cases()) {
    std::string path = dir.File("case" + std::to_string(n++));
    testsupport::WriteFile(path, c.bytes);
    engine::AudioFileInfo info;
    std::string error;
    bool ok = engine::ReadAudioFileInfo(path, info, error);
    EXPECT_EQ(ok, c.ok) << c.what << ": " << error;
    // The zeros in a failing row are placeholders, so only the message and the zero length are
    // checked before moving on.
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.what;
      EXPECT_EQ(info.length(), 0.0) << c.what;
      continue;
    }
    EXPECT_EQ(info.frequency, c.rate) << c.what;
    EXPECT_EQ(info.channels, c.channels) << c.what;
    EXPECT_NEAR(info.length(), c.seconds, 1e-9) << c.what;
  }
}

TEST(AudioFile, AMissingFileIsAnErrorNotALengthOfZero) {
  engine::AudioFileInfo info;
  std::string error;
  EXPECT_FALSE(engine::ReadAudioFileInfo("/nonexistent/sound.wav", info, error));
  EXPECT_EQ(error, "no such file");
}

}  // namespace
