// EngineValueWrappers: the engine's value types for scripts.
#include "bridge/binders/EngineWrappers.hpp"
#include "platform/core/Color.hpp"
#include "platform/core/Color32.hpp"
#include "platform/core/Quaternion.hpp"
#include "platform/core/Rect.hpp"
#include "platform/core/Vector2.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/core/Vector4.hpp"

namespace tarvix::bridge {

namespace {

using core::Rect;

using core::Vector2;

// Members the record lacks, as free functions over it.
Rect fromPositionAndSize(Vector2 position, Vector2 size) { return {position.x, position.y, size.x, size.y}; }
// Turns two corners into origin and size: (2, 3, 10, 7) gives x 2, y 3, width 8, height 4. The
// corners aren't sorted, so xmin 5 with xmax 2 gives a width of -3.
Rect minMaxRect(float xmin, float ymin, float xmax, float ymax) { return {xmin, ymin, xmax - xmin, ymax - ymin}; }
// Returned by value, so a script that changes the result can't affect later reads of zero.
Rect zeroRect() { return {}; }
// Replaces all four values at once in the caller's own rectangle, which is why it takes a
// non-const reference.
void setRect(Rect& rect, float x, float y, float width, float height) { rect = {x, y, width, height}; }
// All comparisons are strict, so rectangles that merely share an edge don't overlap: spans 0 to 10
// and 10 to 20 fail because 10 < 10 is false. A zero-width span at 5 inside 0 to 10 still passes
// the horizontal tests.
bool overlaps(const Rect& rect, const Rect& other) {
    return other.XMax() > rect.XMin() && other.XMin() < rect.XMax() && other.YMax() > rect.YMin() &&
           other.YMin() < rect.YMax();
}
float xMax(const Rect& rect) { return rect.XMax(); }
// Keeps x and changes the width: with x 2, a value of 10 gives width 8. A value below x isn't
// rejected and gives a negative width, such as -1 for a value of 1.
void setXMax(Rect& rect, float value) { rect.width = value - rect.x; }
float yMax(const Rect& rect) { return rect.YMax(); }
// Vertical twin of setXMax: y stays and the height absorbs the change.
void setYMax(Rect& rect, float value) { rect.height = value - rect.y; }
bool rectEqual(const Rect& a, const Rect& b) { return a == b; }

// The core function returns a new quaternion, while the script method changes the object it is
// called on, so the result is assigned over q.
void setFromToRotation(core::Quaternion& q, const core::Vector3& from, const core::Vector3& to) {
    q = core::Quaternion::FromToRotation(from, to);
}
void setLookRotation(core::Quaternion& q, const core::Vector3& view) {
    q = core::Quaternion::LookRotation(view);
}
// Gives the up direction explicitly; setLookRotation leaves it to the default of LookRotation.
void setLookRotationUp(core::Quaternion& q, const core::Vector3& view, const core::Vector3& up) {
    q = core::Quaternion::LookRotation(view, up);
}

}  // namespace

void regVector2(lua_State* L) {
    ClassBinder<core::Vector2>(L, "Engine.Vector2")
        .constructor<&construct<core::Vector2, float, float>>()
        .end();
}

void regVector3(lua_State* L) {
    ClassBinder<core::Vector3>(L, "Engine.Vector3")
        .constructor<&construct<core::Vector3, float, float, float>>()
        .end();
}

void regVector4(lua_State* L) {
    ClassBinder<core::Vector4>(L, "Engine.Vector4")
        .constructor<&construct<core::Vector4, float, float, float, float>>()
        .end();
}

// SetLookRotation has two overloads, told apart by one or two vectors.
void regQuaternion(lua_State* L) {
    ClassBinder<core::Quaternion>(L, "Engine.Quaternion")
        .method<"SetFromToRotation", &setFromToRotation>()
        .method<"SetLookRotation", &setLookRotation, &setLookRotationUp>()
        .property<"eulerAngles", &core::Quaternion::EulerAngles, &core::Quaternion::SetEulerAngles>()
        .constructor<&construct<core::Quaternion, float, float, float, float>>()
        .end();
}

void regColor(lua_State* L) {
    ClassBinder<core::Color>(L, "Engine.Color")
        .constructor<&construct<core::Color, float, float, float, float>>()
        .end();
}

// Channels are bytes here, so each holds 0 to 255, whereas the constructor in regColor takes
// floats.
void regColor32(lua_State* L) {
    using core::Color32;
    ClassBinder<Color32>(L, "Engine.Color32")
        .field<"r", &Color32::r>()
        .field<"g", &Color32::g>()
        .field<"b", &Color32::b>()
        .field<"a", &Color32::a>()
        .constructor<&construct<Color32, uint8_t, uint8_t, uint8_t, uint8_t>>()
        .end();
}

// The three constructors differ in argument count: one rectangle to copy, a position with a size,
// or four floats. Writing xMax or yMax resizes the rectangle, while center is read-only.
void regRect(lua_State* L) {
    ClassBinder<Rect>(L, "Engine.Rect")
        .method<"Set", &setRect>()
        .method<"Contains", &Rect::Contains>()
        .method<"Overlaps", &overlaps>()
        .staticMethod<"MinMaxRect", &minMaxRect>()
        .op<"op_Equality", &rectEqual>()
        .field<"x", &Rect::x>()
        .field<"y", &Rect::y>()
        .field<"width", &Rect::width>()
        .field<"height", &Rect::height>()
        .property<"xMax", &xMax, &setXMax>()
        .property<"yMax", &yMax, &setYMax>()
        .property<"center", &Rect::Center>()
        .staticProperty<"zero", &zeroRect>()
        .constructor<&construct<Rect, Rect>, &fromPositionAndSize, &construct<Rect, float, float, float, float>>()
        .end();
}

}  // namespace tarvix::bridge
