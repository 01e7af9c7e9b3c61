// Components the renderer draws sign in with their scene's RenderWorld while attached, so a
// frame walks short lists instead of every object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/scene/Component.h"

namespace hr {

class RenderComponent : public Component {
public:
    void onAttach() override;
    void onDestroy() override;

private:
    friend class RenderWorld;
    size_t renderSlot_ = SIZE_MAX;
};

}  // namespace hr
