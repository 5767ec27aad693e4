/*
 * Keeps a list of named clip states and the index of the one that plays. Both Play overloads turn
 * a name into an index and hand it to Begin, Update then advances that state's time each frame,
 * and Stop clears the index. Because the index points into the list, whatever removes a state must
 * keep the two in step. Name lookups are linear and give -1 or null for a missing name, which the
 * callers turn into defaults or no effect.
 */
#include "platform/engine/Animation.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/detail/EngineType.hpp"

namespace tarvix::engine {

TARVIX_DEFINE_ENGINE_TYPE(Animation, "Engine.Animation", ScriptBehaviour)

namespace {
// Registers the component type during static initialization, before any scene code can ask for it
// by name.
[[maybe_unused]] const bool g_registered = (ComponentRegistry::Register<Animation>(), true);
const std::string kNoName;
}  // namespace

int32_t Animation::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].name == name) return static_cast<int32_t>(i);
    return -1;
}

void Animation::AddClip(core::Ref<AnimationClip> clip, std::string name) {
    // Removing first keeps names unique. A replaced clip stops if it was playing and moves to the
    // end of the list; a null clip leaves just the removal.
    RemoveClip(name);
    if (clip) m_states.push_back({std::move(name), std::move(clip)});
}

void Animation::RemoveClip(std::string_view name) {
    const int32_t index = IndexOf(name);
    if (index < 0) return;
    if (m_playing == index) Stop();
    // States behind the removed one move down by one, so the index follows: with state 2 playing,
    // removing state 0 makes it 1. After Stop the index is -1 and this does nothing.
    if (m_playing > index) --m_playing;
    m_states.erase(m_states.begin() + index);
}

AnimationClip* Animation::GetClip(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? state->clip.get() : nullptr;
}

// Takes the -1 of a failed lookup as well as a valid index. On failure the clip that was playing
// goes on; on success the earlier clip's state keeps the time it had reached.
bool Animation::Begin(int32_t index) {
    if (index < 0 || !EngineObject::IsAlive(m_states[index].clip.get())) return false;
    m_playing = index;
    m_states[index].time = 0;
    return true;
}

bool Animation::Play() {
    if (!EngineObject::IsAlive(m_clip.get())) return false;
    // The lookup goes by name alone, so a state already added under the default clip's name is
    // played even when it holds another clip.
    if (IndexOf(m_clip->Name()) < 0) AddClip(m_clip, m_clip->Name());
    return Begin(IndexOf(m_clip->Name()));
}

bool Animation::Play(std::string_view name) { return Begin(IndexOf(name)); }

void Animation::Stop() {
    if (m_playing >= 0) m_states[m_playing].time = 0;
    m_playing = -1;
}

bool Animation::IsPlaying(std::string_view name) const {
    return m_playing >= 0 && m_states[m_playing].name == name;
}

float Animation::Time() const { return m_playing >= 0 ? m_states[m_playing].time : 0.0f; }

void Animation::SetTime(float seconds) {
    if (m_playing >= 0) m_states[m_playing].time = seconds;
}

const std::string& Animation::PlayingName() const {
    return m_playing >= 0 ? m_states[m_playing].name : kNoName;
}

Animation::ClipState* Animation::Find(std::string_view name) {
    const int32_t index = IndexOf(name);
    return index < 0 ? nullptr : &m_states[index];
}

const Animation::ClipState* Animation::Find(std::string_view name) const {
    // Casting away const is harmless because the other overload only looks up and changes nothing;
    // the result is const again.
    return const_cast<Animation*>(this)->Find(name);
}

float Animation::StateTime(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? state->time : 0.0f;
}

void Animation::SetStateTime(std::string_view name, float seconds) {
    if (ClipState* state = Find(name)) state->time = seconds;
}

float Animation::StateSpeed(std::string_view name) const {
    const ClipState* state = Find(name);
    return state ? state->speed : 1.0f;
}

void Animation::SetStateSpeed(std::string_view name, float speed) {
    if (ClipState* state = Find(name)) state->speed = speed;
}

void Animation::Update() {
    if (m_playing < 0) return;
    ClipState& state = m_states[m_playing];
    // The clip can be destroyed while it plays, so it is checked before its length is read.
    if (!EngineObject::IsAlive(state.clip.get())) return Stop();
    state.time += Time::DeltaTime() * state.speed;
    // Stop also rewinds, so a finished clip reads time 0 and not its length. At speed 2, a clip of
    // 1 second ends after half a second of scaled time.
    if (state.time >= state.clip->Length()) Stop();
}

}  // namespace tarvix::engine
