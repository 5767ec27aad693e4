// BootProgress: the start-up download's display unit and progress text.
#pragma once

#include <cstdint>
#include <string>

namespace tarvix::shell {

class BootProgress {
public:
    struct Unit {
        double divisor = 1;  // bytes per unit
        std::string name;    // "B", "KB" or "M"; empty for a total of 0
    };

    BootProgress() = delete;

    // M above 1048576 bytes, KB above 1024, else B (none for 0).
    static Unit ChooseUnit(int64_t totalBytes);
    // Language.TipsDownload with both figures in the unit to two decimals and the percentage.
    static std::string DownloadText(int64_t received, int64_t total, const Unit& unit);
};

}  // namespace tarvix::shell
