// LanguageWrapper: the loading view's texts as read-only static properties of "Language".
#include "bridge/binding/Bind.hpp"
#include "bridge/binding/StaticClass.hpp"
#include "shell/binders/ShellBindings.hpp"
#include "shell/settings/Language.hpp"

namespace tarvix::shell {

namespace {
// Gives Lua read access to a set of static C++ strings through one getter template. The template
// parameter is the address of a string, so each property gets its own instantiation, and the
// getter needs neither an argument nor stored state. The string is read when a getter runs and not
// when the class is registered, so text assigned later shows up in the next call.
template <const std::string* Text>
std::string text() {
    // Returns a copy, so a result already handed out does not change when the static string is
    // assigned again.
    return *Text;
}
}  // namespace

// A new text needs one more line in this chain, with the script name and the member's address kept
// in step by hand. No setter is passed, which leaves assignment to the C++ side.
void regLanguage(lua_State* L) {
    using LanguageClass = bridge::StatelessClass<"Language">;
    bridge::ClassBinder<LanguageClass>(L, "Language")
        .constructor<&bridge::construct<LanguageClass>>()
        .staticProperty<"TipsGetVersionInfo", &text<&Language::TipsGetVersionInfo>>()
        .staticProperty<"TipsDownVersionInfo", &text<&Language::TipsDownVersionInfo>>()
        .staticProperty<"TipsGetVersionInfoCRC", &text<&Language::TipsGetVersionInfoCRC>>()
        .staticProperty<"TipsDownload", &text<&Language::TipsDownload>>()
        .staticProperty<"TipsMinDetailDownload", &text<&Language::TipsMinDetailDownload>>()
        .staticProperty<"TipsDownloadConfig", &text<&Language::TipsDownloadConfig>>()
        .staticProperty<"TipsStartScript", &text<&Language::TipsStartScript>>()
        .staticProperty<"TipsLoadConfig", &text<&Language::TipsLoadConfig>>()
        .staticProperty<"TipsPreLoad", &text<&Language::TipsPreLoad>>()
        .staticProperty<"TipsPreLoadShader", &text<&Language::TipsPreLoadShader>>()
        .staticProperty<"TipsStartGame", &text<&Language::TipsStartGame>>()
        .staticProperty<"TipsInit", &text<&Language::TipsInit>>()
        .staticProperty<"TipsReadyStartGame", &text<&Language::TipsReadyStartGame>>()
        .staticProperty<"TipsCanNotDownload", &text<&Language::TipsCanNotDownload>>()
        .staticProperty<"TipsCanNotDownloadTitle", &text<&Language::TipsCanNotDownloadTitle>>()
        .staticProperty<"TipsResError", &text<&Language::TipsResError>>()
        .staticProperty<"TipsNetError", &text<&Language::TipsNetError>>()
        .staticProperty<"TipsPreInitResText", &text<&Language::TipsPreInitResText>>()
        .staticProperty<"TipsLoadFontText", &text<&Language::TipsLoadFontText>>()
        .staticProperty<"TipsLoadMinFontText", &text<&Language::TipsLoadMinFontText>>()
        .staticProperty<"TipsProcessText", &text<&Language::TipsProcessText>>()
        .end();
}

}  // namespace tarvix::shell
