// PlainCall: the text of a failure for a script error.
#include "script_api/globals/PlainCall.hpp"

#include "platform/core/Exception.hpp"

namespace tarvix::script_api::detail {

void pushFailure(lua_State* L, const std::exception& failure) {
    if (const auto* known = dynamic_cast<const core::Exception*>(&failure))
        lua_pushlstring(L, known->FullText().data(), known->FullText().size());
    else
        lua_pushstring(L, failure.what());
}

}  // namespace tarvix::script_api::detail
