/*
 * Decides which effect children of a model are active for the animation that starts.
 * InitActorEffectVisible resets the play marks, and ProcessEffectVisible is then called with each
 * animation name. Simple controls depend on the name alone, while the Ex controls also depend on
 * the isPlay marks left by earlier calls.
 */
#include "world/effects/EffectVisibility.hpp"

#include <algorithm>

#include "platform/core/Exception.hpp"
#include "world/effects/EffectAnimaControl.hpp"

namespace tarvix::world {

namespace {

// Rejects null and destroyed objects alike, and puts the calling function's name into the error.
engine::GameObject& model(engine::GameObject* go, const char* member) {
    if (!engine::EngineObject::IsAlive(go))
        throw core::Exception(core::ExceptionKind::NullReference,
                              std::string(member) + " needs a model object");
    return *go;
}

template <class T, class Visit>
void forEachBelow(engine::GameObject& go, Visit visit) {
    // Passing true includes inactive objects; without it an effect once hidden would never be
    // found and shown again.
    for (const core::Ref<engine::Component>& found : go.GetComponentsInChildren(T::StaticType(), true))
        visit(static_cast<T&>(*found));
}

void show(engine::Component& control, bool wanted) {
    engine::GameObject* object = control.GetGameObject();
    if (object->ActiveSelf() != wanted) object->SetActive(wanted);
}

bool wantedState(EffectAnimaControlEx& control, const std::string& name) {
    // Entry order decides. With a looped "run" already playing ahead of "hit", the name "hit"
    // returns true at the first entry and "hit" is not marked; with "hit" ahead, it is marked and
    // visibleFlag is returned.
    for (EffectAnimaControlData& entry : control.datas) {
        if (entry.isLoop && entry.isPlay) return true;
        if (entry.animaName == name) {
            // The mark outlives this call, so a looped entry keeps its object shown for later
            // names until InitActorEffectVisible clears it.
            entry.isPlay = true;
            return control.visibleFlag;
        }
    }
    return !control.visibleFlag;
}

}  // namespace

void EffectVisibility::InitActorEffectVisible(engine::GameObject* go) {
    forEachBelow<EffectAnimaControlEx>(model(go, "InitActorEffectVisible"),
                                       [](EffectAnimaControlEx& control) {
                                           for (EffectAnimaControlData& entry : control.datas)
                                               entry.isPlay = false;
                                           control.GetGameObject()->SetActive(false);
                                       });
}

void EffectVisibility::ProcessEffectVisible(engine::GameObject* go, const std::string& name) {
    engine::GameObject& root = model(go, "ProcessEffectVisible");
    forEachBelow<EffectAnimaControl>(root, [&name](EffectAnimaControl& control) {
        const bool named = std::ranges::find(control.animaNames, name) != control.animaNames.end();
        show(control, named ? control.visibleFlag : !control.visibleFlag);
    });
    forEachBelow<EffectAnimaControlEx>(
        root, [&name](EffectAnimaControlEx& control) { show(control, wantedState(control, name)); });
}

}  // namespace tarvix::world
