// GuiUtility: the system clipboard's text.
#pragma once

#include <string>

namespace tarvix::engine {

// Headless: the clipboard lives in the process, empty at start. Main thread only.
class GuiUtility {
public:
    GuiUtility() = delete;

    static const std::string& SystemCopyBuffer();
    static void SetSystemCopyBuffer(std::string text);
};

}  // namespace tarvix::engine
