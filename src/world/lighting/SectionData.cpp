/*
 * Gives a new section a one-element indexs holding (0, 0, 0.3, 1), never null.
 */
#include "world/lighting/SectionData.hpp"

namespace tarvix::world {

TARVIX_DEFINE_TYPE(SectionData, "SectionData", core::Object)

SectionData::SectionData() : indexs(core::MakeRef<core::Array<core::Vector4>>(1)) {
    (*indexs)[0] = {0, 0, 0.3f, 1};
}

}  // namespace tarvix::world
