// Clipboard: the system clipboard of the (headless) device.
#pragma once

#include <string>

namespace tarvix::device {

class Clipboard {
public:
    Clipboard() = delete;

    static void SetText(std::string text) { Text() = std::move(text); }
    static const std::string& GetText() { return Text(); }

private:
    static std::string& Text() {
        static std::string text;
        return text;
    }
};

}  // namespace tarvix::device
