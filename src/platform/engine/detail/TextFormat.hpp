// TextFormat: the pieces the engine's text file formats share: backslash escapes and error positions.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Exception.hpp"

namespace tarvix::engine::detail {

// Backslash, tab, line feed, carriage return and double quote become \\ \t \n \r \".
std::string EscapeText(std::string_view text);

// Reverses EscapeText. On an unknown or cut-off escape returns false with the offset of its
// backslash in `badOffset`.
bool UnescapeText(std::string_view text, std::string& out, size_t& badOffset);

// "{file}:{line}:{column}: {message}"; lines and columns count from 1.
std::string AtPosition(std::string_view file, size_t line, size_t column, std::string_view message);

// A Format failure with the message AtPosition gives.
core::Exception ParseError(std::string_view file, size_t line, size_t column, std::string_view message);

}  // namespace tarvix::engine::detail
