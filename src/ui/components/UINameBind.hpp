// UINameBind: a view's list of names that its script uses for the components of the view's objects.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Array.hpp"
#include "platform/core/List.hpp"
#include "platform/engine/Behaviour.hpp"
#include "platform/engine/GameObject.hpp"

namespace tarvix::ui {

// The kind of component an entry binds; each member's name is the type name of that kind.
enum class EComponentType : int32_t {
    Button = 1,
    Image = 2,
    Text = 4,
    InputField = 8,
    RectTransform = 16,
    Slider = 32,
    Scrollbar = 64,
    ScrollRect = 128,
    Canvas = 256,
    ContentSizeFitter = 512,
    ToggleGroup = 1024,
    RawImage = 2048,
    Camera = 4096,
    SpriteRenderer = 8192,
};
TARVIX_DECLARE_TYPE(EComponentType);

// One entry of the list, filled when the view is authored; scripts reach its fields by name.
class UIData final : public core::Object {
    TARVIX_OBJECT(UIData)

public:
    UIData() = default;

    EComponentType ComType() const { return _comType; }
    // Stores the kind, names it in ComponentName and, when `go` is set, binds go's component of that
    // type name (null when it has none); without `go` ComponentObj stays.
    void SetComType(EComponentType type);

    core::Ref<engine::GameObject> go;           // the object holding the bound component
    std::string name;                           // the name the view script uses
    bool isHave = false;                        // authoring flag, read by nothing
    std::string ComponentName;                  // the type name of the bound component
    core::Ref<engine::Component> ComponentObj;  // the bound component
    EComponentType _comType{};                  // the kind; through ComType
};

using UIDataList = core::List<core::Ref<UIData>>;

// Names need not be unique: a lookup takes the first entry of the name. Main thread only.
class UINameBind final : public engine::Behaviour {
    TARVIX_OBJECT(UINameBind)

public:
    UINameBind() = default;

    // The bound component of the first entry named exactly `name`; null when none is.
    engine::Component* FindObj(const std::string& name) const;
    // A new array of the entries in list order.
    core::Ref<core::Array<core::Ref<UIData>>> GetData() const;
    // The list itself.
    core::Ref<UIDataList> GetListData() const { return list; }

    core::Ref<UIDataList> list = core::MakeRef<UIDataList>();  // empty at creation
};

}  // namespace tarvix::ui
