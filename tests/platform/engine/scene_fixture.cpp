/*
 * Records what the engine calls, and in what order, so that tests can compare whole frames as
 * lists of strings. Recorder callbacks and ScriptedRoutine steps append to one static journal,
 * which keeps their relative order. SceneTest registers the Recorder type, resets the engine onto
 * a manual clock and clears the journal around each test. A test then builds objects, moves time
 * with Step and reads the entries with TakeJournal, which also empties the list for the next
 * check.
 */
#include "scene_fixture.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine::test {

TARVIX_DEFINE_ENGINE_TYPE(Recorder, "Tests.Recorder", ScriptBehaviour)

std::vector<std::string>& Recorder::Journal() {
    // Built on first use and kept for the life of the process, so entries would leak from one test
    // into the next if SetUp and TearDown did not clear it.
    static std::vector<std::string> journal;
    return journal;
}

// The entry is written before the hook runs, so whatever the hook causes is journaled after it,
// and a hook that throws still leaves its entry behind. A hook must not remove or replace its own
// map entry while it is running.
void Recorder::Note(const std::string& callback) {
    Journal().push_back(label + "." + callback);
    auto hook = hooks.find(callback);
    if (hook != hooks.end()) hook->second();
}

// Returning false tells the caller that no such method exists; a repeating invoke with an unknown
// name is dropped because of it.
bool Recorder::InvokeMethod(std::string_view name) {
    if (name != "Tick" && name != "Once") return false;
    Note(std::string(name));
    return true;
}

// The copy has to be a Recorder, since the cast is unchecked. The added mark tells clone from
// original in the journal: "root" becomes "root'". Hooks are not copied here, so the original's
// captured test code is not passed on.
void Recorder::CopyFieldsTo(Component& copy) const {
    ScriptBehaviour::CopyFieldsTo(copy);
    static_cast<Recorder&>(copy).label = label + "'";
}

ScriptedRoutine::ScriptedRoutine(std::string label, std::vector<Step> steps)
    : m_label(std::move(label)), m_steps(std::move(steps)) {}

// The value is captured by copy, so the steps do not depend on the argument staying alive. A
// negative count would turn into a huge size, so it must be zero or more.
core::Ref<ScriptedRoutine> ScriptedRoutine::Yielding(std::string label, int count, const core::Var& value) {
    std::vector<Step> steps(static_cast<size_t>(count), [value] { return value; });
    return core::MakeRef<ScriptedRoutine>(std::move(label), std::move(steps));
}

// A routine "co" with one step, started in frame 2, journals "co#0@2" and returns true, then
// "co#1@3" and returns false. Calls after the end keep the same index and return false again.
bool ScriptedRoutine::MoveNext() {
    Recorder::Journal().push_back(m_label + "#" + std::to_string(m_next) + "@" +
                                  std::to_string(Time::FrameCount()));
    if (m_next >= m_steps.size()) {
        m_current = nullptr;
        return false;
    }
    // The index moves on before the step runs, so a step that throws is not repeated by the next
    // call.
    m_current = m_steps[m_next++]();
    return true;
}

// Recorder is registered so that it can be cloned and added by name. The journal is cleared last,
// which also drops anything noted during the reset.
void SceneTest::SetUp() {
    ComponentRegistry::Register<Recorder>();
    FrameLoop::Reset(clock);
    Recorder::Journal().clear();
}

void SceneTest::TearDown() {
    FrameLoop::Reset();
    Recorder::Journal().clear();
}

void SceneTest::Step(double seconds) {
    // Time moves first, so the frame that follows already sees the new time.
    clock->Advance(seconds);
    FrameLoop::Step();
}

std::vector<std::string> SceneTest::TakeJournal() {
    std::vector<std::string> journal;
    // Swapping hands over the entries and leaves the shared list empty in one step.
    journal.swap(Recorder::Journal());
    return journal;
}

::testing::AssertionResult Near(const core::Vector3& actual, const core::Vector3& expected, float tolerance) {
    // The largest difference on one axis decides, not the distance: (1, 0, 10) against (1, 0, 0)
    // has an error of 10.
    float error = std::max(
        {std::abs(actual.x - expected.x), std::abs(actual.y - expected.y), std::abs(actual.z - expected.z)});
    if (error <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

core::Ref<Recorder> MakeRecorded(const std::string& name, const std::string& label) {
    core::Ref<GameObject> object = core::MakeRef<GameObject>(name);
    object->SetActive(false);  // so that Awake sees the label
    core::Ref<Recorder> recorder = object->AddComponent<Recorder>();
    recorder->label = label;
    // Awake and OnEnable are journaled before this returns, so tests that do not want them call
    // TakeJournal afterwards.
    object->SetActive(true);
    return recorder;
}

}  // namespace tarvix::engine::test
