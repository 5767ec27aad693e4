// The hostile-argument sweep over every class, member and global function that the shell, the
// script host, the resources and the server connection add to the bridge's own.
#include "layers_fixture.hpp"
#include "support/HostileSweep.hpp"

namespace tarvix::testing {
namespace {

using LayerSweep = LayersFixture;

TEST_F(LayerSweep, EveryMemberOfTheLayersSurvivesHostileArguments) {
    ASSERT_TRUE(script("SWEEP_PLAIN_TABLES = {'GlobalExport'}"));
    expectCleanSweep(run(kHostileSweep));
    frames(2);
}

}  // namespace
}  // namespace tarvix::testing
