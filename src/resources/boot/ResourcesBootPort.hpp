// ResourcesBootPort: the loader, the scheduler, the resource manager and the tables as the boot
// uses them.
#pragma once

namespace tarvix::resources {

// Installs the resources' port for the boot. Run once at start-up; running it again changes nothing.
void RegisterBootPort();

}  // namespace tarvix::resources
