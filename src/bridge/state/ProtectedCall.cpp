#include "bridge/state/ProtectedCall.hpp"

#include <exception>
#include <string>

#include "bridge/state/LuaDLL.hpp"
#include "platform/core/Exception.hpp"

namespace tarvix::bridge {

namespace {

struct Work {
    const std::function<void()>* body;  // the native work
    std::exception_ptr failure;         // what it threw, carried past the protected call
};

// Catches only C++ failures: the VM's own errors unwind on to lua_cpcall.
int runWork(lua_State* L) {
    auto* work = static_cast<Work*>(lua_touserdata(L, 1));
    lua_pop(L, 1);
    try {
        (*work->body)();
    } catch (const std::exception&) {
        work->failure = std::current_exception();
    }
    return 0;
}

}  // namespace

void runProtected(lua_State* L, const std::function<void()>& body) {
    Work work{&body, nullptr};
    if (lua_cpcall(L, &runWork, &work) != 0) {
        std::string message = LuaDLL::lua_totext(L, -1);
        lua_pop(L, 1);
        throw core::Exception("LuaException", message);
    }
    if (work.failure) std::rethrow_exception(work.failure);
}

}  // namespace tarvix::bridge
