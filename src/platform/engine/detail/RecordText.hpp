// RecordText: value records (vectors, colours, rectangles) written in template text as numbers.
#pragma once

#include <optional>
#include <string_view>

#include "platform/core/Type.hpp"
#include "platform/core/Var.hpp"

namespace tarvix::engine::detail {

// "x,y" for Vector2, "x,y,z" for Vector3, four numbers for Vector4, Color (r,g,b,a) and Rect
// (x,y,width,height), boxed. Nothing when `type` is none of these; fails with a Format exception for
// a text that does not fit.
std::optional<core::Var> ParseRecordText(std::string_view text, const core::Type& type);

}  // namespace tarvix::engine::detail
