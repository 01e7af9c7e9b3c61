/*
 * Checks the built sound files against the clip list, first as raw bytes and then as they sound in
 * the mix. The first test decodes each file with the small RIFF reader below rather than with
 * readWav, so the two readers do not share mistakes. The mix test goes through readWav, scales the
 * samples by the clip's gain and compares the resulting levels with the engine's. Tests that ask
 * for a gain or look up a name install the clip list with useClips first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Measure.h"
#include "MixCues.h"
#include "game/GameClips.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/WavFile.h"

namespace hr {
namespace {

struct Wav {
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    std::vector<int16_t> samples;
};

// Builds a little-endian number by walking from the highest byte down: bytes 10 27 (hex) give
// 0x2710, which is 10000. The result holds 32 bits, so n may be at most 4.
uint32_t le(const unsigned char* p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

// Reads a RIFF WAVE file chunk by chunk; empty error means it is well formed.
Wav parseWav(const std::filesystem::path& file, std::string& error) {
    Wav w;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // The size test comes first, so memcmp never reads past a file shorter than the 12-byte
    // header.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
        error = "not a RIFF WAVE file";
        return w;
    }
    // The RIFF size leaves out its own 8 leading bytes: a 144-byte file must store 136.
    if (le(&b[4], 4) != b.size() - 8) error = "RIFF size does not match the file";
    bool haveFmt = false, haveData = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t size = le(&b[at + 4], 4);
        // Checked before the body is touched, as a false size would otherwise send the reads below
        // past the buffer.
        if (at + 8 + size > b.size()) {
            error = "chunk runs past the end";
            return w;
        }
        const unsigned char* body = &b[at + 8];
        if (!std::memcmp(&b[at], "fmt ", 4)) {
            haveFmt = true;
            w.format = static_cast<uint16_t>(le(body, 2));
            w.channels = static_cast<uint16_t>(le(body + 2, 2));
            w.rate = le(body + 4, 4);
            w.bits = static_cast<uint16_t>(le(body + 14, 2));
            // Bytes per second follow from the other fields: 22050 Hz, one channel and 16 bits
            // give 44100.
            if (le(body + 8, 4) != w.rate * w.channels * w.bits / 8) error = "byte rate is wrong";
        } else if (!std::memcmp(&b[at], "data", 4)) {
            haveData = true;
            // Stopping at i + 1 < size leaves out an odd last byte. The cast brings back the sign,
            // so FFFF becomes -1.
            for (uint32_t i = 0; i + 1 < size; i += 2) w.samples.push_back(static_cast<int16_t>(le(body + i, 2)));
        }
        // Chunks start on even offsets, so a 5-byte body moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (!haveFmt || !haveData) error = "fmt or data chunk missing";
    return w;
}

TEST(SoundFiles, EveryClipIsAWellFormedWavOfItsLength) {
    std::filesystem::path dir = std::filesystem::path(HR_BUILT_DIR) / "sounds";
    EXPECT_GE(gameClips().size(), 17u);
    for (const ClipInfo& clip : gameClips()) {
        std::string name(clip.name);
        std::string error;
        Wav w = parseWav(dir / (name + ".wav"), error);
        // Stops here because a file that failed to parse leaves the struct only partly filled.
        ASSERT_EQ(error, "") << name;
        EXPECT_EQ(w.format, 1) << name << ": PCM";
        EXPECT_EQ(w.channels, 1) << name;
        EXPECT_EQ(w.bits, 16) << name;
        EXPECT_EQ(w.rate, static_cast<uint32_t>(kClipSampleRate)) << name;
        EXPECT_EQ(w.samples.size(), static_cast<size_t>(std::lround(clip.seconds * kClipSampleRate))) << name;

        int peak = 0;
        // In int the lowest sample, -32768, has a magnitude that fits.
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 16000) << name << ": loud enough to hear";
        EXPECT_LT(peak, 32000) << name << ": no clipping";

        // A loop's end runs into its start; a one-shot starts and ends in silence (no click).
        int first = w.samples.front(), last = w.samples.back();
        if (clip.loops)
            EXPECT_LT(std::abs(first - last), 3000) << name << " loops with a jump of " << first - last;
        else
            EXPECT_TRUE(std::abs(first) < 300 && std::abs(last) < 300) << name << ": " << first << " .. " << last;
    }
}

// The mix as the clip list sets it, measured on the files: every cue stands out over the engine
// in its first 200 ms, the engine sits about 12 dB under a typical cue and has enough between
// 200 and 800 Hz for a phone's speaker.
TEST(SoundFiles, TheMixPutsEveryCueOverTheEngine) {
    useClips(gameClips(), gameKindLevels());
    const std::filesystem::path dir = std::filesystem::path(HR_BUILT_DIR) / "sounds";
    const double engineDb = soundmeasure::engineLevelDb(dir);
    // A nearly silent engine would let every cue pass the comparison below, so the engine's own
    // level is pinned first.
    ASSERT_GT(engineDb, -40);
    std::vector<double> over;
    for (const ClipInfo& clip : gameClips()) {
        std::string error;
        auto pcm = readWav(dir / (std::string(clip.name) + ".wav"), error);
        ASSERT_TRUE(pcm) << error;
        const auto asMade = soundmeasure::toFloats(pcm->samples);
        // The engine is the yardstick, so it is checked for its band share without the mix gain
        // and kept out of the comparison.
        if (clip.kind == SoundKind::Engine) {
            EXPECT_GT(soundmeasure::bandShare(asMade, pcm->rate, 200, 800), 0.4) << clip.name;
            continue;
        }
        const auto inMix = soundmeasure::toFloats(pcm->samples, mixGain(clip));
        EXPECT_LE(soundmeasure::peakDb(inMix), 20 * std::log10(Mixer::kCeiling)) << clip.name << " alone is limited";
        // A loop has no attack to measure, so its level is taken over the whole clip.
        const double db = clip.loops ? soundmeasure::rmsDb(inMix) : soundmeasure::cueDb(inMix, 0, pcm->rate);
        EXPECT_GE(db - engineDb, 6) << clip.name;
        if (!clip.loops) over.push_back(db - engineDb);
    }
    std::sort(over.begin(), over.end());
    // The middle of the sorted list is the median, so one very loud or quiet cue does not move it;
    // 9 to 15 dB passes.
    EXPECT_NEAR(over[over.size() / 2], 12, 3) << "the engine about 12 dB under the cues";
}

TEST(SoundFiles, ClipNamesAreFound) {
    useClips(gameClips());
    EXPECT_NE(findClip("engine_hum"), nullptr);
    EXPECT_TRUE(findClip("engine_hum")->loops);
    EXPECT_EQ(findClip("Coin"), nullptr) << "names are exact";
}

}  // namespace
}  // namespace hr
