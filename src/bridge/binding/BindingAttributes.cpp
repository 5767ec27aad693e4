// BindingAttributes: ordering the binder lists.
#include "bridge/binding/BindingAttributes.hpp"

#include <algorithm>

namespace tarvix::bridge {

// Sorts pointers to the binder lists, leaving the caller's span untouched, then joins what each
// list's GetBindList returns. Orders 10, -5, 10 yield the second list, then the first, then the
// third; an empty span yields an empty vector.
std::vector<RegisterFunction> collectBindLists(std::span<const BinderList> lists) {
    std::vector<const BinderList*> ordered;
    for (const BinderList& list : lists) ordered.push_back(&list);
    std::stable_sort(ordered.begin(), ordered.end(), [](const BinderList* a, const BinderList* b) {
        return a->binder.order < b->binder.order;
    });
    std::vector<RegisterFunction> functions;
    for (const BinderList* list : ordered) {
        std::vector<RegisterFunction> own = list->GetBindList();
        functions.insert(functions.end(), own.begin(), own.end());
    }
    return functions;
}

}  // namespace tarvix::bridge
