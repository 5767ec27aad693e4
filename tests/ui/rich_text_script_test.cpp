// The rich-text classes from a real script state: properties, handles and their calls, the static
// fields of both classes, the delegate types behind script functions, and the default font.
#include "platform/engine/Camera.hpp"
#include "platform/engine/RectTransform.hpp"
#include "platform/engine/assets/Sprite.hpp"
#include "platform/uikit/Canvas.hpp"
#include "platform/uikit/FixedMetricFont.hpp"
#include "platform/uikit/RectTransformUtility.hpp"
#include "tween_util_fixture.hpp"
#include "ui/richtext/LuaRichText.hpp"
#include "ui/richtext/ZyfRichText.hpp"

namespace tarvix::ui {
namespace {

// Three 400 x 200 holders stand under one camera canvas and are script globals. Each script adds
// the rich-text components to them, and the C++ side finds the same components by holder name to
// click them and check their state.
class RichTextScript : public testing::TweenUtilFixture {
protected:
    void SetUp() override {
        TweenUtilFixture::SetUp();
        auto eye = core::MakeRef<engine::GameObject>("UICamera");
        camera = eye->AddComponent<engine::Camera>();
        camera->SetOrthographic(true);
        auto root = core::MakeRef<engine::GameObject>("Canvas");
        canvas = root->AddComponent<uikit::Canvas>();
        canvas->SetRenderMode(uikit::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(camera.get());
        for (const char* name : {"a", "b", "c"}) {
            auto holder = core::MakeRef<engine::GameObject>(name);
            holder->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 200});
            holder->GetTransform()->SetParent(root->GetTransform(), false);
            global(name, holder);
        }
        canvas->Refresh();
        global("font", core::Ref<engine::Font>(core::MakeRef<uikit::FixedMetricFont>()));
        global("sprite",
               engine::Sprite::Create(core::MakeRef<engine::Texture2D>(64, 64, "emotes"), {0, 0, 60, 40}));
    }
    // Clicks the component at a local point of its rectangle.
    void Click(QyvRichText& text, core::Vector2 local) {
        // Adding the local point to the projected position takes one unit as one screen pixel.
        // Points count from the pivot, so with a centred pivot x runs from -200 to 200 and y from
        // -100 to 100.
        uikit::PointerEventData data;
        data.position =
            uikit::RectTransformUtility::WorldToScreenPoint(camera.get(), text.Rect()->Position()) + local;
        text.OnPointerClick(&data);
    }
    template <class T>
    T& Component(const std::string& name) {
        // The lookup is not checked for null, so the script must have added the component to that
        // holder first.
        return *engine::GameObject::Find(name)->GetComponent<T>();
    }

    core::Ref<engine::Camera> camera;
    core::Ref<uikit::Canvas> canvas;
};

TEST_F(RichTextScript, LuaRichTextReportsLinksClicksAndLongPressesToItsFunctions) {
    // The script writes a font size of 0 and keeps what it reads back, which shows the lower limit
    // of 1. The click function records its argument count, so "click0" means it was called without
    // arguments.
    ASSERT_TRUE(script(R"(
        got = {}
        rt = a:AddComponent("LuaRichText")
        LuaRichText.SetDefaultFont(font)
        rt.fontSize = 0
        small = rt.fontSize
        rt.fontSize = 28
        rt:SetLinkHandle(function(arg) got[#got + 1] = "link:" .. arg end)
        rt:SetClickHandle(function(...) got[#got + 1] = "click" .. select('#', ...) end)
        rt:SetLongPressHandle(function() got[#got + 1] = "long" end)
        rt.text = "<url=shop>ab</url> cd"
        quiet = b:AddComponent("LuaRichText")
        quiet.text = "<url=x>ab</url>"
    )"));
    // The markup draws "ab cd": five advances of 15 and four gaps of 8 make 107.
    expectCases({{"return small", "1"}, {"return rt.preferredWidth", "107"}, {"return rt.maxChars", "1000"}});
    auto& rt = Component<LuaRichText>("a");
    // The point lies 10 from the left edge and 30 below the top. The link covers x 0 to 38 and, in
    // the first line, depths 13 to 40, so it is hit. The next click, at the centre, is off the
    // text and reaches the click function instead.
    Click(rt, {-190, 70});
    Click(rt, {0, 0});
    auto& quiet = Component<LuaRichText>("b");
    // This component has no functions set, so its clicks and its press below must add nothing to
    // the list and log no error.
    Click(quiet, {-190, 70});
    Click(quiet, {0, 0});
    uikit::PointerEventData data;
    rt.OnPointerDown(&data);
    quiet.OnPointerDown(&data);
    // No pointer-up is sent, so the press is still held while the frames run and the long press
    // can fire.
    frames(70);
    expectCases({{"return table.concat(got, ',')", "link:shop,click0,long"}});
    EXPECT_TRUE(logged(engine::LogType::Error).empty());
}

TEST_F(RichTextScript, BothClassesShowTheirOwnStaticsAndTakeScriptDelegates) {
    // The provider notes the key and the script type of its second argument before it returns the
    // sprite. The release function notes its second argument too, which arrives as nil.
    ASSERT_TRUE(script(R"(
        asked, released, links, clicks = {}, {}, {}, 0
        QyvRichText.assetDelegate = function(key, kind) asked[#asked + 1] = key .. "@" .. type(kind); return sprite end
        QyvRichText.releaseDelegate = function(key, kind) released[#released + 1] = key .. ":" .. tostring(kind) end
        QyvRichText.m_Font = font
        q = a:AddComponent("QyvRichText")
        q.onLinkClick = function(arg) links[#links + 1] = arg end
        q.onClick = function() clicks = clicks + 1 end
        q.onLongPress = function() longPressed = true end
        q.text = "<url=go>x</url><emote=7>"
    )"));
    EXPECT_EQ(Component<QyvRichText>("a").AssetDataDict().size(), 1u);  // the provider's sprite
    // Replacing the text removes the emote, which releases its asset and empties the path list.
    // ZyfRichText has its own statics, so the provider set on QyvRichText does not serve it.
    ASSERT_TRUE(script(R"(
        q.text = "y"
        ZyfRichText.Init()
        z = c:AddComponent("ZyfRichText")
        z.font = font
    )"));
    expectCases({
        {"return ZyfRichText.emotePngPathFormat", "Assets/ZyfRichText/Atlas/i{0}.png"},
        {"return ZyfRichText.animEmotePrefabPathFormat", "Assets/ZyfRichText/Prefabs/i{0}.prefab"},
        {"return QyvRichText.emotePngPathFormat", "Assets/QyvRichText/Atlas/i{0}.png"},
        {"return tostring(ZyfRichText.editorMode)", "true"},
        {"return table.concat(asked, ',')", "Assets/QyvRichText/Atlas/i7.png@userdata"},
        {"return table.concat(released, ',')", "Assets/QyvRichText/Atlas/i7.png:nil"},
        {"return q.m_AssetPathList.Count", "0"},
        {"return tostring(z:LoadAsset('ui,icon', Engine.Sprite))", "nil"},
        {"return z.text .. '|' .. z.fontSize .. '|' .. tostring(z.enableRichText)", "|28|true"},
    });
    EXPECT_EQ(ZyfRichText::Statics::pools.lines.Count(), 5u);
    const std::vector<std::string> notes = logged(engine::LogType::Log);
    // With no provider for this class, LoadAsset() returns nil and writes an ordinary log entry
    // with the key at its end.
    EXPECT_NE(std::find(notes.begin(), notes.end(),
                        "===============ZyfRichText.LoadAsset asset not exit!!! 资源不存在！！！：ui,icon"),
              notes.end());
    auto& q = Component<QyvRichText>("a");
    q.SetText("<url=go>x</url>");
    // The link is one letter of 15, so it spans x -200 to -185 and -195 lies inside it. The count
    // of 1 in "go1" shows that a click on a link does not also run onClick.
    Click(q, {-195, 70});
    Click(q, {0, 0});
    expectCases({{"return table.concat(links, ',') .. clicks", "go1"}});
    uikit::PointerEventData data;
    q.OnPointerDown(&data);
    frames(70);
    expectCases({{"return tostring(longPressed)", "true"}});
    // The current text has a link but no emote or resource, so no asset is held.
    EXPECT_EQ(q.AssetDataDict().size(), 0u);
}

}  // namespace
}  // namespace tarvix::ui
