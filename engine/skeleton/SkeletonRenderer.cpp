/*
 * Turns posed skeletons into batches of textured quads and submits them for drawing.
 * BuildSkeletonGeometry does the shared work; Draw passes its batches to a DrawContext for one
 * component, while DrawSkeletons walks the current engine's components and draws through a
 * Renderer. Both paths keep the same order: check the animation, call EnsurePose, copy the
 * component's color onto the skeleton, then build, because the build reads that pose and color.
 */
#include "engine/skeleton/SkeletonRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>

namespace engine {

void SkeletonRenderer::Reflect(TypeBuilder<SkeletonRenderer>& t) {
  t.Field("color", &SkeletonRenderer::color).Field("hiddenSlots", &SkeletonRenderer::hiddenSlots);
}
FILCH_REGISTER(SkeletonRenderer)

namespace {
Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

// Walks the slots in order, so later slots land on top. Batches already in `out` are left alone,
// since `batch` starts null and the first visible slot opens a new one.
void BuildSkeletonGeometry(const Skeleton& skeleton, const WorldToPixels& toPixels, std::vector<SkeletonBatch>& out,
                           const std::vector<std::string>& hiddenSlots) {
  const SkeletonData& data = skeleton.data();
  SkeletonBatch* batch = nullptr;
  for (size_t s = 0; s < data.slots.size(); ++s) {
    const AttachmentData* a = skeleton.SlotAttachment(static_cast<int>(s));
    if (!a) continue;
    if (!hiddenSlots.empty() && std::find(hiddenSlots.begin(), hiddenSlots.end(), data.slots[s].name) != hiddenSlots.end())
      continue;
    const Color color = Multiply(skeleton.color, data.slots[s].color);
    if (color.a <= 0) continue;
    // Only a change of image opens a batch, so images A, A, B, A give three batches; merging the
    // last A into the first would break slot order. Skipped slots never get here and do not split
    // a run.
    if (!batch || batch->texture != a->image) {
      out.push_back({a->image, {}, {}});
      batch = &out.back();
    }
    const Affine2 m = skeleton.BoneWorld(data.slots[s].bone) * Affine2::Trs({a->x, a->y}, a->rotation, {a->scaleX, a->scaleY});
    // The pivot is a fraction of the size and becomes the local origin: width 100 with pivot.x
    // 0.25 spans -25 to 75.
    const float left = -a->pivot.x * a->width, right = (1 - a->pivot.x) * a->width;
    const float bottom = -a->pivot.y * a->height, top = (1 - a->pivot.y) * a->height;
    // Taken before the four pushes, as indices count within this batch: a second quad has base 4
    // and indices 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(batch->vertices.size());
    // Images are stored top row first, so the quad's top edge takes v = 0.
    batch->vertices.push_back({toPixels(m.Apply({left, bottom})), color, {0, 1}});
    batch->vertices.push_back({toPixels(m.Apply({right, bottom})), color, {1, 1}});
    batch->vertices.push_back({toPixels(m.Apply({right, top})), color, {1, 0}});
    batch->vertices.push_back({toPixels(m.Apply({left, top})), color, {0, 0}});
    for (int i : {0, 1, 2, 0, 2, 3}) batch->indices.push_back(base + i);
  }
}

void SkeletonRenderer::Draw(DrawContext& context) {
  auto* anim = gameObject()->GetComponent<SkeletonAnimation>();
  if (!anim || !anim->valid() || !anim->isActiveAndEnabled()) return;
  anim->EnsurePose();
  Skeleton& skeleton = *anim->skeleton();
  skeleton.color = color;
  std::vector<SkeletonBatch> batches;
  const Affine2 toPixels = context.worldToPixels;
  BuildSkeletonGeometry(skeleton, [&toPixels](Vec2 p) { return toPixels.Apply(p); }, batches, hiddenSlots);
  for (const SkeletonBatch& b : batches) {
    std::shared_ptr<Texture> texture = context.textures.Get(b.texture);
    if (!texture) continue;  // the cache logs a missing image once
    context.batch.Add(texture.get(), b.vertices, b.indices);
  }
}

void DrawSkeletons(Renderer& renderer, const WorldToPixels& toPixels, const TextureSource& textures) {
  if (!Engine::HasCurrent()) return;
  std::vector<SkeletonRenderer*> all = Engine::Current().FindObjectsOfType<SkeletonRenderer>();
  // Stable, so components with equal sortingOrder keep the order in which they were found.
  std::stable_sort(all.begin(), all.end(),
                   [](const SkeletonRenderer* a, const SkeletonRenderer* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<SkeletonBatch> batches;
  for (SkeletonRenderer* r : all) {
    if (!r->isActiveAndEnabled()) continue;
    auto* anim = r->gameObject()->GetComponent<SkeletonAnimation>();
    if (!anim || !anim->valid() || !anim->isActiveAndEnabled()) continue;
    anim->EnsurePose();
    Skeleton& skeleton = *anim->skeleton();
    skeleton.color = r->color;
    // BuildSkeletonGeometry appends, so without this the previous skeleton's quads would be drawn
    // again.
    batches.clear();
    BuildSkeletonGeometry(skeleton, toPixels, batches, r->hiddenSlots);
    for (const SkeletonBatch& b : batches) {
      // An empty TextureSource would throw if called; it counts as having no texture.
      const Texture* texture = textures ? textures(b.texture) : nullptr;
      if (!texture) {
        Log::WarnOnce("skeleton texture " + b.texture, "skeleton image " + b.texture + " is not available; not drawn");
        continue;
      }
      renderer.DrawGeometry(texture, b.vertices, b.indices);
    }
  }
}

}  // namespace engine
