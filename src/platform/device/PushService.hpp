// PushService: the device's push-notification SDK (local notifications and the receiver of its
// messages), with an in-memory stand-in that keeps the pending notifications.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace tarvix::device {

struct ScheduledNotification {
    int32_t builderId = 0;  // notification style
    std::string content;
    std::string title;
    int32_t notifyId = 0;
    std::optional<int32_t> delay;                                            // set when scheduled by delay
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;  // when scheduled by date
    std::optional<std::string> extras;                                       // JSON object text, or none
};

class PushService {
public:
    virtual ~PushService() = default;

    // `receiverName` is the scene object that gets the SDK's messages ("OnOpenNotification").
    virtual void Init(const std::string& receiverName);
    virtual void ClearNotification(int32_t notifyId);
    virtual void ScheduleByDelay(const ScheduledNotification& notification);
    virtual void ScheduleByDate(const ScheduledNotification& notification);

    const std::string& ReceiverName() const { return m_receiverName; }
    // Pending notifications by id; a new one under an id replaces the old.
    const std::map<int32_t, ScheduledNotification>& Pending() const { return m_pending; }

    static PushService& Current();
    // Null puts a fresh in-memory service back. Main thread only.
    static void Install(std::shared_ptr<PushService> service);

private:
    std::string m_receiverName;
    std::map<int32_t, ScheduledNotification> m_pending;
};

}  // namespace tarvix::device
