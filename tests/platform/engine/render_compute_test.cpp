// Compute shaders and buffers of the recording renderer, and vector arrays in the global store.
#include <gmock/gmock.h>

#include "platform/core/Exception.hpp"
#include "platform/engine/RenderCalls.hpp"
#include "platform/engine/Resources.hpp"
#include "platform/engine/ShaderGlobals.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/assets/ComputeShader.hpp"
#include "platform/engine/assets/RenderTexture.hpp"
#include "services_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ComputeTest = ServicesTest;

// Collects the texts of the current frame's calls in recorded order; a Step between a dispatch and
// this read would leave that dispatch out.
std::vector<std::string> Calls() {
    std::vector<std::string> texts;
    for (const RenderCall& call : RenderCalls::FrameCalls(Time::FrameCount())) texts.push_back(call.text);
    return texts;
}

TEST_F(ComputeTest, ADispatchLogsItsGroupsTheIntegersAndTheKernelsOwnBindings) {
    Step();
    // Clears the recorded calls after the step, so the list below holds nothing but this test's
    // dispatches.
    RenderCalls::ResetForTests();
    // Each line that is not blank names a kernel, stripped of spaces and the carriage return. The
    // empty line takes up no number, so "first" is 0 and "second" is 1.
    auto shader = ComputeShader::Parse("Reduce", " first\r\n\nsecond \n");
    ASSERT_EQ(shader->FindKernel("second"), 1);
    auto buffer = core::MakeRef<ComputeBuffer>(4, 16, "work");
    auto target = core::MakeRef<RenderTexture>(8, 8);
    target->SetName("faces");
    // Integers belong to the whole shader and appear in both dispatches, whereas buffers and
    // textures are bound to one kernel number and appear in that kernel's entry alone.
    shader->SetInt("size", 8);
    shader->SetInt("coeff", 2);
    shader->SetBuffer(0, "out", buffer);
    shader->SetTexture(0, "input", target);
    shader->SetBuffer(1, "in", buffer);
    shader->Dispatch(0, 2, 3, 1);
    shader->Dispatch(1, 1, 1, 1);
    // Within an entry, integers come before bindings, and each group is listed by name and not by
    // the order of the calls: coeff was set after size, and input after out.
    EXPECT_THAT(Calls(),
                ::testing::ElementsAre("Dispatch Reduce first 2x3x1 coeff=2 size=8 input=faces out=work",
                                       "Dispatch Reduce second 1x1x1 coeff=2 size=8 in=work"));
    EXPECT_EQ(buffer->GetData(), std::vector<core::Vector4>(4));  // nothing ran
}

TEST_F(ComputeTest, UnknownKernelsAndMisfitBuffersAreRefused) {
    LogRecorder log;
    auto shader = ComputeShader::Parse("Reduce", "only\n");
    EXPECT_EQ(shader->FindKernel("other"), -1);
    // The source has one kernel, number 0. Dispatching number 3 logs an error and records no call,
    // and does not throw.
    shader->Dispatch(3, 1, 1, 1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_THAT(log.Texts(LogType::Error),
                ::testing::ElementsAre("compute shader Reduce has no kernel other",
                                       "compute shader Reduce has no kernel number 3"));
    auto buffer = core::MakeRef<ComputeBuffer>(2, 16);
    // The buffer has room for 2 elements of 16 bytes, one Vector4 each, so 3 vectors do not fit.
    // Unlike an unknown kernel, a size mismatch throws.
    EXPECT_THROW(buffer->SetData(std::vector<core::Vector4>(3)), core::Exception);
    EXPECT_THROW(ComputeBuffer(0, 16), core::Exception);
    buffer->SetData({{1, 2, 3, 4}, {5, 6, 7, 8}});
    EXPECT_EQ(buffer->GetData()[1], core::Vector4(5, 6, 7, 8));
    buffer->Release();
    EXPECT_FALSE(buffer->IsValid());
}

TEST_F(ComputeTest, AComputeResourceListsItsKernels) {
    // The load path leaves out both the folder up to Resources and the extension, so this file is
    // loaded as "Shaders/Blur" and takes its last part as its name. A path with no file gives an
    // empty reference.
    folder.Write("app/Resources/Shaders/Blur.compute", "Horizontal\nVertical\n");
    auto shader = Resources::Load<ComputeShader>("Shaders/Blur");
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->Name(), "Blur");
    EXPECT_TRUE(shader->HasKernel("Vertical"));
    EXPECT_FALSE(Resources::Load<ComputeShader>("Shaders/None"));
}

TEST_F(ComputeTest, VectorArraysAreStoredAndLoggedWhole) {
    Step();
    ShaderGlobals::SetVectorArray("ShadowLightAttr", {{0, 0, 0, 0}, {2.5f, 2.8f, 3.5f, 3}});
    EXPECT_EQ(ShaderGlobals::GetVectorArray("ShadowLightAttr").size(), 2u);
    EXPECT_EQ(ShaderGlobals::FrameWrites(Time::FrameCount()).back().value,
              "vectors [(0, 0, 0, 0), (2.5, 2.8, 3.5, 3)]");
    // A name holds one value of one kind. Writing a float under it replaces the array, and reading
    // the array then gives an empty one.
    ShaderGlobals::SetFloat("ShadowLightAttr", 1);
    EXPECT_TRUE(ShaderGlobals::GetVectorArray("ShadowLightAttr").empty());
}

}  // namespace
}  // namespace tarvix::engine::test
