/*
 * Parses an indented text of objects and components into a TemplateObject tree. TemplateReader
 * takes the text line by line, measures the indentation as a depth and lets LineTokens cut the
 * rest into words and name=value pairs. m_open holds the path from the root to the latest object;
 * a nested line at depth n cuts the path to n entries and attaches to the last one, so parents
 * must come before children. Field values stay text here, while layer and active are converted.
 * The first fault throws with its line and column, and no partial tree is returned.
 */
#include "platform/engine/detail/TemplateParser.hpp"

#include <charconv>
#include <set>

#include "platform/engine/detail/TextFormat.hpp"

namespace tarvix::engine::detail {
namespace {

// Exclusive upper bound for ReadLayer, whose message spells out 31 and must change with it.
constexpr int32_t kLayerCount = 32;

struct Token {
    std::string text;  // quotes and escapes resolved
    size_t column;     // of its first character
};

struct Assignment {
    Token key;
    Token value;
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The tokens of one line: bare words, "quoted texts" and name=value pairs.
class LineTokens {
public:
    LineTokens(std::string_view line, size_t start, size_t lineNumber, std::string_view file)
        : m_line(line), m_pos(start), m_lineNumber(lineNumber), m_file(file) {}

    // Skips blanks as a side effect, so m_pos then stands on the next token or at the end.
    bool AtEnd() {
        while (m_pos < m_line.size() && IsSpace(m_line[m_pos])) ++m_pos;
        return m_pos >= m_line.size();
    }

    [[noreturn]] void Fail(size_t column, std::string_view message) const {
        throw ParseError(m_file, m_lineNumber, column, message);
    }
    size_t Column() const { return m_pos + 1; }

    // A bare word or a quoted text.
    Token Word(std::string_view what) {
        if (AtEnd()) Fail(Column(), "expected " + std::string(what));
        if (m_line[m_pos] == '"') return Quoted();
        Token token{{}, Column()};
        while (m_pos < m_line.size() && !IsSpace(m_line[m_pos])) {
            if (m_line[m_pos] == '"') Fail(Column(), "a quote inside a word; quote the whole text");
            token.text += m_line[m_pos++];
        }
        return token;
    }

    Assignment Pair() {
        // Called for its skipping alone, so the column taken below is that of the name.
        AtEnd();
        Assignment pair{{{}, Column()}, {}};
        while (m_pos < m_line.size() && IsNameChar(m_line[m_pos])) pair.key.text += m_line[m_pos++];
        if (pair.key.text.empty() || m_pos >= m_line.size() || m_line[m_pos] != '=') {
            Fail(pair.key.column, "expected name=value");
        }
        ++m_pos;
        // Word skips blanks, so without this check `layer= active=true` would take `active=true`
        // as the layer's value.
        if (m_pos >= m_line.size() || IsSpace(m_line[m_pos])) Fail(Column(), "expected a value after '='");
        pair.value = Word("a value");
        return pair;
    }

private:
    Token Quoted() {
        // An escaped quote must not close the text, so a backslash steps over the next character
        // as well. A backslash at the very end moves m_pos past the line, hence the >= test below.
        size_t open = m_pos++;
        size_t start = m_pos;
        while (m_pos < m_line.size() && m_line[m_pos] != '"') m_pos += m_line[m_pos] == '\\' ? 2 : 1;
        if (m_pos >= m_line.size()) Fail(open + 1, "the quoted text is not closed");
        Token token{{}, open + 1};
        size_t badOffset = 0;
        // badOffset counts from `start`: with the quote at index 5, start is 6 and an offset of 2
        // is column 9.
        if (!UnescapeText(m_line.substr(start, m_pos - start), token.text, badOffset)) {
            Fail(start + badOffset + 1, "bad escape (use \\\\, \\\", \\t, \\n or \\r)");
        }
        ++m_pos;
        if (m_pos < m_line.size() && !IsSpace(m_line[m_pos]))
            Fail(Column(), "expected a space after the quote");
        return token;
    }

    std::string_view m_line;  // without the line end
    size_t m_pos;             // next character
    size_t m_lineNumber;      // from 1
    std::string_view m_file;  // named in errors
};

class TemplateReader {
public:
    explicit TemplateReader(std::string_view file) : m_file(file) {}

    TemplateObject Read(std::string_view text) {
        size_t lineNumber = 0;
        size_t start = 0;
        // The last line needs no line end: end becomes text.size() and start one more, which ends
        // the loop. An empty text is read as one blank line and then fails for want of an object.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            ReadLine(line, ++lineNumber);
            start = end + 1;
        }
        if (!m_hasRoot) throw ParseError(m_file, 1, 1, "the template has no object");
        return std::move(m_root);
    }

private:
    void ReadLine(std::string_view line, size_t lineNumber) {
        size_t indent = 0;
        while (indent < line.size() && line[indent] == ' ') ++indent;
        // Lines of spaces and comment lines leave before the indentation checks, so any number of
        // spaces may precede them. A # later in a line starts no comment.
        if (indent == line.size() || line[indent] == '#') return;
        LineTokens tokens(line, indent, lineNumber, m_file);
        if (line[indent] == '\t') tokens.Fail(indent + 1, "indent with spaces, not tabs");
        if (indent % 2 != 0) tokens.Fail(1, "indentation must be a multiple of two spaces");
        // Four spaces give depth 2, a child of the object at depth 1.
        size_t depth = indent / 2;
        Token keyword = tokens.Word("'object' or 'component'");
        TemplatePosition position{lineNumber, keyword.column};
        if (keyword.text == "object") return ReadObject(tokens, depth, position);
        if (keyword.text == "component") return ReadComponent(tokens, depth, position);
        tokens.Fail(keyword.column, "expected 'object' or 'component', found '" + keyword.text + "'");
    }

    void ReadObject(LineTokens& tokens, size_t depth, TemplatePosition position) {
        if (depth >= kMaxTemplateDepth) {
            tokens.Fail(position.column,
                        "objects nest deeper than " + std::to_string(kMaxTemplateDepth) + " levels");
        }
        TemplateObject* object = nullptr;
        if (depth == 0) {
            if (m_hasRoot)
                tokens.Fail(position.column, "a template has one root object; this is a second one");
            m_hasRoot = true;
            object = &m_root;
            m_open.clear();
        } else {
            // m_open.size() is the deepest depth a new object may take. With the root and one
            // child open it is 2, so six spaces, depth 3, fail.
            if (depth > m_open.size()) {
                tokens.Fail(position.column,
                            m_hasRoot ? "the object is indented more than one level below its parent"
                                      : "the root object must not be indented");
            }
            // Closes the objects at this depth and below before the child is added: emplace_back
            // may move the siblings, and m_open must hold no pointer to them by then.
            m_open.resize(depth);
            object = &m_open.back()->children.emplace_back();
        }
        m_open.push_back(object);
        object->position = position;
        object->name = tokens.Word("the object's name").text;
        std::set<std::string> seen;
        while (!tokens.AtEnd()) {
            Assignment attribute = tokens.Pair();
            if (!seen.insert(attribute.key.text).second) {
                tokens.Fail(attribute.key.column, "'" + attribute.key.text + "' is given twice");
            }
            if (attribute.key.text == "layer") {
                object->layer = ReadLayer(tokens, attribute.value);
            } else if (attribute.key.text == "active") {
                object->active = ReadBool(tokens, attribute.value);
            } else {
                tokens.Fail(attribute.key.column, "unknown object attribute '" + attribute.key.text +
                                                      "' (expected layer or active)");
            }
        }
    }

    void ReadComponent(LineTokens& tokens, size_t depth, TemplatePosition position) {
        if (depth == 0 || depth > m_open.size()) {
            tokens.Fail(position.column, "a component line must be indented one level below its object");
        }
        // Component lines close deeper objects too: after a component of the root, an object at
        // depth 2 has no parent until another appears at depth 1.
        m_open.resize(depth);
        TemplateComponent& component = m_open.back()->components.emplace_back();
        Token type = tokens.Word("the component's type name");
        component.typeName = type.text;
        component.position = {position.line, type.column};
        std::set<std::string> seen;
        while (!tokens.AtEnd()) {
            Assignment field = tokens.Pair();
            if (!seen.insert(field.key.text).second) {
                tokens.Fail(field.key.column, "the field '" + field.key.text + "' is given twice");
            }
            component.fields.push_back({field.key.text, field.value.text, {position.line, field.key.column}});
        }
    }

    static int32_t ReadLayer(const LineTokens& tokens, const Token& value) {
        // from_chars leaves -1 in place when there is no number. "31" passes, while "32", "-1" and
        // "3x" fail.
        int32_t layer = -1;
        const char* end = value.text.data() + value.text.size();
        auto [stop, failure] = std::from_chars(value.text.data(), end, layer);
        if (failure != std::errc() || stop != end || layer < 0 || layer >= kLayerCount) {
            tokens.Fail(value.column,
                        "the layer must be a whole number from 0 to 31, not '" + value.text + "'");
        }
        return layer;
    }

    static bool ReadBool(const LineTokens& tokens, const Token& value) {
        // Matched by exact case; `True` and `1` fail.
        if (value.text == "true") return true;
        if (value.text == "false") return false;
        tokens.Fail(value.column, "expected true or false, not '" + value.text + "'");
    }

    std::string_view m_file;              // named in errors
    TemplateObject m_root;                // the template's one root
    bool m_hasRoot = false;               // m_root was read
    // These point into the tree itself, so the reader must not be copied or moved while reading.
    std::vector<TemplateObject*> m_open;  // the latest object at each depth, root first
};

}  // namespace

// Each call uses a fresh reader, as Read moves the tree out and m_hasRoot is never reset.
TemplateObject ParseTemplate(std::string_view text, std::string_view fileName) {
    return TemplateReader(fileName).Read(text);
}

}  // namespace tarvix::engine::detail
