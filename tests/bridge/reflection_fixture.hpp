// A state in which the counter classes have no registered tables, so their objects reach scripts
// through the reflection fallback; their member tables come from a registration in another state.
#pragma once

#include "library_fixture.hpp"

namespace tarvix::bridge::testing {

class ReflectionFixture : public TypesFixture {
protected:
    void SetUp() override {
        TypesFixture::SetUp();
        fillMemberTables();
        counter = core::MakeRef<Counter>(3);
        loud = core::MakeRef<LoudCounter>(1);
        setGlobal("c", counter.get());
        setGlobal("loud", loud.get());
    }

    // Registers the counters once in a state of their own, which fills their member tables.
    static void fillMemberTables() {
        auto other = core::MakeRef<TarvixState>();
        TypeTables::init(other->L());
        regCounter(other->L());
        regLoudCounter(other->L());
    }

    BridgeLibrarySeams seams;  // made before SetUp opens the libraries
    core::Ref<Counter> counter;
    core::Ref<LoudCounter> loud;
};

}  // namespace tarvix::bridge::testing
