// The loading scene's one behaviour: opens the level after the last one completed.
#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace hr {

class LoadingSceneScript : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "LoadingSceneScript";

    void start() override;

    // The scene index the stored "Level" leads to.
    static int levelToOpen(int storedLevel);
};

}  // namespace hr
