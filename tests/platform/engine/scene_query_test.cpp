// Component queries through the hierarchy, instance ids and SendMessage.
#include <gmock/gmock.h>

#include <set>
#include <thread>

#include "platform/engine/EngineLog.hpp"
#include "platform/engine/Transform.hpp"
#include "platform/engine/detail/EngineType.hpp"
#include "scene_fixture.hpp"

namespace tarvix::engine::test {
namespace {

using ::testing::ElementsAre;

// Takes "Hit" messages and journals their argument.
class Receiver final : public ScriptBehaviour {
    TARVIX_OBJECT(Receiver)

public:
    // Returning false for other methods lets the sender find out that nobody took the message. A
    // null argument is journaled as an empty string, so the entry ends in "()".
    bool ReceiveMessage(std::string_view method, const core::Var& argument) override {
        if (method != "Hit") return false;
        Recorder::Journal().push_back(Name() + ".Hit(" + (argument.IsNull() ? "" : argument.Text()) + ")");
        return true;
    }
};

}  // namespace

TARVIX_DEFINE_ENGINE_TYPE(Receiver, "Tests.Receiver", ScriptBehaviour)

namespace {

class QueryTest : public SceneTest {
protected:
    // root (r) > middle (inactive, m) > leaf (l)
    void SetUp() override {
        SceneTest::SetUp();
        root = MakeRecorded("root", "r");
        middle = MakeRecorded("middle", "m");
        leaf = MakeRecorded("leaf", "l");
        middle->GetTransform()->SetParent(root->GetTransform());
        leaf->GetTransform()->SetParent(middle->GetTransform());
        // Deactivated after the parenting: leaf becomes inactive through its parent although its
        // own flag is untouched. That is why the queries below skip it unless inactive objects are
        // asked for.
        middle->GetGameObject()->SetActive(false);
        TakeJournal();
    }

    static std::vector<std::string> Labels(const std::vector<core::Ref<Component>>& found) {
        std::vector<std::string> labels;
        // The cast is unchecked, so this helper may only be given results of a query for the
        // Recorder type.
        for (const auto& component : found) labels.push_back(static_cast<Recorder&>(*component).label);
        return labels;
    }

    core::Ref<Recorder> root, middle, leaf;
};

TEST_F(QueryTest, ChildrenAndParentSkipInactiveObjectsUnlessAsked) {
    const core::Type& type = Recorder::StaticType();
    GameObject& top = *root->GetGameObject();
    GameObject& bottom = *leaf->GetGameObject();
    EXPECT_THAT(Labels(top.GetComponentsInChildren(type)), ElementsAre("r"));
    EXPECT_THAT(Labels(top.GetComponentsInChildren(type, true)), ElementsAre("r", "m", "l"));
    // The search starts at the queried object and goes up. Leaf and middle are both inactive here,
    // which leaves only root; with the flag set, the order is nearest first: l, m, r.
    EXPECT_THAT(Labels(bottom.GetComponentsInParent(type)), ElementsAre("r"));
    EXPECT_THAT(Labels(bottom.GetComponentsInParent(type, true)), ElementsAre("l", "m", "r"));
    EXPECT_EQ(bottom.GetComponentInParent(type), root.get());
    EXPECT_EQ(bottom.GetComponentInParent(type, true), leaf.get());
    EXPECT_EQ(middle->GetComponentInParent(type, true), middle.get());
    EXPECT_EQ(top.GetComponentInChildren(Transform::StaticType(), true), top.GetTransform());
}

TEST_F(QueryTest, InstanceIdsAreDistinctAndNeverZero) {
    std::set<int32_t> ids;
    // Components, game objects and transforms are mixed on purpose: ids must be distinct across
    // kinds, so five objects give a set of five.
    for (EngineObject* object : std::initializer_list<EngineObject*>{
             root.get(), middle.get(), leaf.get(), root->GetGameObject(), root->GetTransform()}) {
        EXPECT_NE(object->GetInstanceID(), 0);
        ids.insert(object->GetInstanceID());
    }
    EXPECT_EQ(ids.size(), 5u);
}

TEST_F(QueryTest, SendMessageReachesEveryReceiverAndLogsWhenNoneTakesIt) {
    GameObject& object = *root->GetGameObject();
    // Two receivers on one object, so a single "Hit" has to give two journal entries instead of
    // stopping at the first taker.
    object.AddComponent<Receiver>();
    object.AddComponent<Receiver>();
    std::vector<std::string> errors;
    // The callback captures the local errors by reference, so no message may reach it once this
    // test has returned.
    EngineLog::Subscribe([&](const LogMessage& message) {
        if (message.type == LogType::Error) errors.push_back(message.text);
    });
    object.SendMessage("Hit", core::Var(std::string("7")));
    object.SendMessage("Miss");
    EXPECT_THAT(TakeJournal(), ElementsAre("root.Hit(7)", "root.Hit(7)"));
    EXPECT_THAT(errors, ElementsAre("SendMessage Miss has no receiver on root"));
    EngineLog::Reset();
}

TEST_F(QueryTest, MessagesFromOtherThreadsArriveInTheNextFrame) {
    core::Ref<GameObject> object(root->GetGameObject());
    object->AddComponent<Receiver>();
    // The lambda copies the reference, which keeps the object alive for the worker. Joining at
    // once means the send is over before the journal is checked, so an empty journal shows that
    // the message was queued and not merely late.
    std::thread([object] { object->SendMessage("Hit", core::Var(std::string("worker"))); }).join();
    EXPECT_TRUE(TakeJournal().empty());
    Step();
    // Queued messages are delivered at the head of the frame, even before the first Start.
    EXPECT_THAT(TakeJournal(), ElementsAre("root.Hit(worker)", "r.Start", "r.Update", "r.LateUpdate"));
}

}  // namespace
}  // namespace tarvix::engine::test
