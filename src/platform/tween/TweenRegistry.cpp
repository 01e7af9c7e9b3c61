#include "platform/tween/TweenRegistry.h"

namespace hr {

void TweenRegistry::setCapacity(size_t, size_t) {}
void TweenRegistry::clear() {}
void TweenRegistry::advance(float) {}
size_t TweenRegistry::running() const { return 0; }

}  // namespace hr
