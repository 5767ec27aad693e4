// RichTextNode: the trie of tag names that the parser matches at every "<".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>

namespace tarvix::ui {

// `deep` is 1 at the root and one more each level, so at the end node of a tag name it is the name's
// length plus one.
template <class T>
class RichTextNode {
public:
    // The child for `k`, made with `deep` one more than this node's when missing.
    RichTextNode& AddChild(char16_t k) {
        std::unique_ptr<RichTextNode>& slot = m_child[k];
        if (!slot) {
            slot = std::make_unique<RichTextNode>();
            slot->m_deep = m_deep + 1;
        }
        return *slot;
    }
    // Walks or makes the path of `str` from `startIndex` and marks its last node as an end node.
    RichTextNode& AddChild(std::u16string_view str, size_t startIndex) {
        RichTextNode* node = this;
        for (size_t i = startIndex; i < str.size(); ++i) node = &node->AddChild(str[i]);
        node->m_endNode = true;
        return *node;
    }
    // The longest tag name that `str` starts with at `index`: a node without children matches
    // itself; otherwise the child's own match, else the child when it ends a name, else nothing.
    const RichTextNode* Match(std::u16string_view str, size_t index) const {
        if (m_child.empty()) return this;
        if (index >= str.size()) return nullptr;
        auto found = m_child.find(str[index]);
        if (found == m_child.end()) return nullptr;
        const RichTextNode& child = *found->second;
        if (const RichTextNode* longer = child.Match(str, index + 1)) return longer;
        return child.m_endNode ? &child : nullptr;
    }

    bool IsEnd() const { return m_endNode; }
    void SetValue(T value) { m_value = value; }
    T GetValue() const { return m_value; }
    void SetDeep(int32_t deep) { m_deep = deep; }
    int32_t GetDeep() const { return m_deep; }

private:
    T m_value{};                                                // code of the tag ending here
    std::map<char16_t, std::unique_ptr<RichTextNode>> m_child;  // by next character
    int32_t m_deep = 1;                                         // level, 1 at the root
    bool m_endNode = false;                                     // a tag name ends here
};

}  // namespace tarvix::ui
