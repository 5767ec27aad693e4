// Messages from the Java side reach their named object on the main thread.

#include <gtest/gtest.h>

#include <thread>

#include "platform/core/Var.hpp"
#include "platform/device/JavaMessages.hpp"
#include "platform/engine/EngineLog.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/ScriptBehaviour.hpp"

namespace tarvix::device {
namespace {

// Sends messages by object name, as the Java side would, and checks when and on which thread they
// reach the object's behaviour. MessageProbe writes down what it receives; the fixture puts one on
// a fresh object. A message sent on the main thread is delivered inside the call, one from another
// thread at the next FrameLoop::Step().
class MessageProbe final : public engine::ScriptBehaviour {
    TARVIX_OBJECT(MessageProbe)

public:
    bool ReceiveMessage(std::string_view method, const core::Var& argument) override {
        // A missing argument is written as "null" and an empty string as nothing, so
        // "OnInitSuc(null)" and "OnPaySuc()" stay distinct.
        received.push_back(std::string(method) + "(" + (argument.Is<std::string>() ? argument.Text() : "null") + ")");
        // Once false it stays false, so a single delivery on the wrong thread is enough to fail
        // the check.
        onMainThread = onMainThread && engine::EngineLog::IsMainThread();
        return true;
    }
    std::vector<std::string> received;
    bool onMainThread = true;
};

}  // namespace

TARVIX_DEFINE_TYPE(MessageProbe, "Tests.MessageProbe", engine::ScriptBehaviour)

namespace {

class JavaMessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FrameLoop::Reset();
        object = core::MakeRef<engine::GameObject>("(sdk_receiver)");
        probe = object->AddComponent<MessageProbe>();
    }
    void TearDown() override {
        // Receivers are registered through static functions and would outlive the fixture, so the
        // name is removed before the next test makes another object with it.
        JavaMessages::UnregisterReceiver("(sdk_receiver)");
        engine::FrameLoop::Reset();
    }
    core::Ref<engine::GameObject> object;
    core::Ref<MessageProbe> probe;
};

TEST_F(JavaMessagesTest, MainThreadMessagesArriveAtOnce) {
    JavaMessages::Send("(sdk_receiver)", "OnLoginSuc", "{\"userId\":\"7\"}");
    JavaMessages::SendWithoutArgument("(sdk_receiver)", "OnInitSuc");
    EXPECT_EQ(probe->received,
              (std::vector<std::string>{"OnLoginSuc({\"userId\":\"7\"})", "OnInitSuc(null)"}));
}

TEST_F(JavaMessagesTest, OtherThreadsMessagesArriveInTheNextFrameInOrder) {
    JavaMessages::RegisterReceiver(*object);
    std::thread sdk([] {
        JavaMessages::SendWithoutArgument("(sdk_receiver)", "OnInitSuc");
        JavaMessages::Send("(sdk_receiver)", "OnPaySuc", "");
        JavaMessages::Send("(nobody)", "OnPaySuc", "");
    });
    // After the join all three messages have been sent, so an empty list proves they are waiting
    // and not merely late. The one to "(nobody)" must not disturb the others.
    sdk.join();
    EXPECT_TRUE(probe->received.empty());
    engine::FrameLoop::Step();
    EXPECT_EQ(probe->received, (std::vector<std::string>{"OnInitSuc(null)", "OnPaySuc()"}));
    EXPECT_TRUE(probe->onMainThread);
}

}  // namespace
}  // namespace tarvix::device
