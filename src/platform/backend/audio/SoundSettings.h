// The player's sound and vibration switches, remembered across restarts in their own file
// (settings.db) so they never mix with the game's saved progress.
#pragma once

#include <filesystem>
#include <memory>

namespace hr {

class Log;
class Store;

class SoundSettings {
public:
    // Opens dir/settings.db, or keeps the switches in memory for an empty dir; `log` must
    // outlive the settings.
    SoundSettings(const std::filesystem::path& dir, Log& log);
    explicit SoundSettings(std::unique_ptr<Store> store);
    ~SoundSettings();
    SoundSettings(const SoundSettings&) = delete;
    SoundSettings& operator=(const SoundSettings&) = delete;

    // Both are on until switched off.
    bool soundOn() const;
    void setSoundOn(bool on);
    bool vibrationOn() const;
    void setVibrationOn(bool on);

private:
    std::unique_ptr<Store> store_;
};

}  // namespace hr
