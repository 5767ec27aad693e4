// The real script host with the UI layer registered, stepped by frames of 1/64 s.
#pragma once

#include "script_api/helpers_fixture.hpp"
#include "ui/UiLayer.hpp"

namespace tarvix::ui::testing {

class TweenUtilFixture : public script_api::testing::HelperFixture {
protected:
    void SetUp() override {
        Register();
        HelperFixture::SetUp();
    }
    void TearDown() override {
        HelperFixture::TearDown();
        ResetForTests();
    }
};

}  // namespace tarvix::ui::testing
