// Types of the marshalling test fixture.
#include "values_fixture.hpp"

namespace tarvix::bridge::testing {

TARVIX_DEFINE_TYPE(Probe, "Test.Probe", core::Object)
TARVIX_DEFINE_TYPE(DerivedProbe, "Test.DerivedProbe", Probe)

}  // namespace tarvix::bridge::testing
