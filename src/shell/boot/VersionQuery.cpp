// VersionQuery: the answer forms.
#include "shell/boot/VersionQuery.hpp"

#include "platform/core/Trim.hpp"
#include "platform/core/Utf8.hpp"

namespace tarvix::shell {

namespace {

// Plain ranges keep the test independent of the locale. Path separators and the bytes of non-ASCII
// characters fail it.
bool isNameCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

// " |1.2.3 " from the service gives "VersionInfo_1.2.3", while "1.2.3" without the bar gives none.
// A lone "|" leaves an empty version and also gives none.
std::optional<std::string> VersionQuery::ManifestName(std::string_view answer, Source source) {
    answer = core::Trim(answer);
    // The empty test has to come first, as front and substr(1) need at least one character.
    if (answer.empty() || (source == Source::Service && answer.front() != '|')) return std::nullopt;
    const std::string_view version = core::Trim(answer.substr(1));
    if (version.empty()) return std::nullopt;
    for (char c : version)
        if (!isNameCharacter(c)) return std::nullopt;
    return "VersionInfo_" + std::string(version);
}

int32_t VersionQuery::CheckCode(bool networkError, std::string_view answer, std::string_view currentName) {
    // Tested first because after a failed request the answer holds error text, not a version.
    if (networkError) return kNetworkError;
    std::optional<std::string> name = ManifestName(answer, Source::Service);
    if (!name) return kMalformed;
    return *name == currentName ? kSameManifest : kOtherManifest;
}

std::string VersionQuery::LogExcerpt(std::string_view answer) {
    // The cut may split a multi-byte character, so the text is sanitized after cutting. The suffix
    // gives the full size: 200 bytes end in "... (200 bytes)".
    std::string excerpt = core::utf8::Sanitize(answer.substr(0, kLoggedAnswerBytes));
    if (answer.size() > kLoggedAnswerBytes) excerpt += "... (" + std::to_string(answer.size()) + " bytes)";
    return excerpt;
}

std::string VersionQuery::FallbackUrl(std::string_view serverAddress, std::string_view platformName) {
    return std::string(serverAddress) + "/" + std::string(platformName) + "/ResVersion";
}

}  // namespace tarvix::shell
