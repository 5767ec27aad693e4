// BootPorts: the installed ports.
#include "shell/boot/BootPorts.hpp"

namespace tarvix::shell {

namespace {
// Holds each port in a function-local static shared pointer, which starts empty and is created on
// first use, whatever the order of static initialisation elsewhere. The install functions replace
// that pointer, and the getters lend out the raw one without sharing ownership.
std::shared_ptr<IBootResources>& resourcesPort() {
    static std::shared_ptr<IBootResources> port;
    return port;
}
std::shared_ptr<IBootNet>& netPort() {
    static std::shared_ptr<IBootNet> port;
    return port;
}
std::shared_ptr<IBootRichText>& richTextPort() {
    static std::shared_ptr<IBootRichText> port;
    return port;
}
}  // namespace

// Installing again releases the reference to the previous port, so a raw pointer fetched earlier
// should not be kept across an install.
void BootPorts::InstallResources(std::shared_ptr<IBootResources> port) { resourcesPort() = std::move(port); }
void BootPorts::InstallNet(std::shared_ptr<IBootNet> port) { netPort() = std::move(port); }
void BootPorts::InstallRichText(std::shared_ptr<IBootRichText> port) { richTextPort() = std::move(port); }
IBootResources* BootPorts::Resources() { return resourcesPort().get(); }
IBootNet* BootPorts::Net() { return netPort().get(); }
IBootRichText* BootPorts::RichText() { return richTextPort().get(); }

}  // namespace tarvix::shell
