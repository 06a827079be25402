/*
 * Registers two component classes under the type names scene files use, so it has to run before
 * loading.
 */
#include "app/AppComponents.hpp"

#include "app/DemoController.hpp"
#include "app/ResourceStackDemo.hpp"
#include "platform/scene/SceneFile.hpp"

namespace App {

void RegisterAppComponents() {
    Platform::ComponentRegistry::Register<DemoController>("DemoController");
    Platform::ComponentRegistry::Register<ResourceStackDemo>("ResourceStackDemo");
}

}  // namespace App
