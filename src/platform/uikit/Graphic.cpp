#include "platform/uikit/Graphic.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/UiType.hpp"

namespace tarvix::uikit {

TARVIX_DEFINE_ENGINE_TYPE(Graphic, "Engine.UI.Graphic", engine::Behaviour)

namespace {
std::vector<Graphic*>& EnabledGraphics() {
    static auto* graphics = new std::vector<Graphic*>();  // main thread only
    return *graphics;
}

[[maybe_unused]] const bool g_declared = [] {
    engine::detail::MemberDecl<Graphic>()
        .Property("color", &Graphic::Color, &Graphic::SetColor)
        .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget);
    return true;
}();

// Counts the objects before `target` in a depth-first walk from `from`.
bool CountBefore(const engine::Transform& from, const engine::Transform& target, int32_t& count) {
    if (&from == &target) return true;
    ++count;
    for (int32_t i = 0; i < from.ChildCount(); ++i) {
        if (CountBefore(*from.GetChild(i), target, count)) return true;
    }
    return false;
}
}  // namespace

const std::vector<Graphic*>& Graphic::AllEnabled() { return EnabledGraphics(); }

void Graphic::Awake() {
    if (!Rect()) GetGameObject()->AddComponent<engine::RectTransform>();
}

void Graphic::OnEnable() { EnabledGraphics().push_back(this); }

void Graphic::OnDisable() { std::erase(EnabledGraphics(), this); }

Canvas* Graphic::GetCanvas() const {
    return GetGameObject() ? static_cast<Canvas*>(GetGameObject()->GetComponentInParent(Canvas::StaticType()))
                           : nullptr;
}

int32_t Graphic::Depth() const {
    int32_t count = 0;
    CountBefore(*GetTransform()->Root(), *GetTransform(), count);
    return count;
}

}  // namespace tarvix::uikit
