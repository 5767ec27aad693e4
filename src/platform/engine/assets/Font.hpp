// Font: a named font that text components refer to.
#pragma once

#include "platform/engine/assets/Asset.hpp"

namespace tarvix::engine {

// Nothing is drawn headlessly: a font is its name and its nominal size.
class Font final : public Asset {
    TARVIX_OBJECT(Font)

public:
    explicit Font(std::string name, int32_t fontSize = 16) : Asset(std::move(name)), m_fontSize(fontSize) {}

    int32_t FontSize() const { return m_fontSize; }

private:
    int32_t m_fontSize;  // nominal size in points
};

}  // namespace tarvix::engine
