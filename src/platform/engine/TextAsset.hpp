// TextAsset: the contents of a text resource, as text and as bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/engine/EngineObject.hpp"

namespace tarvix::engine {

class TextAsset final : public EngineObject {
    TARVIX_OBJECT(TextAsset)

public:
    TextAsset(std::string name, std::string contents)
        : EngineObject(std::move(name)), m_contents(std::move(contents)) {}

    // The file's bytes read as UTF-8 text.
    const std::string& Text() const { return m_contents; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(m_contents.data()), m_contents.size()};
    }

    std::string ToString() const override { return m_contents; }

private:
    std::string m_contents;  // the file's bytes, unchanged
};

}  // namespace tarvix::engine
