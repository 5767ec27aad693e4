// ResourcesLayer: the registrations and resets of the layer's parts, in one place.
#include "resources/ResourcesLayer.hpp"

#include "resources/boot/ResourcesBootPort.hpp"
#include "resources/loader/ResourceLoaderManager.hpp"
#include "resources/scripts/ResourceScripting.hpp"
#include "resources/tables/DataManager.hpp"
#include "resources/tables/script/TableScripting.hpp"

namespace tarvix::resources {

void Register() {
    RegisterTableScripting();
    RegisterResourceScripting();
    RegisterBootPort();
}

void ResetForTests() {
    DataManager::ResetForTests();
    ResourceLoaderManager::ResetForTests();
}

}  // namespace tarvix::resources
