// RecordingJavaBridge: the test double of the Java bridge: records every call, answers as scripted,
// throws where told, and keeps UI-thread work until the test runs it.
#pragma once

#include <deque>
#include <map>
#include <vector>

#include "platform/device/JavaBridge.hpp"

namespace tarvix::device {

struct RecordedJavaCall {
    std::string kind;             // "static", "call", "field" or "ui"
    std::string target;           // class name ("static", "field") or the object's class ("call")
    std::string method;           // method or field name
    std::vector<JavaValue> args;  // as passed
    JavaType result = JavaType::Void;
    bool onUiThread = false;  // made while UI-thread work ran

    // "Class.method(arg, arg)" for comparisons in tests.
    std::string Text() const;
};

class RecordingJavaBridge final : public JavaBridge {
public:
    // Answers for "Class.method" (or "Class.field"): one scripted answer per call while any are
    // queued, then the fixed answer when one is set, else the default of the result type.
    void QueueAnswer(std::string_view key, JavaValue value);
    void SetAnswer(std::string_view key, JavaValue value);
    // Every later call of "Class.method" throws a JavaException with this class and message.
    void ThrowOn(std::string_view key, std::string javaClass, std::string message);
    // No activity: CurrentActivity answers null (and the "currentActivity" field too).
    void SetNoActivity(bool none) { m_noActivity = none; }

    const std::vector<RecordedJavaCall>& Calls() const { return m_calls; }
    // The Text() of every call, in order.
    std::vector<std::string> CallTexts() const;
    void ClearCalls() { m_calls.clear(); }

    // Runs the UI-thread work posted so far, in order; returns how many ran.
    size_t RunUiThread();
    size_t PendingUiWork() const { return m_uiWork.size(); }

    JavaValue CallStatic(std::string_view className, std::string_view method, std::span<const JavaValue> args,
                         JavaType result) override;
    JavaValue Call(const JavaObject& target, std::string_view method, std::span<const JavaValue> args,
                   JavaType result) override;
    JavaValue GetStatic(std::string_view className, std::string_view field, JavaType type) override;
    JavaObject CurrentActivity() override;
    void RunOnUiThread(std::function<void()> work) override;

private:
    struct Thrown {
        std::string javaClass;
        std::string message;
    };
    JavaValue Answer(RecordedJavaCall call);

    std::vector<RecordedJavaCall> m_calls;  // every call, in order
    std::map<std::string, std::deque<JavaValue>, std::less<>> m_queued;
    std::map<std::string, JavaValue, std::less<>> m_fixed;
    std::map<std::string, Thrown, std::less<>> m_throws;
    std::deque<std::function<void()>> m_uiWork;  // posted, not yet run
    JavaObject m_activity = MakeActivity();
    bool m_noActivity = false;
    bool m_onUiThread = false;  // inside RunUiThread
};

}  // namespace tarvix::device
