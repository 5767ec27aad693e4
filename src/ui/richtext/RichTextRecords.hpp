// RichTextRecords: the records a rich-text layout is made of, and their pools.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color32.hpp"
#include "platform/core/Rect.hpp"
#include "platform/engine/EngineObject.hpp"
#include "platform/uikit/MeshVertex.hpp"

namespace tarvix::ui::richtext {

enum class CharType : int32_t { Normal = 0, UnderWire = 1, DeleteWire = 2 };
enum class WireType : int32_t { UnderWire = 0, DeleteWire = 1 };

// One quad: vertices top-left, top-right, bottom-right, bottom-left.
struct CharData {
    CharType cType = CharType::Normal;
    std::array<uikit::MeshVertex, 4> vertices;  // vertices0 ... vertices3
};

// An open underline or strike-through.
struct WireData {
    WireType wireType = WireType::UnderWire;
    float beginX = 0;
    float endX = 0;
    core::Color32 uColor{0, 0, 255, 255};
};

// The hit rectangle of one link on one line.
struct LinkData {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // rect, in the component's local space
    std::string arg;                               // the link argument, UTF-8

    core::Rect Rect() const { return {xMin, yMin, xMax - xMin, yMax - yMin}; }
};

// An inline asset placed on a line; x and y become its centre when the line is placed.
struct AssetData {
    std::string assetPath;  // the key
    int32_t aType = 0;      // 10000, 10100 or 10200
    core::Ref<engine::EngineObject> obj;
    float x = 0, y = 0, width = 0, height = 0;
};

struct LineData {
    float x = 0, y = 0, z = 0;  // left offset, top, depth
    float width = 0;
    float height = 0;  // at least the minimum line height
    float charMaxHeight = 0, charMinY = 0, charMaxY = 0;
    const void* owner = nullptr;  // the component laying it out
    std::vector<std::unique_ptr<CharData>> charDatas;
    std::vector<std::unique_ptr<AssetData>> assetDatas;
    std::vector<std::unique_ptr<LinkData>> linkDatas;
};

// Records kept for later layouts: Get takes a pooled record or makes one, Put keeps one unless a
// limit (0: none) is reached. Main thread only.
template <class T>
class DataPool {
public:
    std::unique_ptr<T> Get() {
        if (pool.empty()) return std::make_unique<T>();
        std::unique_ptr<T> record = std::move(pool.back());
        pool.pop_back();
        return record;
    }
    void Put(std::unique_ptr<T> record) {
        if (poolLimit > 0 && static_cast<int32_t>(pool.size()) >= poolLimit) return;
        pool.push_back(std::move(record));
    }
    void Init(int32_t count) {
        for (int32_t i = 0; i < count; ++i) pool.push_back(std::make_unique<T>());
    }
    void SetLimit(int32_t limit) { poolLimit = limit; }
    void Clear() { pool.clear(); }
    size_t Count() const { return pool.size(); }

private:
    std::vector<std::unique_ptr<T>> pool;
    int32_t poolLimit = 0;
};

// The pools of one component class, shared by its instances.
struct RichTextPools {
    DataPool<LineData> lines;
    DataPool<CharData> chars;
    DataPool<AssetData> assets;
    DataPool<LinkData> links;

    // The component class's Init: 5 line, 20 char, 5 asset and 5 link records.
    void Init() {
        lines.Init(5);
        chars.Init(20);
        assets.Init(5);
        links.Init(5);
    }
    // Returns the line's records to their pools, clears them, and pools the line itself.
    void Release(std::unique_ptr<LineData> line);
};

}  // namespace tarvix::ui::richtext
