// Shared fixture of the scene tests: a fresh engine on a manual clock, and a behaviour that records
// its callbacks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Enumerable.hpp"
#include "platform/core/Vector3.hpp"
#include "platform/engine/Clock.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::engine::test {

// Every callback appends "<name>.<Callback>" to one shared journal; tests can hook a callback.
class Recorder : public ScriptBehaviour {
    TARVIX_OBJECT(Recorder)

public:
    static std::vector<std::string>& Journal();

    std::string label = "r";                             // prefix of the journal entries
    std::map<std::string, std::function<void()>> hooks;  // extra work per callback name

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    bool InvokeMethod(std::string_view name) override;

protected:
    void CopyFieldsTo(Component& copy) const override;

private:
    void Note(const std::string& callback);
};

// A routine scripted as a list of steps: MoveNext runs the next step and yields what it returns, and
// journals "<label>#<step>@<frame>" each time, also for the final step that ends the routine.
class ScriptedRoutine final : public core::IEnumerator {
public:
    using Step = std::function<core::Var()>;

    ScriptedRoutine(std::string label, std::vector<Step> steps);
    // A routine of `count` steps that each yield the same value.
    static core::Ref<ScriptedRoutine> Yielding(std::string label, int count, const core::Var& value);

    bool MoveNext() override;
    core::Var Current() const override { return m_current; }
    void Dispose() override { disposed = true; }

    bool disposed = false;  // Dispose was called

private:
    std::string m_label;  // journal prefix
    std::vector<Step> m_steps;
    size_t m_next = 0;  // index of the next step
    core::Var m_current;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Advances the clock, then runs one frame.
    void Step(double seconds = 0.1);
    // The journal entries recorded so far, then cleared.
    std::vector<std::string> TakeJournal();

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
};

// Component-wise closeness, for world values composed through several rotations.
::testing::AssertionResult Near(const core::Vector3& actual, const core::Vector3& expected,
                                float tolerance = 1e-4f);

// A new active object with a Recorder labelled `label` (awake and enabled).
core::Ref<Recorder> MakeRecorded(const std::string& name, const std::string& label);

}  // namespace tarvix::engine::test
