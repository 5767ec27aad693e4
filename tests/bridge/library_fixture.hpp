// A real script state whose bridge libraries include the reflection fallback, the script-thread
// library and the `Tarvix` table, with the counter classes registered beside the type fixtures.
#pragma once

#include "bridge/marshal/Helper.hpp"
#include "bridge/threads/LuaCoroutine.hpp"
#include "bridge/binding/TarvixVarObject.hpp"
#include "fixtures/Counters.hpp"
#include "types_fixture.hpp"

namespace tarvix::bridge::testing {

// Installs the three openers in the state's seams for the fixture's lifetime.
class BridgeLibrarySeams {
public:
    BridgeLibrarySeams() : m_saved(TarvixState::hooks()) {
        TarvixStateHooks& hooks = TarvixState::hooks();
        hooks.openReflection = &TarvixVarObject::init;
        hooks.openThreads = &LuaCoroutine::open;
        hooks.openBridgeLibrary = &Helper::reg;
    }
    ~BridgeLibrarySeams() { TarvixState::hooks() = m_saved; }
    BridgeLibrarySeams(const BridgeLibrarySeams&) = delete;
    BridgeLibrarySeams& operator=(const BridgeLibrarySeams&) = delete;

private:
    TarvixStateHooks m_saved;
};

class LibraryFixture : public TypesFixture {
protected:
    void SetUp() override {
        TypesFixture::SetUp();
        regCounter(L);
        regLoudCounter(L);
    }

    BridgeLibrarySeams seams;  // made before SetUp opens the libraries
};

}  // namespace tarvix::bridge::testing
