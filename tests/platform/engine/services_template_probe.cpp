/*
 * Gives two component types a member table and a factory, so that tests can set their fields by
 * name. Field turns a member pointer into a table entry with a getter and setter; Register adds
 * those entries to the table and then registers both types with ComponentRegistry.
 */
#include "services_template_probe.hpp"

#include "platform/core/Members.hpp"
#include "platform/engine/ComponentRegistry.hpp"

namespace tarvix::engine::test {

TARVIX_DEFINE_TYPE(TemplateProbe, "Tests.TemplateProbe", ScriptBehaviour)
TARVIX_DEFINE_TYPE(DerivedProbe, "Tests.DerivedProbe", TemplateProbe)

namespace {

template <class V>
core::MemberInfo Field(const char* name, V TemplateProbe::*field, bool isPublic = true) {
    // The casts are unchecked, so self must be a TemplateProbe or derive from it.
    return {
        .name = name,
        .kind = core::MemberKind::Field,
        .isPublic = isPublic,
        .type = &core::TypeOf<V>(),
        .get = [field](core::Object* self) { return core::Var(static_cast<TemplateProbe*>(self)->*field); },
        .set = [field](
                   core::Object* self,
                   const core::Var& value) { static_cast<TemplateProbe*>(self)->*field = value.Get<V>(); }};
}

}  // namespace

void TemplateProbe::Register() {
    // The static initialiser runs the lambda on the first call only, so repeated calls from test
    // set-up do not add the members twice.
    static const bool registered = [] {
        core::MemberTable& members = const_cast<core::Type&>(StaticType()).EditMembers();
        members.Add(Field("count", &TemplateProbe::count));
        members.Add(Field("speed", &TemplateProbe::speed));
        members.Add(Field("label", &TemplateProbe::label));
        members.Add(Field("flag", &TemplateProbe::flag));
        members.Add(Field("secret", &TemplateProbe::secret, false));
        // There is no setter, so a template that assigns this property must be rejected.
        members.Add({.name = "readOnly",
                     .kind = core::MemberKind::Property,
                     .type = &core::TypeOf<int32_t>(),
                     .get = [](core::Object*) { return core::Var(int32_t{1}); }});
        ComponentRegistry::Register<TemplateProbe>();
        ComponentRegistry::Register<DerivedProbe>();
        return true;
    }();
    (void)registered;
}

}  // namespace tarvix::engine::test
