/*
 * Binds the test components' fields and methods to the names by which scene data reaches them. The
 * clone test's JSON sets "count" and calls "Probe.Add" through these strings, so renaming one here
 * means changing the scenes that use it.
 */
#include "tests/engine/core/CoreFixtures.h"

namespace coretest {

void Probe::Reflect(engine::TypeBuilder<Probe>& t) {
  t.Field("label", &Probe::label)
      .Field("count", &Probe::count)
      .Field("speed", &Probe::speed)
      .Field("other", &Probe::other)
      .Field("peer", &Probe::peer)
      .Field("list", &Probe::list)
      .Field("onFire", &Probe::onFire)
      .Method("Bump", &Probe::Bump)
      .Method("Add", &Probe::Add)
      .Method("SetLabel", &Probe::SetLabel)
      .Method("Fire", &Probe::Fire);
}
FILCH_REGISTER(Probe)

void Quiet::Reflect(engine::TypeBuilder<Quiet>& t) {
  t.Field("value", &Quiet::value).Field("target", &Quiet::target).Method("Tick", &Quiet::Tick);
}
FILCH_REGISTER(Quiet)

}  // namespace coretest

namespace coretest {
void AssetHolder::Reflect(engine::TypeBuilder<AssetHolder>& t) { t.Field("path", &AssetHolder::path); }
FILCH_REGISTER(AssetHolder)
}  // namespace coretest
