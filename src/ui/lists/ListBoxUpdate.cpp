/*
 * Each frame takes a strong reference to the list, so that it outlasts the step it runs.
 */
#include "ui/lists/ListBoxUpdate.hpp"

#include "ui/lists/ListBox.hpp"

namespace tarvix::ui {

TARVIX_DEFINE_TYPE(ListBoxUpdate, "ListBoxUpdate", engine::ScriptBehaviour)

void ListBoxUpdate::Update() {
    const core::Ref<ListBox> list = listBox.Lock();
    if (engine::EngineObject::IsAlive(list.get())) list->UpdateList();
}

}  // namespace tarvix::ui
