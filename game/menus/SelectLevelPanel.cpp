/*
 * Shows the levels three pages at a time and moves between them by sliding a holder that carries
 * all three. SetUp works out the chapters from the level counts, lays everything out for the
 * reading direction, fills the pages and opens the panel. Next and Previous pick the new chapter
 * and start a slide; its end runs Done, then SetWait, which refill the pages around a holder put
 * back at zero. isWaitting, toLeft and toRight turn away a second page turn meanwhile, and
 * ResetSlide clears them when a slide is dropped.
 */
#include "game/menus/SelectLevelPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instances.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/Controller.h"
#include "game/audio/SFX.h"
#include "game/audio/SoundManager.h"
#include "game/common/MyDebug.h"
#include "game/common/Texts.h"
#include "game/data/PrefInfo.h"
#include "game/economy/CoinShopPanel.h"
#include "game/economy/HeartManager.h"
#include "game/economy/HeartPanel.h"
#include "game/localization/Localization.h"
#include "game/menus/LevelPages.h"
#include "game/ui/BackButtonController.h"
#include "game/ui/GameUI.h"
#include "game/menus/Home.h"

#include <string>

namespace game {

// The strings are the names these members are found by at run time, so a renamed member must keep
// its string or have its users changed too.
void SelectLevelPanel::Reflect(engine::TypeBuilder<SelectLevelPanel>& t) {
  t.Field("sController", &SelectLevelPanel::sController)
      .Field("listPages", &SelectLevelPanel::listPages)
      .Field("pageHolder", &SelectLevelPanel::pageHolder)
      .Field("chapterTmp", &SelectLevelPanel::chapterTmp)
      .Field("levelPlayTmp", &SelectLevelPanel::levelPlayTmp)
      .Field("nextArrow", &SelectLevelPanel::nextArrow)
      .Field("prevArrow", &SelectLevelPanel::prevArrow)
      .Field("pageWidth", &SelectLevelPanel::pageWidth)
      .Field("slideSeconds", &SelectLevelPanel::slideSeconds)
      .Field("mode", &SelectLevelPanel::mode)
      .Method("SetUp", &SelectLevelPanel::SetUp)
      .Method("SetInfo", &SelectLevelPanel::SetInfo)
      .Method("SetUpChap", &SelectLevelPanel::SetUpChap)
      .Method("Next", &SelectLevelPanel::Next)
      .Method("Previous", &SelectLevelPanel::Previous)
      .Method("OnClickNext", &SelectLevelPanel::OnClickNext)
      .Method("OnClickPrevious", &SelectLevelPanel::OnClickPrevious)
      .Method("ToLeft", &SelectLevelPanel::ToLeft)
      .Method("ToRight", &SelectLevelPanel::ToRight)
      .Method("Done", &SelectLevelPanel::Done)
      .Method("SetWait", &SelectLevelPanel::SetWait)
      .Method("OnClickPlayBtn", &SelectLevelPanel::OnClickPlayBtn)
      .Method("OnClickHome", &SelectLevelPanel::OnClickHome)
      .Method("ToShop", &SelectLevelPanel::ToShop);
}
FILCH_REGISTER(SelectLevelPanel)

namespace {
// Counts as zero levels when there is no Controller, so the callers must cope with an empty game.
int MainCount() {
  Controller* c = Controller::Instance();
  return c ? c->GetTotalLevel(GameMode::Mode0) : 0;
}
std::string PageText(int chapter) { return LevelTitle(LocalizedText("/Common/Page", "Page {0}"), chapter); }
std::string PlayText(int level) { return LevelTitle(LocalizedText("/Common/LevelText", "Level {0}"), level); }
}  // namespace

void SelectLevelPanel::PostInit() {
  Singleton<SelectLevelPanel>::Claim(this, SecondInstance::LastWins);
  // Parts that reach it through the pending list call it by name.
}

// Gives the slot back so that Instance does not go on answering with a destroyed panel.
void SelectLevelPanel::OnDestroy() {
  Singleton<SelectLevelPanel>::Release(this);
}

// Null for an index past the list as well as for a page that is gone, so each caller tests the
// result.
PageController* SelectLevelPanel::Page(size_t i) const { return i < listPages.size() ? listPages[i].Get() : nullptr; }

// The mode is only stored here: the level counts, and the level the play button starts, come from
// Mode0.
void SelectLevelPanel::SetUp(GameMode m) {
  const int total = MainCount();
  const pages::MainPages p = pages::OpenMainPages(total, PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0));
  totalChap = p.totalChap;
  // Forgets a press begun before the panel was set up, so its release cannot turn a page.
  if (SwiftController* s = sController.Get()) s->isClick = false;
  // Must come before the chapters are written: a slide still running would end in Done and SetWait
  // and refill the pages in the middle of this set-up.
  ResetSlide();
  mode = m;
  // Sets each page's mirrored flag, so it has to run before the pages' own SetUp below.
  ApplyDirection();
  currentLevel = p.currentLevel;
  chapter = p.chapter;
  MyDebug::Log(std::to_string(chapter) + "Chapppp");
  prevChap = p.prevChap;
  nextChap = p.nextChap;
  if (engine::Text* t = levelPlayTmp.Get()) t->text = PlayText(currentLevel);
  if (engine::Text* t = chapterTmp.Get()) t->text = PageText(chapter);
  if (PageController* pg = Page(0)) pg->SetUp(prevChap);
  if (PageController* pg = Page(1)) pg->SetUp(chapter);
  if (PageController* pg = Page(2)) pg->SetUp(nextChap);
  Active();
  // Comes last, when the pages hold their chapters and the panel is active, so the buttons that
  // pop in are the right ones.
  for (const auto& h : listPages)
    if (PageController* pg = h.Get()) pg->Show();
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::popUpOpen, 1.0f);
}

// Runs from SetUp alone, so a change of language shows the next time the panel is set up. With a
// pageWidth of 1080 the pages stand at -1080, 0 and 1080; for Arabic the signs turn and page 2,
// the next one, stands at -1080.
void SelectLevelPanel::ApplyDirection() {
  rightToLeft_ = Localization::CurrentLanguage() == "ar";
  const float dir = rightToLeft_ ? -1.0f : 1.0f;
  for (size_t i = 0; i < listPages.size(); ++i) {
    PageController* pg = listPages[i].Get();
    if (!pg) continue;
    pg->mirrored = rightToLeft_;
    if (auto* r = pg->gameObject()->GetComponent<engine::RectTransform>())
      r->anchoredPosition.x = (static_cast<float>(i) - 1) * pageWidth * dir;
  }
  auto* next = nextArrow.Get() ? nextArrow.Get()->GetComponent<engine::RectTransform>() : nullptr;
  auto* prev = prevArrow.Get() ? prevArrow.Get()->GetComponent<engine::RectTransform>() : nullptr;
  if (!next || !prev) return;
  // Read once, before the first write, with zero meaning not read yet. Reading it again after a
  // mirrored layout would take the turned sign for the prefab's. A prefab x of 400 gives next -400
  // and previous 400 in Arabic, and 400 and -400 again afterwards.
  if (arrowX_ == 0) arrowX_ = next->anchoredPosition.x;
  next->anchoredPosition.x = arrowX_ * dir;
  prev->anchoredPosition.x = -arrowX_ * dir;
  // The arrows point where their pages come from.
  auto* nextImg = nextArrow.Get()->GetComponent<engine::Image>();
  auto* prevImg = prevArrow.Get()->GetComponent<engine::Image>();
  if (nextImg && prevImg)
    for (auto [img, toward] : {std::pair{nextImg, dir}, std::pair{prevImg, -dir}})
      img->sprite = engine::AssetPath{toward > 0 ? "art/select_arrow_next.png" : "art/select_arrow_prev.png"};
}

// Expects chapter to be set already. The side pages themselves keep their old content until
// SetWait, since they may be in view during the slide.
void SelectLevelPanel::SetInfo() {
  prevChap = pages::PrevChap(chapter, totalChap);
  nextChap = pages::NextChap(chapter, totalChap);
  if (engine::Text* t = chapterTmp.Get()) t->text = PageText(chapter);
}

// Renews the neighbours and the two texts without touching the pages or currentLevel. The unlocked
// count is capped at the total: 241 unlocked of 240 levels reads as level 240.
void SelectLevelPanel::SetUpChap() {
  prevChap = pages::PrevChap(chapter, totalChap);
  nextChap = pages::NextChap(chapter, totalChap);
  const int total = MainCount();
  const int unlocked = std::min(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), total);
  if (engine::Text* t = levelPlayTmp.Get()) t->text = PlayText(unlocked);
  if (engine::Text* t = chapterTmp.Get()) t->text = PageText(chapter);
}

void SelectLevelPanel::Next() {
  MyDebug::Log("Next");
  if (isWaitting || toLeft || toRight) return;
  PageController* next = Page(2);
  if (!next) return;
  // Set only once the side page is known to exist: no slide would start without it, and nothing
  // would then clear the flag.
  isWaitting = true;
  // Taken from the page about to slide in, so the chapter that ends in the centre is the one the
  // player saw arrive.
  chapter = pages::ClampChapter(next->chap, totalChap);
  SetInfo();
  ToLeft();
}

void SelectLevelPanel::Previous() {
  MyDebug::Log("Previous");
  if (isWaitting || toLeft || toRight) return;
  PageController* prev = Page(0);
  if (!prev) return;
  isWaitting = true;
  chapter = pages::ClampChapter(prev->chap, totalChap);
  SetInfo();
  ToRight();
}

// The click sounds even when Next turns the request away. A swipe calls Next directly and makes no
// click.
void SelectLevelPanel::OnClickNext() {
  Next();
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::clickSFX, 1.0f);
}

void SelectLevelPanel::OnClickPrevious() {
  Previous();
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::clickSFX, 1.0f);
}

// The pages move left to bring the next page in, right to bring the previous one.
void SelectLevelPanel::ToLeft() {
  toLeft = true;
  Slide(rightToLeft_ ? pageWidth : -pageWidth);
}

// The mirror of ToLeft: in a right-to-left language the previous page lies on the right, so the
// holder moves left to show it.
void SelectLevelPanel::ToRight() {
  toRight = true;
  Slide(rightToLeft_ ? -pageWidth : pageWidth);
}

// Moves the holder, not the pages. Going forward with a width of 1080 it ends at -1080, where page
// 2, standing at 1080 inside it, is in the centre.
void SelectLevelPanel::Slide(float towardX) {
  engine::GameObject* holder = pageHolder.Get();
  // With nothing to move, both ends run at once; otherwise isWaitting would stay set and block
  // each later page turn.
  if (!holder) {
    Done();
    SetWait();
    return;
  }
  // The tween may finish after the panel is destroyed, so it holds a handle and looks the panel up
  // again instead of keeping this.
  const engine::Handle<SelectLevelPanel> self(this);
  slide_ = engine::Tween::MoveLocal(holder, {towardX, 0, 0}, slideSeconds)
               .SetEase(engine::Ease::OutQuad)
               .SetRealTime()
               .OnComplete([self] {
                 SelectLevelPanel* p = self.Get();
                 if (!p) return;
                 p->Done();
                 p->SetWait();
               });
}

// Going from chapter 4 to 5, page 2 shows 5 in the centre. Page 1 is set to 5 and the holder jumps
// back to zero in the same call, so the swap is not seen.
void SelectLevelPanel::Done() {
  toLeft = toRight = false;
  // The centre page takes the chapter the side page showed, and the holder comes back under it.
  if (PageController* pg = Page(1)) pg->SetUp(chapter);
  if (engine::GameObject* holder = pageHolder.Get()) holder->transform().localPosition = {};
}

// Runs after Done, when the side pages are out of view again and can change: at chapter 5 they
// become 4 and 6. Only here may a new slide start.
void SelectLevelPanel::SetWait() {
  isWaitting = false;
  if (PageController* pg = Page(0)) pg->SetUp(prevChap);
  if (PageController* pg = Page(2)) pg->SetUp(nextChap);
}

// Does the clearing that Done and SetWait would have done, but leaves the pages' content alone, as
// SetUp fills them anew.
void SelectLevelPanel::ResetSlide() {
  slide_.Kill();
  slide_ = {};
  isWaitting = false;
  toLeft = toRight = false;
  if (engine::GameObject* holder = pageHolder.Get()) holder->transform().localPosition = {};
}

void SelectLevelPanel::OnClickPlayBtn() {
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::homeClick);
  HeartManager* hearts = HeartManager::Instance();
  // A missing HeartManager counts as no hearts. The level panel stays open behind the heart panel,
  // so the player can try again.
  if (!hearts || !hearts->CanPlay()) {
    if (HeartPanel* h = HeartPanel::Instance()) h->SetUp();
    return;
  }
  // Starts the level found in SetUp, whichever page is in view.
  if (Controller* c = Controller::Instance()) c->PlayChallenge(currentLevel, GameMode::Mode0, false, false);
  Close();
}

void SelectLevelPanel::OnClickHome() {
  PlayClick();
  if (Home* home = Home::Instance()) {
    home->SetUp();
    home->Show();
  }
  Deactive();
}

void SelectLevelPanel::ToShop() {
  PlayClick();
  if (CoinShopPanel* shop = CoinShopPanel::Instance()) shop->Show();
  Deactive();
}

void SelectLevelPanel::Close() {
  if (SoundManager* s = Sound()) s->PlaySFX(SFX::popUpClose, 0.5f);
  if (BackButtonController* back = BackButtonController::Instance()) back->UnRegister(this);
  Deactive();
}

// Close, OnClickHome and ToShop all end here, so a slide is dropped whichever way the panel goes.
void SelectLevelPanel::Deactive() {
  ResetSlide();
  Panel::Deactive();
}

}  // namespace game
