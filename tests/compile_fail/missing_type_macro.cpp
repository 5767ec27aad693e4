// Must not compile: a bound class without its own type declaration.
#include "bridge/binding/Bind.hpp"

namespace {

class Untyped final : public tarvix::core::Object {};

}  // namespace

void regUntyped(lua_State* L) { tarvix::bridge::ClassBinder<Untyped>(L, "Untyped").end(); }
