// The main levels page by page: three pages live (previous, current, next) that slide either way
// by arrow or swipe and wrap from the last page to the first, and a play button for the furthest
// unlocked level.
#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Registry.h"
#include "engine/ui/Text.h"
#include "game/common/GameMode.h"
#include "game/common/Singleton.h"
#include "game/menus/PageController.h"
#include "game/menus/SwiftController.h"
#include "game/ui/Panel.h"

#include <vector>

namespace game {

class SelectLevelPanel : public Panel {
  FILCH_COMPONENT(SelectLevelPanel, Panel)
 public:
  static SelectLevelPanel* Instance() { return Singleton<SelectLevelPanel>::Get(); }

  engine::Handle<SwiftController> sController;
  std::vector<engine::Handle<PageController>> listPages;  // 0 previous, 1 current, 2 next
  engine::Handle<engine::GameObject> pageHolder;          // carries the three pages in a slide
  engine::Handle<engine::Text> chapterTmp;
  engine::Handle<engine::Text> levelPlayTmp;
  engine::Handle<engine::GameObject> nextArrow;
  engine::Handle<engine::GameObject> prevArrow;
  float pageWidth = 1080;
  float slideSeconds = 0.3f;
  GameMode mode = GameMode::Mode0;
  int32_t prevChap = 1;
  int32_t chapter = 1;
  int32_t nextChap = 1;
  bool isWaitting = false;  // a slide is under way
  bool toLeft = false;
  bool toRight = false;
  int32_t totalChap = 1;
  int32_t currentLevel = 1;

  void PostInit() override;
  void OnDestroy() override;
  void SetUp(GameMode m);
  void SetInfo();
  void SetUpChap();
  void Next();
  void Previous();
  void OnClickNext();
  void OnClickPrevious();
  void ToLeft();
  void ToRight();
  // The slide's two ends: the centre page takes the new chapter, then the side pages follow.
  void Done();
  void SetWait();
  void OnClickPlayBtn();
  void OnClickHome();
  void ToShop();
  void Close() override;
  void Deactive() override;
  // Right-to-left languages read the pages the other way: the next page lies to the left.
  bool rightToLeft() const { return rightToLeft_; }

 private:
  void Slide(float towardX);
  // A slide cut short (the panel closed or set up again) leaves nothing that blocks the next.
  void ResetSlide();
  PageController* Page(size_t i) const;
  // Lays the pages and arrows out for the reading direction of the current language.
  void ApplyDirection();
  engine::Tween slide_;
  bool rightToLeft_ = false;
  float arrowX_ = 0;  // the next arrow's distance from the centre, as the prefab places it
};

}  // namespace game
