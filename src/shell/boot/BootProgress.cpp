// BootProgress: the unit thresholds and the text.
#include "shell/boot/BootProgress.hpp"

#include <cstdio>

#include "platform/core/Var.hpp"
#include "shell/settings/Language.hpp"
#include "shell/settings/TextFormat.hpp"

namespace tarvix::shell {

namespace {

// Picks one unit from the total size and writes both figures of a progress text in it, so received
// and total stay comparable while a download runs.
constexpr int64_t kKiB = 1024;
constexpr int64_t kMiB = 1048576;

std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

BootProgress::Unit BootProgress::ChooseUnit(int64_t totalBytes) {
    // The comparisons are strict: a total of exactly 1048576 bytes falls to KB and reads 1024.00,
    // while 1572864 gives M and reads 1.50.
    if (totalBytes > kMiB) return {static_cast<double>(kMiB), "M"};
    if (totalBytes > kKiB) return {static_cast<double>(kKiB), "KB"};
    if (totalBytes > 0) return {1, "B"};
    return {};
}

std::string BootProgress::DownloadText(int64_t received, int64_t total, const Unit& unit) {
    // A total of 0 must not be divided by, so the percentage is 0 then.
    const double percent =
        total > 0 ? static_cast<double>(received) * 100.0 / static_cast<double>(total) : 0.0;
    return TextFormat::Format(Language::TipsDownload,
                              {core::Var(twoDecimals(static_cast<double>(received) / unit.divisor)),
                               core::Var(twoDecimals(static_cast<double>(total) / unit.divisor)),
                               core::Var(unit.name), core::Var(percent)});
}

}  // namespace tarvix::shell
