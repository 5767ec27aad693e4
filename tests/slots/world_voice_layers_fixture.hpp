// The layers' fixture with the world presentation and the voice messages registered as well, a
// walkable strip and the level-global rows of a sample field.
#pragma once

#include "layers_fixture.hpp"
#include "platform/engine/Microphone.hpp"
#include "platform/engine/WalkableRegion.hpp"
#include "voice/VoiceLayer.hpp"
#include "world/WorldLayer.hpp"
#include "world/field_rows.hpp"

namespace tarvix::testing {

class WorldVoiceLayersFixture : public LayersFixture {
protected:
    void SetUp() override {
        world::Register();
        voice::Register();
        engine::Microphone::Reset();
        LayersFixture::SetUp();
        engine::WalkableRegion::Add({-50, -1000, 50, 1000});
        world::testing::setSampleFieldRows();
    }

    void TearDown() override {
        LayersFixture::TearDown();
        world::ResetForTests();
        voice::ResetForTests();
        engine::WalkableRegion::Clear();
        engine::Microphone::Reset();
    }
};

}  // namespace tarvix::testing
