// The sweep: every function reachable from the registered type tables (static and instance members,
// property getters and setters, the base-object functions, metamethods), called with hostile
// arguments. Any crash or sanitizer report fails the run; a failure must reach the script as text.
#include "server_fixture.hpp"
#include "support/HostileSweep.hpp"

namespace tarvix::bridge::testing {
namespace {

class SweepTest : public ServerFixture {};

TEST_F(SweepTest, EveryBoundFunctionSurvivesHostileArguments) {
    tarvix::testing::expectCleanSweep(run(tarvix::testing::kHostileSweep));
    frames(2);
}

}  // namespace
}  // namespace tarvix::bridge::testing
