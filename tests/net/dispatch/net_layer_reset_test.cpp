// The net layer's test reset puts the network manager's dispatch settings and flags back.
#include <gtest/gtest.h>

#include "net/NetLayer.hpp"
#include "net/dispatch/NetworkManager.hpp"

namespace tarvix::net {
namespace {

TEST(NetLayerReset, ReturnsTheDispatchSettingsToTheirStartValues) {
    NetworkManager::MaxProcessTime = 5;
    NetworkManager::MaxActorCount = 6;
    NetworkManager::MaxPacketCount = 7;
    NetworkManager::netDispatch = false;
    NetworkManager::init = true;

    ResetForTests();

    EXPECT_EQ(NetworkManager::MaxProcessTime, 0);
    EXPECT_EQ(NetworkManager::MaxActorCount, 0);
    EXPECT_EQ(NetworkManager::MaxPacketCount, 0);
    EXPECT_TRUE(NetworkManager::netDispatch);
    EXPECT_FALSE(NetworkManager::init);
}

}  // namespace
}  // namespace tarvix::net
