// NetLayer: the server connection layer's start-up registration and its test reset.
#pragma once

namespace tarvix::net {

// Registers the network manager, its script members and socket commands, and installs the
// connection's port for the boot. Run once at start-up, before the bridge's binding; running it
// again changes nothing. Main thread only.
void Register();

// Returns the network manager's dispatch settings and flags to their start values. The connection
// and the hooks a test puts in place are put back by that test.
void ResetForTests();

}  // namespace tarvix::net
