// VersionQuery: the answer forms.
#include "shell/boot/VersionQuery.hpp"

namespace tarvix::shell {

namespace {

std::string_view trim(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool isNameCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' ||
           c == '_' || c == '-';
}

}  // namespace

std::optional<std::string> VersionQuery::ManifestName(std::string_view answer, Source source) {
    answer = trim(answer);
    if (answer.empty() || (source == Source::Service && answer.front() != '|')) return std::nullopt;
    const std::string_view version = trim(answer.substr(1));
    if (version.empty()) return std::nullopt;
    for (char c : version)
        if (!isNameCharacter(c)) return std::nullopt;
    return "VersionInfo_" + std::string(version);
}

int32_t VersionQuery::CheckCode(bool networkError, std::string_view answer, std::string_view currentName) {
    if (networkError) return kNetworkError;
    std::optional<std::string> name = ManifestName(answer, Source::Service);
    if (!name) return kMalformed;
    return *name == currentName ? kSameManifest : kOtherManifest;
}

std::string VersionQuery::FallbackUrl(std::string_view serverAddress, std::string_view platformName) {
    return std::string(serverAddress) + "/" + std::string(platformName) + "/ResVersion";
}

}  // namespace tarvix::shell
