// The erase-to-reveal area on a 10x10 cover at 10 texels per unit (texel (x, y) centred at
// (-0.45 + 0.1 x, 0.45 - 0.1 y)), wiped one texel at a time by a hard brush smaller than a texel,
// with a sound manager on the null audio back end. Frames are 1/60 s.
#include "game/thief/StampAction.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/PrefStore.h"
#include "game/audio/SoundManager.h"
#include "tests/engine/audio/SoundFiles.h"
#include "tests/game/thief/Finger.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <optional>

namespace {

using engine::ErasableSprite;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using game::StampAction;

// It doubles as the cover's pixels per unit, so a picture of 10 texels spans exactly one world
// unit.
constexpr int kSide = 10;
const engine::AssetPath kScratch{"sounds/scratch.wav"};

// An opaque square picture of the cover's size.
bool WriteCover(const std::string& path) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 170, 150, 120, 255));
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}

// Texels are numbered along the rows from the top left: 44 is column 4 of row 4, centred at
// (-0.05, 0.05).
Vec2 TexelCentre(int i) { return {-0.45f + 0.1f * static_cast<float>(i % kSide), 0.45f - 0.1f * static_cast<float>(i / kSide)}; }

class StampActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = engine::MakeMemoryPrefStore();
    engine::SetPrefs(store.get());
    engine::Instances::Clear();
    e.assetsDir = dir.path();
    audiotest::WriteWav(dir.File(kScratch.path), 0.3);
    std::filesystem::create_directories(dir.File("art"));
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body, so no test runs
    // against a cover without a picture.
    ASSERT_TRUE(WriteCover(dir.File("art/dust.png")));
    null = &engine::Audio::InitNull();

    thieftest::MakeLevelCamera(e);

    GameObject* sound = e.CreateGameObject("SoundManager");
    // The three players exist as children before the manager component is added to their parent.
    for (const char* player : {"Sfx", "Music", "Loop"}) e.CreateGameObject(player, sound)->AddComponent<engine::AudioSource>();
    sound->AddComponent<game::SoundManager>();
  }
  void TearDown() override {
    engine::Instances::Clear();
    // The global pointer is cleared while the store is still alive; the fixture's members are
    // destroyed only after TearDown.
    engine::SetPrefs(nullptr);
    engine::Audio::Shutdown();
  }

  // The cover with its stamp; not started until the next frame.
  StampAction* Stamp(float percent, bool fixSound = false, bool clip = true) {
    GameObject* g = e.CreateGameObject("Cover");
    cover = g->AddComponent<ErasableSprite>();
    cover->sprite = {"art/dust.png"};
    cover->pixelsPerUnit = kSide;
    // Neighbouring centres are 0.1 apart, so a dab of radius 0.04 at one centre reaches no other.
    cover->brushRadius = 0.04f;
    cover->brushSoftness = 0;
    dust = e.CreateGameObject("Dust", g)->AddComponent<engine::ParticleSystem>();
    // With no start of its own, playing dust can only mean that something set it off.
    dust->playOnAwake = false;
    auto* s = g->AddComponent<StampAction>();
    s->percentToWin = percent;
    s->isFixSound = fixSound;
    if (clip) s->stampClip = kScratch;
    s->par = dust;
    // The listener reads the fixture's current cover when it fires, so only one cover may be in
    // use at a time.
    s->action.AddListener([this] { fired.push_back(cover->CurrentOpaqueCount()); });
    return s;
  }
  // Both ends of the line are the same point, which makes the stroke a single dab.
  void Wipe(int texel) { cover->EraseLine(TexelCentre(texel), TexelCentre(texel)); }
  void Frame() { e.Frame(1.0 / 60); }
  size_t Scratches() const {
    size_t n = 0;
    for (const auto& p : null->played()) n += p.clip == kScratch.path;
    return n;
  }

  testsupport::TempDir dir;
  std::unique_ptr<engine::PrefStore> store;
  engine::Engine e;
  engine::NullAudioBackend* null = nullptr;
  ErasableSprite* cover = nullptr;
  engine::ParticleSystem* dust = nullptr;
  std::vector<int> fired;  // the opaque count at each firing
};

// The limit is the share times the starting count, and the remaining count must drop below it.
// With 50 texels wiped beforehand, a start count of 50 gives 50 x 0.05 = 2.5 and fires at 2, while
// the loaded picture's 100 gives 5 and fires at 4. At 0 % the limit is 0, which no count can be
// under.
TEST_F(StampActionTest, TheActionFiresOnceWhenFewerThanTheShareRemain) {
  struct Case {
    const char* what;
    float percent;
    bool fixSound;
    int wipedBeforeStart;
    std::optional<int> firesAt;  // texels left
  };
  const Case cases[] = {
      {"5 %: fewer than 5 of 100 left", 0.05f, false, 0, 4},
      {"half: fewer than 50 left", 0.5f, false, 0, 49},
      {"counted from the picture as loaded", 0.05f, false, 50, 4},
      {"counted from the picture at start", 0.05f, true, 50, 2},
      {"0 %: never", 0, false, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fired.clear();
    StampAction* s = Stamp(c.percent, c.fixSound);
    // These wipes come before the first frame, so the action starts on a cover that is already
    // partly clear.
    for (int i = 0; i < c.wipedBeforeStart; ++i) Wipe(i);
    Frame();
    for (int i = c.wipedBeforeStart; i < kSide * kSide; ++i) {
      // One texel per frame lets the recorded count show the exact step at which the action fired.
      Wipe(i);
      Frame();
    }
    EXPECT_EQ(cover->CurrentOpaqueCount(), 0);
    if (c.firesAt) {
      // Wiping goes on down to zero after the firing, so comparing the whole list also rules out a
      // second one.
      EXPECT_EQ(fired, std::vector<int>{*c.firesAt});
      EXPECT_TRUE(s->isActive);
    } else {
      EXPECT_TRUE(fired.empty());
      EXPECT_FALSE(s->isActive);
    }
    // The cover goes before the next case puts another in the same place.
    e.Destroy(s->gameObject());
    Frame();
  }
}

TEST_F(StampActionTest, ScratchesAtMostEveryDelayWhileTexelsClearAndPuffsDustAtTheFinger) {
  StampAction* s = Stamp(0.05f);
  Frame();
  const Vec2 finger = TexelCentre(44);
  // The finger goes in as a screen point, so this stroke passes through the camera and the input
  // queue, unlike the direct dabs of Wipe.
  e.input().Queue(0, engine::TouchAction::Down, engine::Camera::main()->WorldToScreenPoint(Vec3{finger}).xy());
  Frame();
  ASSERT_EQ(Scratches(), 1u) << "the finger's first wipe";
  EXPECT_NEAR((dust->transform().position().xy() - finger).Length(), 0, 1e-3f);
  EXPECT_EQ(dust->transform().position().z, 0);
  EXPECT_GT(dust->particleCount(), 0);

  // Thirty frames are half a second, long enough for the delay to run out, so the next cleared
  // texel can sound at once.
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_EQ(Scratches(), 1u) << "a finger held still clears nothing more";

  // One new texel every frame for 1.2 s: a scratch on the first and then every 0.5 s.
  for (int i = 0; i < 72; ++i) {
    // Scratches fall near frames 0, 30 and 60, which with the finger's own makes four. Texel 44 is
    // already clear when its turn comes, but that is well away from those frames.
    Wipe(i);
    Frame();
  }
  const auto& played = null->played();
  ASSERT_EQ(Scratches(), 4u);
  // The small allowance absorbs rounding in the summed frame times.
  for (size_t i = 1; i < played.size(); ++i) EXPECT_GE(played[i].at - played[i - 1].at, s->timeDelaySfx - 1e-6);
  EXPECT_FLOAT_EQ(played.back().volume, 1);
  // Texels 0 to 71 are gone, the finger's among them, so 28 remain against a limit of 5.
  EXPECT_FALSE(s->isActive);
}

TEST_F(StampActionTest, WithoutAClipNeitherSoundNorDustButTheGoalStillCounts) {
  StampAction* s = Stamp(0.05f, false, false);
  Frame();
  for (int i = 0; i < kSide * kSide; ++i) {
    Wipe(i);
    Frame();
  }
  EXPECT_EQ(null->played().size(), 0u);
  EXPECT_FALSE(dust->isPlaying());
  // The goal is reached at the same count as with a clip, so it does not depend on the sound.
  EXPECT_EQ(fired, std::vector<int>{4});
  EXPECT_TRUE(s->isActive);
}

}  // namespace
