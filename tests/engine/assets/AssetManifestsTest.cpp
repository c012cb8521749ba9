// The generated assets as the game will load them: every sound the sound manifest names
// decodes through SDL2_mixer, every sprite the art manifest names decodes through
// SDL2_image at its listed size, and the manifests agree with their sources.
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Used both to open the mixer and to turn sample counts into seconds, so the two cannot drift
// apart.
constexpr int kRate = 44100;

json ReadManifest(const std::string& name) {
  return json::parse(testsupport::ReadFile(testsupport::AssetsDir() + "/config/" + name));
}

// Opens the mixer on the dummy driver so decoding works without a sound card.
class Mixer : public testing::Test {
 protected:
  // Runs once for the whole suite, so its tests share one open device. The driver variable has to
  // be set before SDL_Init, which is when SDL picks the audio driver.
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_OGG);
    // Decode depends on this format: it reads signed 16-bit samples and divides by two channels.
    // Change either here and Decode must change too.
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
};

struct Decoded {
  double seconds = 0.0;
  int peak = 0;  // largest |sample| in 16-bit units
};

// A file that does not load records a failure and returns zeros. That failure matters where a
// caller checks only an upper limit, since 0 seconds would pass it.
Decoded Decode(const std::string& path) {
  Decoded d;
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    ADD_FAILURE() << path << ": " << Mix_GetError();
    return d;
  }
  // Mix_LoadWAV converts to the format of the open device, whatever the file holds, so the buffer
  // can be read as 16-bit samples.
  const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
  const size_t count = chunk->alen / sizeof(int16_t);
  // Widened to int before abs, because 32768, the size of the lowest sample, does not fit in 16
  // bits.
  for (size_t i = 0; i < count; ++i) d.peak = std::max(d.peak, std::abs(static_cast<int>(samples[i])));
  // The count includes both channels: 176400 samples / 2 / 44100 = 2 seconds.
  d.seconds = static_cast<double>(count) / 2.0 / kRate;
  Mix_FreeChunk(chunk);
  return d;
}

// "sfx" and "clips" map names to files, while "coin", "win" and "lose" are plain lists. A missing
// table makes at() throw, which fails the calling test.
std::vector<std::string> SoundFiles(const json& m) {
  std::vector<std::string> files;
  for (const char* table : {"sfx", "clips"}) {
    for (const auto& [name, file] : m.at(table).items()) files.push_back(file.get<std::string>());
  }
  for (const char* list : {"coin", "win", "lose"}) {
    for (const auto& file : m.at(list)) files.push_back(file.get<std::string>());
  }
  return files;
}

TEST_F(Mixer, EverySfxMemberHasAClipAndTheRandomListsAreFilled) {
  const json m = ReadManifest("sounds.json");
  const std::vector<std::string> members = {"clickSFX",  "theme",     "popUpOpen", "popUpClose", "firework",
                                            "clap",      "show",      "menutheme", "homeClick",  "beforeEnd",
                                            "spin",      "endSpin",   "openGame"};
  for (const std::string& name : members) EXPECT_TRUE(m.at("sfx").contains(name)) << name;
  // With every member found above, equal sizes mean the manifest has no extra entry, so adding a
  // sound means changing this list as well.
  EXPECT_EQ(m.at("sfx").size(), members.size());
  EXPECT_GE(m.at("coin").size(), 2u);
  EXPECT_GE(m.at("win").size(), 2u);
  EXPECT_GE(m.at("lose").size(), 2u);
}

TEST_F(Mixer, EverySoundDecodesAudibleAndUnclipped) {
  const json m = ReadManifest("sounds.json");
  const std::string folder = testsupport::AssetsDir() + "/" + m.at("folder").get<std::string>() + "/";
  for (const std::string& file : SoundFiles(m)) {
    SCOPED_TRACE(file);
    const Decoded d = Decode(folder + file);
    EXPECT_GT(d.seconds, 0.03);
    EXPECT_LT(d.seconds, 35.0);
    EXPECT_GT(d.peak, 32767 / 30) << "nearly silent";  // louder than -30 dBFS
    // A peak at either end of the 16-bit range fails, as the lowest sample counts as 32768.
    EXPECT_LT(d.peak, 32767) << "clipped";
  }
}

TEST_F(Mixer, EffectsAreShortAndTheMusicLoopsWholeTracks) {
  const json m = ReadManifest("sounds.json");
  const std::string folder = testsupport::AssetsDir() + "/" + m.at("folder").get<std::string>() + "/";
  for (const char* name : {"clickSFX", "popUpOpen", "popUpClose", "homeClick"}) {
    EXPECT_LT(Decode(folder + m["sfx"][name].get<std::string>()).seconds, 2.0) << name;
  }
  for (const char* name : {"theme", "menutheme"}) {
    SCOPED_TRACE(name);
    const std::string path = folder + m["sfx"][name].get<std::string>();
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    const double length = Mix_MusicDuration(music);
    EXPECT_GE(length, 20.0);
    EXPECT_LE(length, 32.0);
    // The loop tags cover the whole file, so the mixer loops it without a gap.
    EXPECT_NEAR(Mix_GetMusicLoopStartTime(music), 0.0, 1e-3);
    // The loop may differ from the full length by at most 10 ms. Together with the start at 0,
    // this leaves no part of the track outside the loop.
    EXPECT_NEAR(Mix_GetMusicLoopLengthTime(music), length, 0.01);
    Mix_FreeMusic(music);
  }
}

TEST(ArtManifest, EverySpriteDecodesAtItsListedSizeAndItsBordersFit) {
  const json m = ReadManifest("art.json");
  const std::string folder = testsupport::AssetsDir() + "/" + m.at("folder").get<std::string>() + "/";
  for (const auto& [name, sprite] : m.at("sprites").items()) {
    SCOPED_TRACE(name);
    SDL_Surface* loaded = IMG_Load((folder + sprite.at("file").get<std::string>()).c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 puts the bytes in the order R, G, B, A on every platform, which is why the alpha of
    // pixel x is found at 4 * x + 3 below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    const int w = sprite.at("size")[0], h = sprite.at("size")[1];
    EXPECT_EQ(rgba->w, w);
    EXPECT_EQ(rgba->h, h);

    // A sprite that rendered blank would still decode; demand real coverage (soft shadows and light
    // cones count, being drawn at low opacity on purpose).
    size_t opaque = 0;
    for (int y = 0; y < rgba->h; ++y) {
      // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond 4 * w.
      const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w; ++x) opaque += row[4 * x + 3] > 32;
    }
    // More than a fifth of the pixels must have alpha above 32: a 64 x 64 sprite needs at least
    // 820 of its 4096. The cast comes first so that the product is computed in size_t and not in
    // int.
    EXPECT_GT(opaque, static_cast<size_t>(w) * h / 5);
    SDL_FreeSurface(rgba);

    const double px = sprite.at("pivot")[0], py = sprite.at("pivot")[1];
    EXPECT_TRUE(px >= 0.0 && px <= 1.0 && py >= 0.0 && py <= 1.0);
    for (const char* insets : {"slice", "content", "title"}) {
      if (!sprite.contains(insets)) continue;
      const auto& b = sprite[insets];
      ASSERT_EQ(b.size(), 4u) << insets;
      // Entries 0 and 2 take from the width, 1 and 3 from the height. The comparison is strict, so
      // at least one pixel remains between them: 20 + 20 fits a width of 41 but not 40.
      EXPECT_LT(b[0].get<int>() + b[2].get<int>(), w) << insets;
      EXPECT_LT(b[1].get<int>() + b[3].get<int>(), h) << insets;
    }
    if (sprite.contains("pressed")) {
      const std::string pressed = sprite["pressed"];
      ASSERT_TRUE(m["sprites"].contains(pressed)) << pressed;
      // Swapping to the pressed state must not move the layout.
      EXPECT_EQ(m["sprites"][pressed]["size"], sprite["size"]);
      // A sprite without "slice" yields null, so two sprites that both lack it match, while a
      // slice on only one of them fails.
      EXPECT_EQ(m["sprites"][pressed].value("slice", json()), sprite.value("slice", json()));
    }
  }
}

TEST(ArtManifest, EverySourceDrawingIsListed) {
  const json m = ReadManifest("art.json");
  std::set<std::string> listed;
  for (const auto& [name, sprite] : m.at("sprites").items()) {
    // Compared by name without extension, since the drawing is an .svg and the listed file may
    // have another type.
    listed.insert(fs::path(sprite.at("file").get<std::string>()).stem().string());
  }
  size_t sources = 0;
  for (const auto& entry : fs::directory_iterator(testsupport::SourceDir() + "/assets/art")) {
    if (entry.path().extension() != ".svg") continue;
    ++sources;
    EXPECT_TRUE(listed.count(entry.path().stem().string())) << entry.path() << " is not in art.json";
  }
  // Every drawing was found in the list above, so equal counts also rule out the reverse: a listed
  // sprite that has no drawing.
  EXPECT_EQ(sources, listed.size());
}

}  // namespace
