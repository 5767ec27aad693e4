// NetBootPort: the server connection as the boot uses it.
#pragma once

namespace tarvix::net {

// Installs the connection's port for the boot. Run once at start-up; running it again changes nothing.
void RegisterBootPort();

}  // namespace tarvix::net
