/*
 * Keeps the sound and vibration switches as numbers in a Store, caching nothing: each getter reads
 * the store and each setter writes to it.
 */
#include "platform/backend/audio/SoundSettings.h"

#include "platform/store/Store.h"

namespace hr {

namespace {
// A missing key reads 0, so the keys name the switched-off state.
constexpr const char* kSoundOff = "SoundOff";
constexpr const char* kVibrationOff = "VibrationOff";
}  // namespace

SoundSettings::SoundSettings(const std::filesystem::path& dir, Log& log)
    : store_(dir.empty() ? Store::inMemory() : Store::open(dir, log, "settings.db")) {}

SoundSettings::SoundSettings(std::unique_ptr<Store> store) : store_(std::move(store)) {}

// Defined here because deleting the store needs the complete Store type, which the header only
// declares.
SoundSettings::~SoundSettings() = default;

bool SoundSettings::soundOn() const { return store_->get(kSoundOff) == 0; }
// Stored inverted: off writes 1, so soundOn() then finds 1 == 0 false.
void SoundSettings::setSoundOn(bool on) { store_->set(kSoundOff, on ? 0 : 1); }
bool SoundSettings::vibrationOn() const { return store_->get(kVibrationOff) == 0; }
void SoundSettings::setVibrationOn(bool on) { store_->set(kVibrationOff, on ? 0 : 1); }

}  // namespace hr
