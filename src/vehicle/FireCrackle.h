// The crackle of burning grass near the vehicle: one loop, louder the nearer the nearest fire,
// silent once none burns within reach. Sound only: it draws nothing from the game's random
// stream and changes nothing that plays.
#pragma once

#include <cstdint>
#include <string>

namespace hr {

class Audio;
class Component;

class FireCrackle {
public:
    static constexpr float kFullNear = 2;     // metres: full level this near
    static constexpr float kReach = 14;       // metres: silent beyond
    static constexpr float kStartReach = 12;  // metres: a silent crackle starts only this near,
                                              // so that the edge of reach does not flap it
    static constexpr int kStartLooks = 2;     // looks in a row a fire must be near to start it
    static constexpr float kFarDb = -24;      // the level at the edge of reach
    static constexpr int kEveryFrames = 6;    // how often the fires are looked for

    FireCrackle();
    FireCrackle(const FireCrackle&) : FireCrackle() {}  // a copy starts silent
    FireCrackle& operator=(const FireCrackle&) = delete;

    // The level for the nearest fire at `distance`, in whole dB; nothing beyond reach.
    static bool levelAt(float distance, float& db);

    // From the vehicle's frame hook.
    void follow(Component& vehicle);
    void stop(Audio& audio);

private:
    uint64_t id_;
    bool playing_ = false;
    float db_ = 0;
    int wait_ = 0;
    int nearLooks_ = 0;
    std::string source_;
};

}  // namespace hr
