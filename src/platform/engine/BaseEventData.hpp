// BaseEventData: the base of the data that UI events hand to their listeners.
#pragma once

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::engine {

class BaseEventData : public core::Object {
    TARVIX_OBJECT(BaseEventData)

public:
    BaseEventData() = default;

    // A listener marks the event as handled so that later ones can leave it alone.
    void Use() { m_used = true; }
    bool IsUsed() const { return m_used; }

private:
    bool m_used = false;  // set by Use
};

}  // namespace tarvix::engine
