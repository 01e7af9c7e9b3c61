// The sound clips sources may name, with their lengths and their place in the mix, so that
// sources answer isPlaying without a device and every mixer plays a clip at the same level.
// The app hands over its list before the first scene; a device loads each clip from
// <sounds folder>/<name>.wav.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace hr {

// What a clip is for decides its level as a group: the engine sits under the cues, rewards
// and alarms stand out.
enum class SoundKind : uint8_t { Engine, Cue, Reward, Alarm };
inline constexpr int kSoundKinds = 4;

struct ClipInfo {
    std::string_view name;
    float seconds;
    bool loops;  // made to repeat without a seam
    SoundKind kind = SoundKind::Cue;
    float gainDb = 0;       // the clip's level within its kind
    float pitchSpread = 0;  // each play is pitched up to this fraction up or down, at random
};

// Levels of the kinds in dB, added to each clip's own.
struct KindLevels {
    float db[kSoundKinds] = {0, 0, 0, 0};
    float of(SoundKind k) const { return db[static_cast<int>(k)]; }
};

// The rate clips are made at (mono, 16-bit): the usual rate of phones' and computers' sound
// devices, so that mostly nothing is converted.
constexpr int kClipSampleRate = 48000;

// Kept by reference: the list must outlive every source (a static table does). Until it is
// given, no clip is known.
void useClips(std::span<const ClipInfo> list, KindLevels levels = {});
std::span<const ClipInfo> clips();
// Null for a name the list has no clip for.
const ClipInfo* findClip(std::string_view name);
// The clip's level in the mix as a factor: its kind's level and its own.
float mixGain(const ClipInfo& clip);

float dbToGain(float db);

}  // namespace hr
