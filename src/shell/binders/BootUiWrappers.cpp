// BootUiWrappers: the script classes of the pointer listeners, UIPassEvent, the loading view and the
// frame counter, and their slots.
#include "bridge/binding/Bind.hpp"
#include "bridge/server/BindCustom.hpp"
#include "shell/binders/BootUiBindings.hpp"
#include "shell/boot/ViewLoader.hpp"
#include "shell/diagnostics/FPSCounter.hpp"
#include "shell/pointer/TriggerListeners.hpp"
#include "shell/pointer/UIPassEvent.hpp"

namespace tarvix::shell {

using bridge::ClassBinder;

namespace {

// Describes the boot user interface's C++ classes to Lua, one registration function for each slot.
// Register only stores the function pointers under their slot names; a class comes into being when
// its function is later run with a Lua state. Each function opens a ClassBinder, chains the
// members and closes it with end(). Small adapters such as this one are bound in place of a member
// whose C++ form does not suit scripts. The functions share no state and do not call each other.
void passClick(UIPassEvent&, const core::Vector3& Pos, engine::GameObject* go) {
    UIPassEvent::OnPointerClickRayTargetButton(Pos, go);
}

// A reference field of the view that scripts only read.
template <auto Member>
auto readView(const ViewLoader& view) {
    // The fields hold reference wrappers, so get() hands the binder the plain object pointer. The
    // member is a template argument, which makes one getter for each field without writing them
    // out; as only a getter is bound, scripts cannot swap the view's objects.
    return (view.*Member).get();
}

// Returns a copy of the state and is bound without a setter, so scripts change the view through
// its methods and not by assigning this value.
ViewLoader::State readState(const ViewLoader& view) { return view.state; }

}  // namespace

// The general listener: unlike the single-event classes below, it exposes its callback and the
// calls that add, remove, fetch and invoke listeners. Get is bound as a static because it is
// called on the class, before the script has an instance.
void regEventTriggerListener(lua_State* L) {
    ClassBinder<EventTriggerListener>(L, "EventTriggerListener")
        .field<"callback", &EventTriggerListener::callback>()
        .staticMethod<"Get", &EventTriggerListener::Get>()
        .method<"AddEventListener", &EventTriggerListener::AddEventListener>()
        .method<"RemoveEventListener", &EventTriggerListener::RemoveEventListener>()
        .method<"GetEventCallback", &EventTriggerListener::GetEventCallback>()
        .method<"Invoke", &EventTriggerListener::Invoke>()
        .end();
}

// Binds the handler itself, so a script can call it directly on an instance, as with the other
// single-event listeners below. This one has a second entry, OnPointerClickAuto.
void regPointerClickEventTriggerListener(lua_State* L) {
    ClassBinder<PointerClickEventTriggerListener>(L, "PointerClickEventTriggerListener")
        .method<"OnPointerClick", &PointerClickEventTriggerListener::OnPointerClick>()
        .method<"OnPointerClickAuto", &PointerClickEventTriggerListener::OnPointerClickAuto>()
        .end();
}

void regPointerDownEventTriggerListener(lua_State* L) {
    ClassBinder<PointerDownEventTriggerListener>(L, "PointerDownEventTriggerListener")
        .method<"OnPointerDown", &PointerDownEventTriggerListener::OnPointerDown>()
        .end();
}

void regPointerUpEventTriggerListener(lua_State* L) {
    ClassBinder<PointerUpEventTriggerListener>(L, "PointerUpEventTriggerListener")
        .method<"OnPointerUp", &PointerUpEventTriggerListener::OnPointerUp>()
        .end();
}

void regBeginDragEventTriggerListener(lua_State* L) {
    ClassBinder<BeginDragEventTriggerListener>(L, "BeginDragEventTriggerListener")
        .method<"OnBeginDrag", &BeginDragEventTriggerListener::OnBeginDrag>()
        .end();
}

void regDragEventTriggerListener(lua_State* L) {
    ClassBinder<DragEventTriggerListener>(L, "DragEventTriggerListener")
        .method<"OnDrag", &DragEventTriggerListener::OnDrag>()
        .end();
}

void regEndDragEventTriggerListener(lua_State* L) {
    ClassBinder<EndDragEventTriggerListener>(L, "EndDragEventTriggerListener")
        .method<"OnEndDrag", &EndDragEventTriggerListener::OnEndDrag>()
        .end();
}

void regPointerEnterEventTriggerListener(lua_State* L) {
    ClassBinder<PointerEnterEventTriggerListener>(L, "PointerEnterEventTriggerListener")
        .method<"OnPointerEnter", &PointerEnterEventTriggerListener::OnPointerEnter>()
        .end();
}

void regPointerExitEventTriggerListener(lua_State* L) {
    ClassBinder<PointerExitEventTriggerListener>(L, "PointerExitEventTriggerListener")
        .method<"OnPointerExit", &PointerExitEventTriggerListener::OnPointerExit>()
        .end();
}

void regDeselectEventTriggerListener(lua_State* L) {
    ClassBinder<DeselectEventTriggerListener>(L, "DeselectEventTriggerListener")
        .method<"OnDeselect", &DeselectEventTriggerListener::OnDeselect>()
        .end();
}

// Covers down, up and click in one class. It is bound on its own, with its own handlers, and not
// as a combination of the three separate listener classes above.
void regPointUpAndDownAndClickTriggerListener(lua_State* L) {
    ClassBinder<PointUpAndDownAndClickTriggerListener>(L, "PointUpAndDownAndClickTriggerListener")
        .method<"OnPointerDown", &PointUpAndDownAndClickTriggerListener::OnPointerDown>()
        .method<"OnPointerUp", &PointUpAndDownAndClickTriggerListener::OnPointerUp>()
        .method<"OnPointerClick", &PointUpAndDownAndClickTriggerListener::OnPointerClick>()
        .end();
}

// OnPointerClickRayTargetButton is a static in C++ but is bound as an instance method through
// passClick, which takes the instance and ignores it. Scripts therefore call it on an object, and
// binding the static directly would change how they have to call it.
void regUIPassEvent(lua_State* L) {
    ClassBinder<UIPassEvent>(L, "UIPassEvent")
        .field<"IgnoreComponent", &UIPassEvent::IgnoreComponent>()
        .method<"OnPointerClickRayTargetButton", &passClick>()
        .end();
}

// The one class here with a constructor, so scripts can create it themselves. The members at the
// end of the chain fall into two groups: properties go through getters and are read-only, while
// fields are bound straight to the member. Moving a name from one group to the other changes what
// scripts may do with it.
void regViewLoader(lua_State* L) {
    ClassBinder<ViewLoader>(L, "ViewLoader")
        .constructor<&bridge::construct<ViewLoader>>()
        .method<"Init", &ViewLoader::Init>()
        .method<"Update", &ViewLoader::Update>()
        .method<"StartLoading", &ViewLoader::StartLoading>()
        .method<"SetAutoRemove", &ViewLoader::SetAutoRemove>()
        .method<"SetProgress", &ViewLoader::SetProgress>()
        .method<"SetResProgress", &ViewLoader::SetResProgress>()
        .method<"GetCurrentProgress", &ViewLoader::GetCurrentProgress>()
        .method<"SetProcessNumOrText", &ViewLoader::SetProcessNumOrText>()
        .method<"SetProcessStepText", &ViewLoader::SetProcessStepText>()
        .method<"SetProcessVersionStepText", &ViewLoader::SetProcessVersionStepText>()
        .method<"SetGetVersionInfoText", &ViewLoader::SetGetVersionInfoText>()
        .method<"SetTipsPreLoadShader", &ViewLoader::SetTipsPreLoadShader>()
        .method<"SetTipsReadyStartGame", &ViewLoader::SetTipsReadyStartGame>()
        .method<"SetLoadViewBg", &ViewLoader::SetLoadViewBg>()
        .method<"RandomTips", &ViewLoader::RandomTips>()
        .method<"SetViewProcessState", &ViewLoader::SetViewProcessState>()
        .method<"SetViewLoadBgState", &ViewLoader::SetViewLoadBgState>()
        .method<"GetChangeViewIndex", &ViewLoader::GetChangeViewIndex>()
        .method<"UpdateChangeViewIndex", &ViewLoader::UpdateChangeViewIndex>()
        .property<"state", &readState>()
        .property<"loadingPanel", &readView<&ViewLoader::loadingPanel>>()
        .property<"loadingProgress", &readView<&ViewLoader::loadingProgress>>()
        .property<"progressSlider", &readView<&ViewLoader::progressSlider>>()
        .property<"resProgressSlider", &readView<&ViewLoader::resProgressSlider>>()
        .property<"loadingTips", &readView<&ViewLoader::loadingTips>>()
        .property<"loadingText", &readView<&ViewLoader::loadingText>>()
        .property<"resLoadingText", &readView<&ViewLoader::resLoadingText>>()
        .field<"nPreProcessStep", &ViewLoader::nPreProcessStep>()
        .field<"resLoadedTip", &ViewLoader::resLoadedTip>()
        .field<"StartTipsList", &ViewLoader::StartTipsList>()
        .end();
    // The enum has no slot of its own and is bound along with the class, after its chain is
    // closed. It is the type that the "state" property returns, so scripts can compare that value
    // by name.
    bridge::bindEnum<ViewLoader::State>(L, "ViewLoader.State");
}

// Binds no members, yet the class still has to exist in Lua under its name, so the empty chain is
// closed like the others.
void regFPSCounter(lua_State* L) { ClassBinder<FPSCounter>(L, "FPSCounter").end(); }

// Each slot name equals the name its function gives to ClassBinder: the slot "ViewLoader" leads to
// regViewLoader, which makes the class "ViewLoader" and the enum "ViewLoader.State". The names are
// plain strings, so the compiler does not notice when the two differ. A new class needs a
// registration function, its declaration in the header and a line here; without that line the
// function is never put into a slot.
void BootUiBindings::Register() {
    using bridge::BindCustom;
    BindCustom::fill("EventTriggerListener", &regEventTriggerListener);
    BindCustom::fill("PointerClickEventTriggerListener", &regPointerClickEventTriggerListener);
    BindCustom::fill("PointerDownEventTriggerListener", &regPointerDownEventTriggerListener);
    BindCustom::fill("PointerUpEventTriggerListener", &regPointerUpEventTriggerListener);
    BindCustom::fill("BeginDragEventTriggerListener", &regBeginDragEventTriggerListener);
    BindCustom::fill("DragEventTriggerListener", &regDragEventTriggerListener);
    BindCustom::fill("EndDragEventTriggerListener", &regEndDragEventTriggerListener);
    BindCustom::fill("PointerEnterEventTriggerListener", &regPointerEnterEventTriggerListener);
    BindCustom::fill("PointerExitEventTriggerListener", &regPointerExitEventTriggerListener);
    BindCustom::fill("DeselectEventTriggerListener", &regDeselectEventTriggerListener);
    BindCustom::fill("PointUpAndDownAndClickTriggerListener", &regPointUpAndDownAndClickTriggerListener);
    BindCustom::fill("UIPassEvent", &regUIPassEvent);
    BindCustom::fill("ViewLoader", &regViewLoader);
    BindCustom::fill("FPSCounter", &regFPSCounter);
}

}  // namespace tarvix::shell
