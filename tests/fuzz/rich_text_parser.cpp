// Fuzzes the rich-text markup parser: any text parses without throwing, the mask covers the parsed
// text, and every recorded tag lies inside it with a length below 100 that ends at a ">".
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Utf8.hpp"
#include "ui/richtext/RichTextKinds.hpp"
#include "ui/richtext/RichTextParser.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tarvix::ui::richtext;
    if (size == 0) return 0;
    static RichTextParser<QyvKind> parser;
    parser.Init();
    const std::u16string units =
        tarvix::core::utf8::ToUtf16(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    const std::u16string& text = parser.Parse(units, (data[0] & 1) != 0);
    const ParseState& result = parser.Result();
    if (result.mask.size() != text.size() || text.empty() || text.back() != u'\n') __builtin_trap();
    for (size_t i = 0; i < result.mask.size(); ++i) {
        const int32_t length = result.mask[i] % 100;
        if (result.mask[i] == 0) continue;
        if (length < 2 || i + static_cast<size_t>(length) > text.size() || text[i] != u'<' ||
            text[i + static_cast<size_t>(length) - 1] != u'>')
            __builtin_trap();
    }
    return 0;
}
