// NetLayer: the registrations and resets of the layer's parts, in one place.
#include "net/NetLayer.hpp"

#include "net/boot/NetBootPort.hpp"
#include "net/dispatch/NetworkManager.hpp"
#include "net/script/NetScript.hpp"

namespace tarvix::net {

void Register() {
    RegisterNet();
    RegisterBootPort();
}

void ResetForTests() {
    NetworkManager::MaxProcessTime = 0;
    NetworkManager::MaxActorCount = 0;
    NetworkManager::MaxPacketCount = 0;
    NetworkManager::netDispatch = true;
    NetworkManager::init = false;
}

}  // namespace tarvix::net
