// The game's command line: windowed play, the headless runner and screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hr {

// Headless runs and screenshots step the game at this many frames per game second.
inline constexpr int kFrameRate = 60;
// The bounds of the command line's numbers.
inline constexpr double kMaxRunSeconds = 1'000'000;
inline constexpr long kMaxRunFrames = static_cast<long>(kMaxRunSeconds) * kFrameRate;
inline constexpr int kMaxSceneIndex = 9999;
inline constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384;

struct CommandLine {
    enum class Mode { Window, Headless, Screenshot, Help };
    Mode mode = Mode::Window;

    int scene = 0;
    std::string sceneFile;
    int asIndex = 1;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::string script;
    std::string trace;
    std::string audioOut;   // headless: the mix as a WAV file
    long sampleFrames = 0;  // 0: every frame
    std::vector<std::string> watches;
    uint64_t seed = 1;
    std::string dataDir;
    int width = 720, height = 1280;
    bool fullscreen = false;
    bool autoplay = false;  // the autoplayer gives the input (in the window: from the start)
    std::string screenshot;
};

// Parses argv; on a mistake returns nullopt and fills `error` with one line. A trace, audio,
// screenshot or data path that names a saved progress or settings file is a mistake.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error);
const char* usageText();

// Where this run keeps progress.db and settings.db: --data-dir, else the player's own folder
// for play in a window. Empty for headless runs and screenshots without --data-dir, which
// keep both in memory and never touch the player's files.
std::filesystem::path savesFolder(const CommandLine& cmd);

}  // namespace hr
