// The hostile-argument sweep over every class, member and global function that the layers add to the
// bridge's own, and over the voice-message manager's members, which scripts reach through the object
// view: called on the manager and with hostile selves.
#include "support/HostileSweep.hpp"
#include "world_voice_layers_fixture.hpp"

namespace tarvix::testing {
namespace {

// Two plain tables for the sweep: the manager's methods as the object view gives them (the sweep
// passes hostile selves), and each method and property write bound to the manager.
constexpr const char* kSpeechTables = R"(
local speech = LogicManager.SpeechManager
local methods = {'LaunchRecord', 'StopRecord', 'QueueVoicePlay', 'DequeueVoicePlay', 'GetVoiceState',
                 'Update', 'Dispose'}
local properties = {'ServerID', 'VoiceUploadURL', 'VoiceDownloadURL', 'VoiceRecognitionAPIId',
                    'VoiceRecognitionAPIKey', 'VoiceRecognitionAPISecretKey', 'VoiceRecognitonAPIId',
                    'VoiceRecognitonAPIKey', 'VoiceRecognitonAPI_secret_key', 'AudioSource'}
SpeechUnbound, SpeechBound = {}, {}
for _, name in ipairs(methods) do
    SpeechUnbound[name] = speech[name]
    SpeechBound[name] = function(...) return speech[name](speech, ...) end
end
for _, name in ipairs(properties) do
    SpeechBound['set ' .. name] = function(value) speech[name] = value end
end
SWEEP_PLAIN_TABLES = {'GlobalExport', 'SpeechUnbound', 'SpeechBound'}
)";

using LayerSweep = WorldVoiceLayersFixture;

TEST_F(LayerSweep, EveryMemberOfTheLayersSurvivesHostileArguments) {
    ASSERT_TRUE(script(kSpeechTables));
    expectCleanSweep(run(kHostileSweep));
    frames(2);
}

}  // namespace
}  // namespace tarvix::testing
