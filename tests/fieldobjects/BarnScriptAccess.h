// The barn's private state, for tests.
#pragma once

#include "fieldobjects/BarnScript.h"

namespace hr {

struct BarnScriptAccess {
    BarnScript& b;
    int32_t& Numberofcoins() { return b.Numberofcoins; }
    ObjectRef& playerpos() { return b.playerpos; }
};

}  // namespace hr
