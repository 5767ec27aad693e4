// Diagnostics: capture and filtering of log entries.
#include "shell/diagnostics/Diagnostics.hpp"

namespace tarvix::shell {

TARVIX_DEFINE_TYPE(Diagnostics, "Diagnostics", engine::ScriptBehaviour)

namespace {

enum class Group { Error, Warning, Info };

// Error and Assert are errors; Warning and Exception warnings; Log information.
Group groupOf(engine::LogType type) {
    // The group picks both the capture switch and the list filter, so an Exception entry follows
    // catchWarning and showWarning, not the error pair.
    switch (type) {
        case engine::LogType::Error:
        case engine::LogType::Assert:
            return Group::Error;
        case engine::LogType::Warning:
        case engine::LogType::Exception:
            return Group::Warning;
        default:
            return Group::Info;
    }
}

}  // namespace

void Diagnostics::Start() {
    // The handler holds a weak reference, so the subscription does not keep the component alive,
    // and a message that arrives after it is gone is ignored.
    core::WeakRef<Diagnostics> self(this);
    m_subscription = engine::EngineLog::Subscribe([self](const engine::LogMessage& message) {
        if (core::Ref<Diagnostics> console = self.Lock()) console->capture(message);
    });
}

void Diagnostics::OnDestroy() {
    // The id is 0 when Start never ran, and is set back to 0 so that a second call does not
    // unsubscribe again.
    if (m_subscription) engine::EngineLog::Unsubscribe(m_subscription);
    m_subscription = 0;
}

// The switches act on arrival: a message refused here is not stored, and turning a show filter on
// later cannot bring it back.
void Diagnostics::capture(const engine::LogMessage& message) {
    const Group group = groupOf(message.type);
    const bool wanted = group == Group::Error     ? catchError
                        : group == Group::Warning ? catchWarning
                                                  : catchInfo;
    if (!wanted) return;
    m_entries.push_back({message.type, message.text + "\n" + message.stackTrace});
    // The oldest entry makes room, so the 201st message pushes out the first.
    if (m_entries.size() > kMaxEntries) m_entries.pop_front();
}

// The pointers lead into m_entries and own nothing. Each one dangles once its entry is dropped by
// capture or Clear, so use the list at once and do not keep it.
std::vector<const Diagnostics::Entry*> Diagnostics::VisibleEntries() const {
    std::vector<const Entry*> visible;
    for (const Entry& entry : m_entries) {
        const Group group = groupOf(entry.type);
        if ((group == Group::Error && showError) || (group == Group::Warning && showWarning) ||
            (group == Group::Info && showInfo))
            visible.push_back(&entry);
    }
    return visible;
}

std::string Diagnostics::TotalLabel() const { return "Total " + std::to_string(m_entries.size()) + " logs"; }

}  // namespace tarvix::shell
