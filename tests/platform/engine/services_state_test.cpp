// Device and engine state that tests set and scripts read, render texture pool, ping, and the legacy
// animation and audio source components.
#include <gmock/gmock.h>

#include "platform/engine/Animation.hpp"
#include "platform/engine/Application.hpp"
#include "platform/engine/AudioSource.hpp"
#include "platform/engine/Caching.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Ping.hpp"
#include "platform/engine/Screen.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using StateTest = ServicesTest;

TEST_F(StateTest, PingAnswersLoopbackAddressesOnly) {
    struct Case {
        const char* address;
        bool done;
    };
    for (Case c : {Case{"127.0.0.1", true}, Case{"127.5.5.5", true}, Case{"localhost", true},
                   Case{"::1", true}, Case{"10.0.0.1", false}, Case{"", false}}) {
        auto ping = core::MakeRef<Ping>(c.address);
        // The answer is read after one frame step. Loopback addresses are then done with a time of
        // 0, and others remain not done with -1.
        Step();
        EXPECT_EQ(ping->IsDone(), c.done) << c.address;
        EXPECT_EQ(ping->Time(), c.done ? 0 : -1) << c.address;
    }
}

TEST_F(StateTest, TemporaryRenderTexturesComeBackFromThePool) {
    auto first = RenderTexture::GetTemporary(256, 128, 16);
    RenderTexture::ReleaseTemporary(first.get());
    RenderTexture::ReleaseTemporary(first.get());  // twice: pooled once
    EXPECT_EQ(RenderTexture::PooledCount(), 1);
    // The pooled texture has depth 16, so this request must not take it. It stays in the pool for
    // the matching request on the next line.
    EXPECT_NE(RenderTexture::GetTemporary(256, 128, 0), first);  // other depth: a new one
    EXPECT_EQ(RenderTexture::GetTemporary(256, 128, 16), first);
    auto owned = core::MakeRef<RenderTexture>(4, 4);
    RenderTexture::ReleaseTemporary(owned.get());  // not a temporary: ignored
    // Zero shows two things: the matching request took the first texture out of the pool, and
    // releasing a texture that did not come from GetTemporary put nothing in.
    EXPECT_EQ(RenderTexture::PooledCount(), 0);
    // A width of zero is refused with an exception instead of giving an empty texture.
    EXPECT_THROW(RenderTexture::GetTemporary(0, 4), core::Exception);
}

TEST_F(StateTest, LegacyAnimationPlaysNamedClipsForTheirLength) {
    auto object = core::MakeRef<GameObject>("actor");
    auto animation = object->AddComponent<Animation>();
    animation->AddClip(core::MakeRef<AnimationClip>("idle", 1.0f), "idle");
    animation->AddClip(core::MakeRef<AnimationClip>("attack", 0.25f), "attack");
    EXPECT_EQ(animation->GetClipCount(), 2);
    // An unknown name is reported by the return value and does not throw.
    EXPECT_FALSE(animation->Play("missing"));
    EXPECT_TRUE(animation->Play("attack"));
    Step(0.1);
    EXPECT_TRUE(animation->IsPlaying("attack"));
    EXPECT_NEAR(animation->Time(), 0.1f, 1e-6);
    Step(0.1);
    // The third step brings the total to 0.3 s, past the clip's 0.25 s, so playback has ended
    // without a call to Stop.
    Step(0.1);
    EXPECT_FALSE(animation->IsPlaying());
    animation->Play("idle");
    animation->Stop();
    EXPECT_EQ(animation->PlayingName(), "");
}

TEST_F(StateTest, AudioSourcesPlayStopAndLoop) {
    auto object = core::MakeRef<GameObject>("speaker");
    auto source = object->AddComponent<AudioSource>();
    source->Play();
    EXPECT_FALSE(source->IsPlaying());                                  // no clip
    // 8000 samples at 16000 per second last 0.5 s. Two steps of 0.3 s therefore run past the end,
    // while one does not.
    source->SetClip(core::MakeRef<AudioClip>("beep", 8000, 1, 16000));  // 0.5 s
    source->Play();
    Step(0.3);
    EXPECT_TRUE(source->IsPlaying());
    Step(0.3);
    EXPECT_FALSE(source->IsPlaying());
    source->SetLoop(true);
    source->Play();
    Step(0.3);
    Step(0.3);
    EXPECT_TRUE(source->IsPlaying());
    // With looping on, the 0.6 s played wrap round the 0.5 s clip and leave the position at 0.1 s.
    EXPECT_NEAR(source->Time(), 0.1f, 1e-4);
    // Volumes above 1 are clamped, so 3 reads back as 1.
    source->SetVolume(3);
    EXPECT_EQ(source->Volume(), 1.0f);
}

TEST_F(StateTest, AudioSourcesPlayOnEachEnableUnlessToldNot) {
    auto clip = core::MakeRef<AudioClip>("beep", 8000, 1, 16000);
    for (bool playOnAwake : {true, false}) {
        auto object = core::MakeRef<GameObject>("speaker");
        // The object is inactive while the source is set up, so the first enable comes only after
        // the flag and the clip are in place. On an active object the source would be enabled on
        // being added, before either was set.
        object->SetActive(false);
        auto source = object->AddComponent<AudioSource>();
        EXPECT_TRUE(source->PlayOnAwake()) << "on at creation";
        source->SetPlayOnAwake(playOnAwake);
        source->SetClip(clip);
        object->SetActive(true);
        EXPECT_EQ(source->IsPlaying(), playOnAwake);
        // Stopping first makes the check below meaningful: if the source plays again, the new
        // enable started it.
        source->Stop();
        source->SetEnabled(false);
        source->SetEnabled(true);
        EXPECT_EQ(source->IsPlaying(), playOnAwake) << "again at the next enable";
    }
}

// These settings are static and outlast the test, so each one is set to a definite value again
// before the end, for the sake of tests that run later in the same process.
TEST_F(StateTest, DeviceStateIsWhatTheDriverSet) {
    Application::SetInternetReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    int lowMemory = 0;
    Application::LowMemoryEvent().AddListener([&] { ++lowMemory; });
    Application::NotifyLowMemory();
    EXPECT_EQ(lowMemory, 1);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep);
    Screen::SetSleepTimeout(Screen::kSystemSetting);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::kSystemSetting);
    Screen::SetSleepTimeout(Screen::kNeverSleep);
    EXPECT_TRUE(Caching::CompressionEnabled());
    Caching::SetCompressionEnabled(false);
    EXPECT_FALSE(Caching::CompressionEnabled());
    Caching::SetCompressionEnabled(true);
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The listener holds a reference to the local counter, so it must be removed before the test
    // returns; a later low-memory notice would otherwise write to a dead variable.
    Application::LowMemoryEvent().RemoveAllListeners();
}

}  // namespace
}  // namespace tarvix::engine::test
