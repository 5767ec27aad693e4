// TemplateParser: reads the object template text format (described in docs/formats.md) into a tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvix::engine::detail {

// Levels of objects a template may nest (the root is level 1): building walks them recursively.
inline constexpr size_t kMaxTemplateDepth = 100;

// Where a piece of a template was written; lines and columns count from 1.
struct TemplatePosition {
    size_t line = 0;
    size_t column = 0;
};

struct TemplateField {
    std::string name;
    std::string value;          // the text as written, quotes and escapes resolved
    TemplatePosition position;  // of the field name
};

struct TemplateComponent {
    std::string typeName;       // full or short name of a registered component type
    TemplatePosition position;  // of the type name
    std::vector<TemplateField> fields;
};

struct TemplateObject {
    std::string name;
    int32_t layer = 0;          // 0..31
    bool active = true;         // own active flag
    TemplatePosition position;  // of the "object" keyword
    std::vector<TemplateComponent> components;
    std::vector<TemplateObject> children;
};

// The root object of the template. Fails with a Format exception "{file}:{line}:{column}: {message}".
TemplateObject ParseTemplate(std::string_view text, std::string_view fileName);

}  // namespace tarvix::engine::detail
