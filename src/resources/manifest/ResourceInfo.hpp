// ResourceInfo: one manifest record, a resource's MD5 name, current CRC, size and dependencies, as
// views over the manifest bytes that the manifest keeps.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "resources/common/LittleEndian.hpp"

namespace tarvix::resources {

// A record's name: a view over the manifest bytes that turns into a string where one is needed.
struct ResourceName : std::string_view {
    using std::string_view::string_view;
    constexpr ResourceName(std::string_view view) noexcept : std::string_view(view) {}
    operator std::string() const { return std::string(data(), size()); }

    friend std::string operator+(const ResourceName& name, std::string_view tail) {
        return std::string(name).append(tail);
    }
    friend std::string operator+(std::string head, const ResourceName& name) { return head.append(name); }
};

// A record's dependencies: record indexes in the manifest bytes, read as the names they point to.
// Every index was checked against the record count by the parse.
class DependencyList {
public:
    static constexpr std::size_t RecordSize = 41;  // one record of the record table
    static constexpr std::size_t NameSize = 32;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const std::uint8_t* records, const std::uint8_t* at) : records(records), at(at) {}
        std::string_view operator*() const { return NameAt(records, at); }
        const_iterator& operator++() {
            at += 4;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            at += 4;
            return before;
        }
        bool operator==(const const_iterator& other) const { return at == other.at; }

    private:
        const std::uint8_t* records = nullptr;
        const std::uint8_t* at = nullptr;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;

    DependencyList() = default;
    // `count` indexes at `indexes`, into the record table at `records`.
    DependencyList(const std::uint8_t* records, const std::uint8_t* indexes, std::uint8_t count)
        : records(records), indexes(indexes), count(count) {}

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    const_iterator begin() const { return {records, indexes}; }
    const_iterator end() const { return {records, indexes + std::size_t(count) * 4}; }
    std::string_view operator[](std::size_t i) const { return NameAt(records, indexes + i * 4); }
    std::string_view at(std::size_t i) const {
        if (i >= count) throw std::out_of_range("DependencyList::at");
        return (*this)[i];
    }

    friend bool operator==(const DependencyList& list, const std::vector<std::string_view>& names) {
        return list.size() == names.size() && std::equal(list.begin(), list.end(), names.begin());
    }

private:
    static std::string_view NameAt(const std::uint8_t* records, const std::uint8_t* index) {
        return {reinterpret_cast<const char*>(records) + std::size_t(ReadU32LE(index)) * RecordSize,
                NameSize};
    }

    const std::uint8_t* records = nullptr;  // the record table's first byte
    const std::uint8_t* indexes = nullptr;  // the first of `count` 32-bit record indexes
    std::uint8_t count = 0;
};

struct ResourceInfo {
    ResourceName Name;           // 32 hexadecimal characters
    std::uint32_t CRCValue = 0;  // identifies the file's current content
    std::uint32_t Size = 0;      // file size in bytes
    std::uint8_t DepsCount = 0;  // number of dependencies
    DependencyList Deps;         // names of other records of the same manifest, file order
};

}  // namespace tarvix::resources
