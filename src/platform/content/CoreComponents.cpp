#include "platform/content/CoreComponents.h"

#include "platform/scene/Camera.h"
#include "platform/ui/Widget.h"

namespace hr {

namespace {
// Other folders' register functions may add the same built-ins.
template <class T>
void addOnce(ComponentRegistry& registry) {
    if (!registry.find(T::kTypeName)) registry.add<T>();
}
}  // namespace

void registerCoreComponents(ComponentRegistry& registry) {
    addOnce<Camera>(registry);
    addOnce<Widget>(registry);
}

}  // namespace hr
