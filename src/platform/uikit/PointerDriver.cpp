/*
 * Feeds pointer steps into the current event system, looked up afresh on each call, so no pointer
 * state is kept here.
 */
#include "platform/uikit/PointerDriver.hpp"

#include <string>

#include "platform/core/Exception.hpp"
#include "platform/uikit/EventSystem.hpp"

namespace tarvix::uikit {

namespace {

EventSystem& CurrentOrFail(const char* step) {
    EventSystem* events = EventSystem::Current();
    if (!events)
        throw core::Exception(core::ExceptionKind::InvalidOperation,
                              std::string("PointerDriver.") + step + ": there is no current event system");
    return *events;
}

}  // namespace

void PointerDriver::Down(int32_t pointerId, const core::Vector2& screen) {
    CurrentOrFail("Down").ProcessPointer(pointerId, screen, true);
}

void PointerDriver::Move(int32_t pointerId, const core::Vector2& screen) {
    EventSystem& events = CurrentOrFail("Move");
    // The event system's own record of the press is passed back, so a move never starts or ends
    // one.
    events.ProcessPointer(pointerId, screen, events.IsPointerPressed(pointerId));
}

void PointerDriver::Up(int32_t pointerId, const core::Vector2& screen) {
    EventSystem& events = CurrentOrFail("Up");
    // The pressed step at the new point comes first, so the last stretch still counts as a drag
    // before the release.
    if (events.IsPointerPressed(pointerId)) events.ProcessPointer(pointerId, screen, true);
    events.ProcessPointer(pointerId, screen, false);
}

}  // namespace tarvix::uikit
