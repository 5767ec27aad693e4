/*
 * Each function is a plain polynomial of the direction's components, listed in one table by
 * coefficient index.
 */
#include "world/lighting/bake/SphericalHarmonicsBasis.hpp"

namespace tarvix::world {

namespace {
using V = core::Vector3;
float Y0(const V&) { return 0.2820948f; }
float Y1(const V& d) { return 0.48860252f * d.y; }
float Y2(const V& d) { return 0.48860252f * d.z; }
float Y3(const V& d) { return 0.48860252f * d.x; }
float Y4(const V& d) { return 1.0925485f * d.x * d.y; }
float Y5(const V& d) { return 1.0925485f * d.y * d.z; }
// Over unit directions this runs from about -0.315 at z = 0 to 0.631 at z = ±1.
float Y6(const V& d) { return 0.31539157f * (3 * d.z * d.z - 1); }
float Y7(const V& d) { return 1.0925485f * d.x * d.z; }
float Y8(const V& d) { return 0.54627424f * (d.x * d.x - d.y * d.y); }
}  // namespace

const std::array<SH_Base, 9> SphericalHarmonicsBasis::Eval = {&Y0, &Y1, &Y2, &Y3, &Y4, &Y5, &Y6, &Y7, &Y8};

}  // namespace tarvix::world
