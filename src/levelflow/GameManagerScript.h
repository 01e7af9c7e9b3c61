// The level manager: resets a level when its scene starts, plays the intro camera move and
// runs the two ways a level ends (victory at the gate, defeat by explosion).
#pragma once

#include <string>
#include <string_view>

#include "levelflow/GameState.h"
#include "levelflow/LevelScreens.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Sequence.h"

namespace hr {

class GameManagerScript : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "GameManagerScript";

    static inline bool& LevelDone = state::LevelDone;
    static inline bool& LevelFailed = state::LevelFailed;

private:
    ObjectRef player;
    ObjectRef UnlockPlace;
    ObjectRef cam;
    ComponentRef<LevelScreens> uis;

public:
    ObjectRef fireloop;
    std::string explosion;  // audio clips
    std::string smokesfx;
    std::string victorysfx;
    std::string defeatsfx;

private:
    ComponentRef<AudioSource> thisaudio;

public:
    static void describe(Fields<GameManagerScript>& f);

    void start() override;

    void LevelDoneFunction();
    void levelfailedfunc();
    void adjustprogress();

private:
    Sequence waitforstartpos();
    Sequence waitforleveldone();
    Sequence waitforlevelfailed();
};

}  // namespace hr
