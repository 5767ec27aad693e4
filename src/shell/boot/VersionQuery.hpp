// VersionQuery: reading the version service's answer as a manifest name, and the codes of the
// scripts' version check.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvix::shell {

class VersionQuery {
public:
    VersionQuery() = delete;

    // Codes of GameManager.CheckVersionInfo.
    static constexpr int32_t kSameManifest = 0;
    static constexpr int32_t kNoContentHash = 1;
    static constexpr int32_t kOtherManifest = 2;
    static constexpr int32_t kMalformed = 3;
    static constexpr int32_t kNetworkError = 4;

    // Most bytes a version answer may have (it names one version); a longer answer fails the query.
    static constexpr size_t kMaxAnswerBytes = 1024;
    // Most bytes of an answer that reach the log.
    static constexpr size_t kLoggedAnswerBytes = 80;

    // Where an answer came from: the version service must begin its answer with "|"; the fallback
    // file's first character is dropped unchecked.
    enum class Source { Service, Fallback };

    // "VersionInfo_" followed by the named version, or none for a malformed answer. The answer is
    // trimmed; the version must be one or more of [0-9A-Za-z._-], since it becomes a file name.
    static std::optional<std::string> ManifestName(std::string_view answer, Source source);

    // The code of a check: `networkError` when the query failed, else from the answer and the
    // manifest name the loader uses now.
    static int32_t CheckCode(bool networkError, std::string_view answer, std::string_view currentName);

    // The first kLoggedAnswerBytes bytes of `answer`, malformed UTF-8 replaced, followed by
    // "... (N bytes)" when the answer was longer.
    static std::string LogExcerpt(std::string_view answer);

    // "{0}/{1}/ResVersion" with the server address and the platform folder name.
    static std::string FallbackUrl(std::string_view serverAddress, std::string_view platformName);
};

}  // namespace tarvix::shell
