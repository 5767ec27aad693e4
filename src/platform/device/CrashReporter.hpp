// CrashReporter: the crash-report SDK, with an in-memory stand-in that keeps what it was told.
#pragma once

#include <memory>
#include <string>

namespace tarvix::device {

class CrashReporter {
public:
    virtual ~CrashReporter() = default;

    virtual void Init(const std::string& appId) { m_appId = appId; }
    virtual void EnableExceptionHandler() { m_handlerEnabled = true; }
    virtual void SetUserId(const std::string& userId) { m_userId = userId; }

    const std::string& AppId() const { return m_appId; }
    bool HandlerEnabled() const { return m_handlerEnabled; }
    const std::string& UserId() const { return m_userId; }

    static CrashReporter& Current();
    static void Install(std::shared_ptr<CrashReporter> reporter);

private:
    std::string m_appId;
    std::string m_userId;
    bool m_handlerEnabled = false;
};

}  // namespace tarvix::device
