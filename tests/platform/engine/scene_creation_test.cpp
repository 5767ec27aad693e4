// Objects made inside each lifecycle callback: the exact calls of the two frames that follow.
#include <gmock/gmock.h>

#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

// One parameter set: the callback name doubles as the key into the hooks of the host and as the
// name of the test case.
struct CreationSite {
    const char* callback;               // where the new object is made
    std::vector<std::string> expected;  // the journal of the two frames after the host exists
};

class CreationSiteTest : public SceneTest, public ::testing::WithParamInterface<CreationSite> {};

// The host is prepared while inactive, then activated, and two frames are run. The journal is not
// cleared in between, so the expected lists begin with the Awake and OnEnable of the host.
TEST_P(CreationSiteTest, TheNewObjectJoinsTheFrameAtTheRightPhase) {
    const CreationSite& site = GetParam();
    core::Ref<GameObject> object = core::MakeRef<GameObject>("host");
    object->SetActive(false);  // the hooks are in place before Awake
    core::Ref<Recorder> host = object->AddComponent<Recorder>();
    host->label = "h";
    bool made = false;
    host->hooks[site.callback] = [&] {
        // Update and LateUpdate run in both frames, so without this guard a second object would be
        // made in the second frame.
        if (made) return;
        made = true;
        // The host notes its own callback before it runs the hook, and this call activates the new
        // object before it returns. That is why n.Awake and n.OnEnable directly follow the entry
        // of the host.
        MakeRecorded("new", "n");
    };
    object->SetActive(true);
    // Nothing else in the test disables the host. Doing it before the first frame means the host
    // gets no Start or Update, and the new object is already there when that frame begins.
    if (std::string(site.callback) == "OnDisable") host->SetEnabled(false);
    Step();
    Step();
    EXPECT_EQ(TakeJournal(), site.expected);
}

// An object made before the frame begins, from Awake or OnDisable, gets its Start in the first
// frame. One made from Start or later waits: its n.Start comes in the second frame, ahead of
// h.Update. The last argument names each case after its callback.
INSTANTIATE_TEST_SUITE_P(
    Callbacks, CreationSiteTest,
    ::testing::Values(
        CreationSite{
            "Awake",
            {"h.Awake", "n.Awake", "n.OnEnable", "h.OnEnable", "h.Start", "n.Start", "h.Update", "n.Update",
             "h.LateUpdate", "n.LateUpdate", "h.Update", "n.Update", "h.LateUpdate", "n.LateUpdate"}},
        CreationSite{"Start",
                     {"h.Awake", "h.OnEnable", "h.Start", "n.Awake", "n.OnEnable", "h.Update", "h.LateUpdate",
                      "n.Start", "h.Update", "n.Update", "h.LateUpdate", "n.LateUpdate"}},
        CreationSite{"Update",
                     {"h.Awake", "h.OnEnable", "h.Start", "h.Update", "n.Awake", "n.OnEnable", "h.LateUpdate",
                      "n.Start", "h.Update", "n.Update", "h.LateUpdate", "n.LateUpdate"}},
        CreationSite{"LateUpdate",
                     {"h.Awake", "h.OnEnable", "h.Start", "h.Update", "h.LateUpdate", "n.Awake", "n.OnEnable",
                      "n.Start", "h.Update", "n.Update", "h.LateUpdate", "n.LateUpdate"}},
        CreationSite{"OnDisable",
                     {"h.Awake", "h.OnEnable", "h.OnDisable", "n.Awake", "n.OnEnable", "n.Start", "n.Update",
                      "n.LateUpdate", "n.Update", "n.LateUpdate"}}),
    [](const auto& info) { return std::string(info.param.callback); });

}  // namespace
}  // namespace tarvix::engine::test
