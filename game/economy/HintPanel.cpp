#include "game/economy/HintPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Texts.h"
#include "game/ui/BackButtonController.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <optional>

namespace game {
namespace {

// A PNG's width and height from its header, without decoding it: the picture's native size.
std::optional<engine::Vec2> PngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 24> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
  static constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (size_t i = 0; i < kSignature.size(); ++i)
    if (head[i] != kSignature[i]) return std::nullopt;
  auto be32 = [&](size_t at) {
    return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
           static_cast<uint32_t>(head[at + 2]) << 8 | static_cast<uint32_t>(head[at + 3]);
  };
  return engine::Vec2{static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

void ShowObject(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

}  // namespace

void HintPanel::Reflect(engine::TypeBuilder<HintPanel>& t) {
  t.Field("messageText", &HintPanel::messageText)
      .Field("hintImg", &HintPanel::hintImg)
      .Method("SetUp", static_cast<void (HintPanel::*)(std::string, bool)>(&HintPanel::SetUp))
      .Method("SetUpImage", static_cast<void (HintPanel::*)(engine::AssetPath, bool)>(&HintPanel::SetUp))
      .Method("ChangeCanTap", &HintPanel::ChangeCanTap);
}
FILCH_REGISTER(HintPanel)

void HintPanel::PostInit() { Singleton<HintPanel>::Claim(this, SecondInstance::LastWins); }

void HintPanel::SetUp(std::string message, bool overrideBackKey) {
  ShowObject(messageText.Get(), true);
  ShowObject(hintImg.Get(), false);
  SetCanTap(false);
  engine::Time::SetTimeScale(0);
  if (engine::Text* m = messageText.Get()) {
    m->font = LocalizedDefaultFont();
    m->text = std::move(message);
  }
  overrideBack = overrideBackKey;
  Show();
}

void HintPanel::SetUp(engine::AssetPath hintSprite, bool overrideBackKey) {
  ShowObject(messageText.Get(), false);
  ShowObject(hintImg.Get(), true);
  SetCanTap(false);
  engine::Time::SetTimeScale(0);
  if (engine::Image* img = hintImg.Get()) {
    img->SetSprite(hintSprite);
    auto* rect = img->gameObject()->GetComponent<engine::RectTransform>();
    std::optional<engine::Vec2> size = PngSize(engine::Engine::Current().AssetPathOf(hintSprite.path));
    if (rect && size) {
      rect->SetSizeDelta(*size);
    } else if (rect) {
      // The picture will draw nothing either; the layout's own size stays.
      engine::Log::Warning("HintPanel: no picture at " + hintSprite.path);
    }
  }
  overrideBack = overrideBackKey;
  Show();
}

void HintPanel::Deactive() {
  // Already closed (a back press that reaches it under another panel): the game it froze has been
  // let go already, and must not be let go under a panel that froze it since.
  if (!gameObject()->activeSelf()) return;
  PlayClick();
  engine::Time::SetTimeScale(1);
  // Some ways out skip Hide: the panel must not stay on the back stack for a press to land on.
  if (BackButtonController* back = BackButtonController::Instance()) back->UnRegister(this);
  Panel::Deactive();
  Invoke("ChangeCanTap", 0.2f);
}

void HintPanel::ChangeCanTap() { SetCanTap(true); }

}  // namespace game
