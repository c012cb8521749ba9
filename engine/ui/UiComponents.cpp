// Field tables of the UI components. They all register here, in one source file, so a program
// that uses any of the UI links every one of them (see EnsureUiTypesRegistered).
#include "engine/ui/CoverFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ShrinkToFit.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace engine {

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  // The strings are the registered names, separate from the C++ ones, so renaming a member leaves
  // its registered name as it was.
  t.Field("referenceResolution", &Canvas::referenceResolution).Field("sortingOrder", &Canvas::sortingOrder);
}
FILCH_REGISTER(Canvas)

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  // Both anchors are fractions of the parent's size, not canvas units: PlaceIn turns an anchor of
  // 0.5 in a parent 1000 wide into 500.
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Method("SetAnchoredPosition", &RectTransform::SetAnchoredPosition)
      .Method("SetSizeDelta", &RectTransform::SetSizeDelta);
}
FILCH_REGISTER(RectTransform)

void CoverFitter::Reflect(TypeBuilder<CoverFitter>& t) {
  // With a ratio of zero or less, Envelope hands back the parent's rectangle unchanged.
  t.Field("widthOverHeight", &CoverFitter::widthOverHeight);
}
FILCH_REGISTER(CoverFitter)

void ShrinkToFit::Reflect(TypeBuilder<ShrinkToFit>& t) {
  // FitIn takes both margins off the parent's height; the sides have none, so the width may use
  // the parent's whole width.
  t.Field("bottom", &ShrinkToFit::bottom).Field("top", &ShrinkToFit::top);
}
FILCH_REGISTER(ShrinkToFit)

void Image::Reflect(TypeBuilder<Image>& t) {
  // DrawImage clamps fillAmount to 0..1 as it draws, so a value outside that range shows as empty
  // or full.
  t.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("imageType", &Image::imageType)
      .Field("fillAmount", &Image::fillAmount)
      .Field("raycastTarget", &Image::raycastTarget)
      .Method("SetFillAmount", &Image::SetFillAmount)
      .Method("SetSprite", &Image::SetSprite)
      .Method("SetColor", &Image::SetColor);
}
FILCH_REGISTER(Image)

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field("wrap", &Text::wrap)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("raycastTarget", &Text::raycastTarget)
      .Field("outlineWidth", &Text::outlineWidth)
      .Field("outlineColor", &Text::outlineColor)
      .Method("SetText", &Text::SetText)
      .Method("SetColor", &Text::SetColor);
}
FILCH_REGISTER(Text)

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& t) {
  // Groups combine down the tree: ApplyGroup multiplies alpha and ANDs the two flags, so an inner
  // group cannot switch back on what an outer one turned off.
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}
FILCH_REGISTER(CanvasGroup)

void Button::Reflect(TypeBuilder<Button>& t) {
  // This interactable is the button's own switch; IsInteractable also asks the CanvasGroups on the
  // button's object and above it.
  t.Field("targetGraphic", &Button::targetGraphic)
      .Field("interactable", &Button::interactable)
      .Field("pressedSprite", &Button::pressedSprite)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("pressedScale", &Button::pressedScale)
      .Field("onClick", &Button::onClick)
      .Method("SetInteractable", &Button::SetInteractable);
}
FILCH_REGISTER(Button)

void EventSystem::Reflect(TypeBuilder<EventSystem>&) {}
// The type is registered although its table is empty. EnsureUiTypesRegistered, next, has nothing
// to run either: calling it is a reference into this source file, which brings the registrations
// along.
FILCH_REGISTER(EventSystem)

void EnsureUiTypesRegistered() {}

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
  t.Field("camera", &RawImage::camera)
      .Field("color", &RawImage::color)
      .Field("raycastTarget", &RawImage::raycastTarget)
      .Method("SetCamera", &RawImage::SetCamera);
}
FILCH_REGISTER(RawImage)

void RawImage::SetCamera(Camera* c) { camera = c; }

}  // namespace engine
