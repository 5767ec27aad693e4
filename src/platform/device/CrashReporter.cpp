// CrashReporter: the installed instance.

#include "platform/device/CrashReporter.hpp"

namespace tarvix::device {
namespace {

std::shared_ptr<CrashReporter>& InstalledReporter() {
    static std::shared_ptr<CrashReporter> reporter = std::make_shared<CrashReporter>();
    return reporter;
}

}  // namespace

CrashReporter& CrashReporter::Current() { return *InstalledReporter(); }

void CrashReporter::Install(std::shared_ptr<CrashReporter> reporter) {
    InstalledReporter() = reporter ? std::move(reporter) : std::make_shared<CrashReporter>();
}

}  // namespace tarvix::device
