// PushService: the in-memory stand-in and the installed instance.

#include "platform/device/PushService.hpp"

namespace tarvix::device {
namespace {

// The function-local static builds the default service on first use. Install never stores null, so
// Current can dereference without a check.
std::shared_ptr<PushService>& InstalledPush() {
    static std::shared_ptr<PushService> service = std::make_shared<PushService>();
    return service;
}

}  // namespace

void PushService::Init(const std::string& receiverName) { m_receiverName = receiverName; }

// An id that is not pending is ignored.
void PushService::ClearNotification(int32_t notifyId) { m_pending.erase(notifyId); }

void PushService::ScheduleByDelay(const ScheduledNotification& notification) {
    // The whole notification is kept under its id until it is cleared or replaced; no timer here
    // removes it when its delay passes.
    m_pending[notification.notifyId] = notification;
}

void PushService::ScheduleByDate(const ScheduledNotification& notification) {
    m_pending[notification.notifyId] = notification;
}

PushService& PushService::Current() { return *InstalledPush(); }

void PushService::Install(std::shared_ptr<PushService> service) {
    // The previous service dies here when nothing else shares it, so a reference from Current must
    // not be kept across Install.
    InstalledPush() = service ? std::move(service) : std::make_shared<PushService>();
}

}  // namespace tarvix::device
