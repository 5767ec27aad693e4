// ObjectTemplate: a scene-object hierarchy described in template text, instantiated on demand.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/EngineObject.hpp"
#include "platform/engine/detail/TemplateParser.hpp"

namespace tarvix::engine {

class GameObject;
class Transform;

// The text format is in docs/formats.md. Components are made through the ComponentRegistry by full or
// short type name; fields are set through the public writable fields and properties of the
// component type's member table (its own and its bases'), converting the written text to the
// member's type. Instantiate it with EngineObject::Instantiate or Create. Main thread only.
class ObjectTemplate final : public EngineObject {
    TARVIX_OBJECT(ObjectTemplate)

public:
    // Fails with a Format exception "{fileName}:{line}:{column}: {message}" when the text does not parse.
    static core::Ref<ObjectTemplate> Parse(std::string_view text, std::string fileName);

    // Builds the hierarchy: active objects get Awake and OnEnable once every field is set. The root
    // joins the active scene, or goes under `parent`. Fails with an Argument exception naming the
    // file, line and column for an unknown component type or field and for a value that does not
    // convert; nothing is then left behind.
    core::Ref<GameObject> Create(Transform* parent = nullptr, bool worldPositionStays = false) const;

    const std::string& FileName() const { return m_fileName; }

private:
    ObjectTemplate(detail::TemplateObject root, std::string fileName);

    core::Ref<EngineObject> CloneObject(Transform* parent, bool worldPositionStays) const override;

    detail::TemplateObject m_root;  // the parsed hierarchy
    std::string m_fileName;         // named in errors
};

}  // namespace tarvix::engine
