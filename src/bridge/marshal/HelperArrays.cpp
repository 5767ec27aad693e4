// HelperArrays: the element kinds an array can be made for at run time.
#include "bridge/marshal/HelperArrays.hpp"

#include <string>

#include "platform/core/Color.hpp"
#include "platform/core/Color32.hpp"
#include "platform/core/LayerMask.hpp"
#include "platform/core/Exception.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/RaycastHit.hpp"
#include "platform/core/Rect.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::bridge {

namespace {

// Makes an array whose element type is known only at run time. makeOneOf walks a fixed list of C++
// types from left to right, comparing descriptors by address, and the test for an empty `array`
// stops it after the first match. It returns null when nothing matches, and make then chooses the
// storage by the type's kind.
template <class... Elements>
core::Ref<core::ArrayBase> makeOneOf(const core::Type& elementType, int32_t length) {
    core::Ref<core::ArrayBase> array;
    ((&core::TypeOf<Elements>() == &elementType && !array
          ? void(array = core::MakeRef<core::Array<Elements>>(length))
          : void()),
     ...);
    return array;
}

}  // namespace

core::Ref<core::ArrayBase> HelperArrays::make(const core::Type& elementType, int32_t length) {
    core::Ref<core::ArrayBase> array =
        makeOneOf<bool, char16_t, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t, int64_t, uint64_t,
                  float, double, std::string, core::Vector2, core::Vector3, core::Vector4, core::Quaternion,
                  core::Color, core::Color32, core::Rect, core::LayerMask, core::RaycastHit, core::RaycastHit2D,
                  core::Ref<core::Object>>(elementType, length);
    if (array) return array;
    // These arrays share a general storage class, so elementType is passed along to keep the real
    // type. Three elements of an enumeration become an Array<int32_t> of length 3 typed as that
    // enumeration.
    switch (elementType.Kind()) {
        case core::TypeKind::Class:
        case core::TypeKind::Interface:
        case core::TypeKind::Generic:
        case core::TypeKind::Delegate:
        case core::TypeKind::Array:
            return core::MakeRef<core::Array<core::Ref<core::Object>>>(length, elementType);
        case core::TypeKind::Enumeration:
            return core::MakeRef<core::Array<int32_t>>(length, elementType);
        // Value records outside the list above end here; supporting another one means adding it to
        // that list.
        default:
            throw core::Exception(core::ExceptionKind::Argument,
                                  "Can't make an array of " + elementType.FullName());
    }
}

}  // namespace tarvix::bridge
