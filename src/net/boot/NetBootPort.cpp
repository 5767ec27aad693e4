// NetBootPort: the dispatch limits and the shutdown hook of the network manager.
#include "net/boot/NetBootPort.hpp"

#include "net/dispatch/NetworkManager.hpp"
#include "shell/boot/BootPorts.hpp"
#include "shell/facade/Facade.hpp"
#include "shell/settings/ManagerName.hpp"

namespace tarvix::net {

namespace {

// Gives the boot its hold on the network manager: limits go straight into the manager's static
// settings, while unloading looks the manager up at call time.
class Port final : public shell::IBootNet {
public:
    void SetDispatchLimits(int32_t maxProcessTime, int32_t maxActorCount, int32_t maxPacketCount) override {
        NetworkManager::MaxProcessTime = maxProcessTime;
        NetworkManager::MaxActorCount = maxActorCount;
        NetworkManager::MaxPacketCount = maxPacketCount;
    }
    void Unload() override {
        // Without a network manager in the facade there is nothing to unload.
        if (auto* manager =
                shell::AppFacade::Instance().GetManager<NetworkManager>(shell::ManagerName::Network))
            manager->Unload();
    }
};

}  // namespace

void RegisterBootPort() {
    // An installed port stays, so a second call keeps the first.
    if (!shell::BootPorts::Net()) shell::BootPorts::InstallNet(std::make_shared<Port>());
}

}  // namespace tarvix::net
