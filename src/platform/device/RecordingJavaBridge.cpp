// RecordingJavaBridge: records, scripted answers and thrown failures.

#include "platform/device/RecordingJavaBridge.hpp"

namespace tarvix::device {

// Field reads have no argument list, so they end after the name; a call without arguments still
// gets its empty parentheses, as in "Activity.runOnUiThread()".
std::string RecordedJavaCall::Text() const {
    std::string text = target + "." + method;
    if (kind == "field") return text;
    text += "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) text += ", ";
        text += Describe(args[i]);
    }
    return text + ")";
}

// The first answer for a key creates its queue, and later ones line up behind it to be used first
// in, first out.
void RecordingJavaBridge::QueueAnswer(std::string_view key, JavaValue value) {
    m_queued[std::string(key)].push_back(std::move(value));
}

// Unlike a queued answer, this one is not used up; setting it again replaces it.
void RecordingJavaBridge::SetAnswer(std::string_view key, JavaValue value) {
    m_fixed[std::string(key)] = std::move(value);
}

// The failure stays for the life of the bridge and wins over queued and fixed answers; a second
// one for the same key replaces the first.
void RecordingJavaBridge::ThrowOn(std::string_view key, std::string javaClass, std::string message) {
    m_throws[std::string(key)] = {std::move(javaClass), std::move(message)};
}

std::vector<std::string> RecordingJavaBridge::CallTexts() const {
    std::vector<std::string> texts;
    for (const RecordedJavaCall& call : m_calls) texts.push_back(call.Text());
    return texts;
}

// The loop runs until the queue is empty, so work that is posted by running work also runs in this
// pass and is counted. Work that keeps posting itself would never let it end.
size_t RecordingJavaBridge::RunUiThread() {
    size_t ran = 0;
    // Put back as it was even when work throws or runs the UI thread itself.
    struct Restore {
        // The flag is held by reference and its old value by copy: a nested run puts back true,
        // the outermost puts back false.
        bool& flag;
        bool was;
        ~Restore() { flag = was; }
    } restore{m_onUiThread, m_onUiThread};
    m_onUiThread = true;
    while (!m_uiWork.empty()) {
        // The work leaves the queue before it runs, so a nested RunUiThread does not run it again,
        // and work that throws is gone while the rest stays queued.
        std::function<void()> work = std::move(m_uiWork.front());
        m_uiWork.pop_front();
        work();
        ++ran;
    }
    return ran;
}

// Calls and field reads all pass through here: the call is recorded, then a set failure, the next
// queued answer, the fixed answer and the default for the result type are tried in that order.
JavaValue RecordingJavaBridge::Answer(RecordedJavaCall call) {
    call.onUiThread = m_onUiThread;
    std::string key = call.target + "." + call.method;
    // The key and the result type are taken first because the call is moved into the record on the
    // next line. Recording comes before the throw, so failed calls show up in Calls too.
    JavaType result = call.result;
    m_calls.push_back(std::move(call));
    if (auto thrown = m_throws.find(key); thrown != m_throws.end()) {
        throw JavaException(thrown->second.javaClass, thrown->second.message);
    }
    if (auto queued = m_queued.find(key); queued != m_queued.end() && !queued->second.empty()) {
        JavaValue value = std::move(queued->second.front());
        queued->second.pop_front();
        return value;
    }
    // Returns a copy, so the fixed answer stays for the next call.
    if (auto fixed = m_fixed.find(key); fixed != m_fixed.end()) return fixed->second;
    return FallbackAnswer(result);
}

JavaValue RecordingJavaBridge::CallStatic(std::string_view className, std::string_view method,
                                          std::span<const JavaValue> args, JavaType result) {
    return Answer(
        {"static", std::string(className), std::string(method), {args.begin(), args.end()}, result});
}

JavaValue RecordingJavaBridge::Call(const JavaObject& target, std::string_view method,
                                    std::span<const JavaValue> args, JavaType result) {
    // A call on a null object does not fail here; it is recorded and scripted under the class name
    // "null".
    std::string className = target ? target->className : "null";
    return Answer({"call", className, std::string(method), {args.begin(), args.end()}, result});
}

JavaValue RecordingJavaBridge::GetStatic(std::string_view className, std::string_view field, JavaType type) {
    if (className == kPlayerClass && field == "currentActivity") {
        // The read is still recorded and can still throw or use up a queued answer, but its value
        // is dropped: the activity comes from CurrentActivity, so SetNoActivity governs both ways
        // of getting it.
        Answer({"field", std::string(className), std::string(field), {}, type});
        return CurrentActivity();
    }
    return Answer({"field", std::string(className), std::string(field), {}, type});
}

JavaObject RecordingJavaBridge::CurrentActivity() { return m_noActivity ? nullptr : m_activity; }

void RecordingJavaBridge::RunOnUiThread(std::function<void()> work) {
    // Recorded directly and not through Answer, so scripted answers and failures do not apply to
    // posting. The flag tells whether the post itself came from UI-thread work.
    m_calls.push_back({"ui", "Activity", "runOnUiThread", {}, JavaType::Void, m_onUiThread});
    m_uiWork.push_back(std::move(work));
}

}  // namespace tarvix::device
