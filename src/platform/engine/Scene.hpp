// Scene: a named set of root scene objects.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.hpp"
#include "platform/core/Type.hpp"

namespace tarvix::engine {

class GameObject;
class Transform;

// Scenes are made and owned by the SceneManager; a loaded scene lives until the next single load or
// its unload, the persistent scene ("DontDestroyOnLoad") for the whole run.
class Scene final : public core::Object {
    TARVIX_OBJECT(Scene)

public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    // False once the scene was unloaded (by the next single load or an unload).
    bool IsLoaded() const { return m_loaded; }
    // A loaded scene; the invalid scene that a failed look-up by name gives is not.
    bool IsValid() const { return m_loaded; }
    int32_t RootCount() const { return static_cast<int32_t>(m_roots.size()); }
    // The live root objects, in sibling order.
    std::vector<core::Ref<GameObject>> GetRootGameObjects() const;

    std::string ToString() const override { return m_name; }

    // Called by the scene manager when the scene goes (its objects are destroyed by then).
    void MarkUnloaded() { m_loaded = false; }

private:
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

    std::string m_name;               // name the scene was registered under
    bool m_loaded = true;             // cleared when unloaded
    std::vector<Transform*> m_roots;  // transforms of the root objects, in sibling order
};

}  // namespace tarvix::engine
