/*
 * Turns a parsed template into live scene objects in two passes. Resolve looks up every component
 * type and member in the tree and converts the written values, touching no scene object; Build
 * then creates the hierarchy under an inactive root, fills it and activates it last. Bad names and
 * values therefore fail before anything exists, and a setter that fails during the second pass has
 * the partial hierarchy destroyed. The resolved tree points into the parsed one, which must
 * outlive it.
 */
#include "platform/engine/ObjectTemplate.hpp"

#include "platform/core/Convert.hpp"
#include "platform/core/Members.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "platform/engine/detail/RecordText.hpp"
#include "platform/engine/detail/TextFormat.hpp"

namespace tarvix::engine {
namespace {

using detail::TemplateObject;
using detail::TemplatePosition;

struct ResolvedField {
    const core::MemberInfo* member;  // the public writable field or property
    core::Var value;                 // converted to the member's type
    TemplatePosition position;
};

struct ResolvedComponent {
    const core::Type* type;
    std::vector<ResolvedField> fields;
    TemplatePosition position;
};

// A template object whose names are all checked and values converted, ready to build.
struct ResolvedObject {
    // Not owned: points into the template's parsed tree, from which Build and Fill still read
    // name, layer and active state.
    const TemplateObject* source;
    std::vector<ResolvedComponent> components;
    std::vector<ResolvedObject> children;
};

// Searches from the type itself up through its bases, so a member of the derived type wins over
// one of the same name in a base. Methods, statics, non-public members and those without a setter
// are skipped, and the search goes on past them.
const core::MemberInfo* FindWritableMember(const core::Type& type, std::string_view name) {
    for (const core::Type* level = &type; level; level = level->Base()) {
        const core::MemberTable* members = level->Members();
        if (!members) continue;
        for (const core::MemberInfo* member : members->Find(name)) {
            bool isValue =
                member->kind == core::MemberKind::Field || member->kind == core::MemberKind::Property;
            if (isValue && member->isPublic && !member->isStatic && member->set && member->type)
                return member;
        }
    }
    return nullptr;
}

class TemplateBuilder {
public:
    explicit TemplateBuilder(const std::string& fileName) : m_fileName(fileName) {}

    ResolvedObject Resolve(const TemplateObject& object) const {
        ResolvedObject resolved{&object, {}, {}};
        for (const detail::TemplateComponent& component : object.components) {
            resolved.components.push_back(Resolve(component));
        }
        // Recursion covers the whole tree, so a mistake in the deepest child is reported before
        // the root object is made.
        for (const TemplateObject& child : object.children) resolved.children.push_back(Resolve(child));
        return resolved;
    }

    core::Ref<GameObject> Build(const ResolvedObject& root, Transform* parent,
                                bool worldPositionStays) const {
        core::Ref<GameObject> object = core::MakeRef<GameObject>(root.source->name);
        object->SetActive(false);  // no callbacks before every field of the hierarchy is set
        try {
            // Filled before it goes under the parent, so a setter failure never leaves a half-set
            // hierarchy there.
            Fill(*object, root);
            if (parent) object->GetTransform()->SetParent(parent, worldPositionStays);
        } catch (...) {
            // Children are linked to their parent before they are filled, so destroying the root
            // takes the finished part of the tree with it.
            EngineObject::DestroyImmediate(object.get());
            throw;
        }
        object->SetActive(root.source->active);
        return object;
    }

private:
    [[noreturn]] void Fail(const TemplatePosition& position, std::string_view message) const {
        throw core::Exception(core::ExceptionKind::Argument,
                              detail::AtPosition(m_fileName, position.line, position.column, message));
    }

    ResolvedComponent Resolve(const detail::TemplateComponent& component) const {
        const core::Type* type = ComponentRegistry::FindType(component.typeName);
        if (!type)
            Fail(component.position, "no component type is registered as '" + component.typeName + "'");
        ResolvedComponent resolved{type, {}, component.position};
        for (const detail::TemplateField& field : component.fields) {
            const core::MemberInfo* member = FindWritableMember(*type, field.name);
            if (!member) {
                // Thrown outside the try below, so this message is not wrapped a second time as a
                // conversion failure.
                Fail(field.position, type->FullName() + " has no public writable field '" + field.name + "'");
            }
            try {
                // The record parser gets the first try at the text; the general conversion runs
                // only when it returns no value.
                std::optional<core::Var> record = detail::ParseRecordText(field.value, *member->type);
                core::Var value =
                    record ? *record : core::Convert::ChangeType(core::Var(field.value), *member->type);
                resolved.fields.push_back({member, std::move(value), field.position});
            } catch (const core::Exception& failure) {
                Fail(field.position, "the value '" + field.value + "' does not fit " +
                                         member->type->FullName() + " " + field.name + ": " +
                                         failure.Message());
            }
        }
        return resolved;
    }

    void Fill(GameObject& object, const ResolvedObject& resolved) const {
        object.SetLayer(resolved.source->layer);
        for (const ResolvedComponent& component : resolved.components) {
            core::Ref<Component> added = object.AddComponent(*component.type);
            for (const ResolvedField& field : component.fields) {
                // Setters run component code that may throw other kinds of exception, so
                // std::exception is caught here and reported with the field's place in the
                // template.
                try {
                    field.member->set(added.get(), field.value);
                } catch (const std::exception& failure) {
                    Fail(field.position, "setting " + field.member->name + " failed: " + failure.what());
                }
            }
        }
        for (const ResolvedObject& child : resolved.children) {
            core::Ref<GameObject> childObject = core::MakeRef<GameObject>(child.source->name);
            // Linked before any component is added: the child's components then arrive below the
            // inactive root, even when the child itself is set active on the next line. False
            // keeps the child's local placement relative to its parent.
            childObject->GetTransform()->SetParent(object.GetTransform(), false);
            childObject->SetActive(child.source->active);
            Fill(*childObject, child);
        }
    }

    // A reference, so the builder must not outlive the string; Create passes the template's own
    // member.
    const std::string& m_fileName;  // named in errors
};

}  // namespace

TARVIX_DEFINE_ENGINE_TYPE(ObjectTemplate, "Engine.ObjectTemplate", EngineObject)

ObjectTemplate::ObjectTemplate(detail::TemplateObject root, std::string fileName)
    : EngineObject(root.name), m_root(std::move(root)), m_fileName(std::move(fileName)) {}

core::Ref<ObjectTemplate> ObjectTemplate::Parse(std::string_view text, std::string fileName) {
    // Parsing comes first because it needs the file name, which the next line moves away.
    detail::TemplateObject root = detail::ParseTemplate(text, fileName);
    return core::Ref<ObjectTemplate>(new ObjectTemplate(std::move(root), std::move(fileName)));
}

core::Ref<GameObject> ObjectTemplate::Create(Transform* parent, bool worldPositionStays) const {
    TemplateBuilder builder(m_fileName);
    // Names are resolved on every call and not in Parse, so a component type has to be registered
    // only by the time an object is created.
    return builder.Build(builder.Resolve(m_root), parent, worldPositionStays);
}

core::Ref<EngineObject> ObjectTemplate::CloneObject(Transform* parent, bool worldPositionStays) const {
    return Create(parent, worldPositionStays);
}

}  // namespace tarvix::engine
