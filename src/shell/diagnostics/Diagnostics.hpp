// Diagnostics: the log console's model: the captured entries, the capture switches and list
// filters, and the texts a console shows. It draws nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::shell {

class Diagnostics final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(Diagnostics)

public:
    static constexpr size_t kMaxEntries = 200;

    struct Entry {
        engine::LogType type;  // the engine's log type
        std::string text;      // "{message}\n{stack trace}"
    };

    // Oldest first.
    const std::deque<Entry>& logEntries() const { return m_entries; }
    // The entries the list filters let through, oldest first.
    std::vector<const Entry*> VisibleEntries() const;
    void Clear() { m_entries.clear(); }
    // "Total {count} logs".
    std::string TotalLabel() const;

    bool isVisible = false;
    bool showError = true, showWarning = true, showInfo = true;     // list filters
    bool catchError = true, catchWarning = true, catchInfo = true;  // capture switches

    void Start() override;

protected:
    void OnDestroy() override;

private:
    void capture(const engine::LogMessage& message);

    std::deque<Entry> m_entries;                           // at most kMaxEntries
    engine::EngineLog::SubscriptionId m_subscription = 0;  // 0 before Start
};

}  // namespace tarvix::shell
