#include "bridge/binders/detail/StateListeners.hpp"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "bridge/state/Logger.hpp"
#include "bridge/state/StateBox.hpp"

namespace tarvix::bridge::detail {

namespace {

// Registry key of the state's removals.
constexpr const char* kRemovalsKey = "TarvixStateListeners";

struct Removal {
    const core::Object* listener;  // identity of the listener that was added
    std::function<void()> remove;  // takes it out of its event
};

// The removals still to do; destroyed, and so run, when the state closes.
struct Removals {
    std::vector<Removal> pending;  // in order of addition

    Removals() = default;
    Removals(Removals&& other) noexcept : pending(std::exchange(other.pending, {})) {}
    Removals& operator=(Removals&&) = delete;
    ~Removals() {
        for (const Removal& removal : pending) {
            try {
                removal.remove();
            } catch (const std::exception& failure) {
                Logger::LogError(std::string("removing a script listener failed: ") + failure.what());
            }
        }
    }
};

using RemovalsBox = StateBox<Removals>;

}  // namespace

void removeOnClose(lua_State* L, const core::Object& listener, std::function<void()> remove) {
    if (Removals* removals = RemovalsBox::get(L, kRemovalsKey))
        removals->pending.push_back({&listener, std::move(remove)});
    else
        remove();  // the state is closing already
}

void forgetRemoval(lua_State* L, const core::Object& listener) {
    Removals* removals = RemovalsBox::find(L, kRemovalsKey);
    if (removals == nullptr) return;
    std::vector<Removal>& pending = removals->pending;
    for (auto at = pending.rbegin(); at != pending.rend(); ++at)
        if (at->listener == &listener) {
            pending.erase(std::next(at).base());
            return;
        }
}

}  // namespace tarvix::bridge::detail
