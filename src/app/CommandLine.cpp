/*
 * Turns the argument list into one CommandLine, or a one-line error, and tells which folder a run
 * saves to. A single pass reads each flag with its value; rules that involve several flags wait
 * until the pass is over, so those flags may come in either order. Checks of the output paths
 * against the disk come last, once the mode is settled, because the folder to guard depends on it.
 * The first mistake found ends the parse.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <set>
#include <system_error>
#include <utility>

#include "platform/core/FileAccess.h"
#include "platform/core/NumberText.h"
#include "platform/store/Store.h"

namespace hr {

const char* usageText() {
    return "usage: hayrush [--windowed WxH] [--fullscreen] [--data-dir DIR] [--autoplay]\n"
           "       hayrush --headless [--scene N | --scene-file PATH [--as-index N]]\n"
           "               [--seconds T | --frames N] [--script FILE | --autoplay] [--trace FILE]\n"
           "               [--sample-every S] [--watch WHAT]... [--audio-out FILE.wav] [--seed N]\n"
           "               [--data-dir DIR]\n"
           "       hayrush --screenshot FILE.png --frames N [--script FILE] [--scene N] [...]\n"
           "watch WHAT: tag:NAME | object:NAME | tagged:TAG | field:Type.field\n";
}

namespace {

// The range is applied to the 64-bit value before it is narrowed, so `min` and `max` must
// themselves fit T. On failure `out` keeps what it held.
template <class T>
bool parseInRange(const std::string& s, int64_t min, int64_t max, T& out) {
    int64_t v;
    if (!parseWholeNumber(s, min, max, v)) return false;
    out = static_cast<T>(v);
    return true;
}

namespace fs = std::filesystem;

// A saves folder's two stores with the files SQLite keeps beside each.
std::vector<fs::path> savedFiles(const fs::path& folder) {
    std::vector<fs::path> out;
    // Two stores by four names each make eight paths, progress.db-wal among them, listed whether
    // or not the files exist.
    for (const char* name : {"progress.db", "settings.db"})
        for (const char* companion : {"", "-wal", "-shm", "-journal"})
            out.push_back(folder / (name + std::string(companion)));
    return out;
}

// Whether two names lead to one file, through links, "." and "..", whether it exists or not.
bool samePlace(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // Asks the file system, so hard links count as one file too. It gives no match for a file that
    // does not exist yet; the comparison of resolved paths below handles that.
    if (fs::equivalent(a, b, ec)) return true;
    // weakly_canonical resolves the part of the path that exists and tidies the rest, so
    // saves/../saves/new.db and saves/new.db come out equal. A relative name is made absolute
    // first, so that it can match a full path.
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
    if (ec) return false;
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return !ec && ca == cb;
}

// A trace, a sound file or a picture written over a store would wipe it; the player's own folder is guarded
// in every mode, since a headless run may still name its files.
std::string overwritesSaves(const CommandLine& c) {
    std::vector<fs::path> guarded = savedFiles(Store::defaultDataDir());
    // Without --data-dir a window run gives the default folder again; the doubled entries only
    // repeat a comparison.
    if (fs::path own = savesFolder(c); !own.empty()) {
        auto more = savedFiles(own);
        guarded.insert(guarded.end(), more.begin(), more.end());
    }
    const std::pair<const char*, const std::string*> paths[] = {{"--trace", &c.trace},
                                                                {"--audio-out", &c.audioOut},
                                                                {"--screenshot", &c.screenshot},
                                                                {"--data-dir", &c.dataDir}};
    for (const auto& [flag, path] : paths) {
        // An empty path means the flag was not given, which holds because the parser refuses empty
        // path values.
        if (path->empty()) continue;
        for (const fs::path& file : guarded)
            if (samePlace(*path, file))
                return std::string(flag) + " " + *path + " is the saved file " + file.string() + "; name another path";
    }
    return {};
}

}  // namespace

fs::path savesFolder(const CommandLine& c) {
    if (!c.dataDir.empty()) return c.dataDir;
    // Reads c.mode, which during the parse is still Window until --headless is applied after the
    // loop; call this only once the mode is final.
    return c.mode == CommandLine::Mode::Window ? Store::defaultDataDir() : fs::path();
}

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    CommandLine c;
    // Kept apart from c.mode until the loop ends, so that --headless and --screenshot are found to
    // clash in either order.
    bool headless = false;
    auto fail = [&](std::string msg) -> std::optional<CommandLine> {
        error = std::move(msg);
        return std::nullopt;
    };
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        // Refers to the flag itself and still does after value() has moved `i` on, so the messages
        // below name the flag.
        const std::string& a = args[i];
        // As a script refuses a key twice: which of two values was meant is anyone's guess.
        if (a.rfind("--", 0) == 0 && a != "--watch" && !given.insert(a).second)
            return fail(a + " is given twice; give it once");
        // Takes the next argument whatever it looks like, even one starting with "--", and steps
        // `i` past it so that the loop does not read it as a flag. At the end of the list it
        // changes nothing and returns false.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            c.mode = CommandLine::Mode::Help;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--fullscreen") {
            c.fullscreen = true;
        } else if (a == "--autoplay") {
            c.autoplay = true;
        } else if (a == "--scene" || a == "--as-index") {
            // Both flags share one range; the conditional picks which int field is written.
            if (!value(v) || !parseInRange(v, 0, kMaxSceneIndex, a == "--scene" ? c.scene : c.asIndex))
                return fail(a + " needs a scene index from 0 to " + std::to_string(kMaxSceneIndex));
        } else if (a == "--frames") {
            // Read into a local so that c.frames stays unset unless the flag was good: --frames 0
            // is not the same as no --frames.
            long n;
            if (!value(v) || !parseInRange(v, 0, kMaxRunFrames, n))
                return fail("--frames needs a count from 0 to " + std::to_string(kMaxRunFrames));
            c.frames = n;
        } else if (a == "--seconds") {
            double s;
            if (!value(v) || !parseDecimal(v, 0, kMaxRunSeconds, s))
                return fail("--seconds needs seconds from 0 to " + std::to_string(static_cast<long>(kMaxRunSeconds)));
            c.seconds = s;
        } else if (a == "--sample-every") {
            // Whole frames, so that the samples fall on the same frames in every run.
            double s;
            // The range alone would let 0 through, so the rounded frame count is tested too: 0.005
            // s is 0.3 frames, rounds to 0 and is refused, while 0.25 s is 15 frames.
            if (!value(v) || !parseDecimal(v, 0, kMaxRunSeconds, s) || std::llround(s * kFrameRate) < 1)
                return fail("--sample-every needs seconds of at least one frame (1/60 s) and at most " +
                            std::to_string(static_cast<long>(kMaxRunSeconds)));
            // At least 1 here, which leaves 0 free to mean that the flag was not given.
            c.sampleFrames = std::llround(s * kFrameRate);
        } else if (a == "--seed") {
            if (!value(v) || !parseWholeNumber(v, c.seed)) return fail("--seed needs a whole number, 0 or more");
        } else if (a == "--windowed") {
            // Set inside the condition, whose tests stop at the first failure, so the text is cut
            // only when an "x" was found. 720x1280 gives x = 3, then "720" and "1280".
            size_t x = 0;
            if (!value(v) || (x = v.find('x')) == std::string::npos ||
                !parseInRange(v.substr(0, x), kMinWindowSide, kMaxWindowSide, c.width) ||
                !parseInRange(v.substr(x + 1), kMinWindowSide, kMaxWindowSide, c.height))
                return fail("--windowed needs WIDTHxHEIGHT, each from 64 to 16384, e.g. 720x1280");
        } else if (a == "--watch") {
            if (!value(v)) return fail("--watch needs what to watch");
            // Cut at the first colon, so a name may hold more of them: object:A:B watches "A:B".
            // With no colon both parts stay empty and the check below refuses it.
            auto colon = v.find(':');
            std::string kind = colon == std::string::npos ? "" : v.substr(0, colon);
            std::string what = colon == std::string::npos ? "" : v.substr(colon + 1);
            bool ok = (kind == "tag" || kind == "object" || kind == "tagged" || kind == "field") && !what.empty();
            if (kind == "field") {
                auto dot = what.find('.');
                // The dot may be neither first nor last: Tile.count passes, .count and Tile. do
                // not. Whether the field exists is checked in startGame, once the component types
                // are registered.
                ok = ok && dot != std::string::npos && dot > 0 && dot + 1 < what.size();
            }
            if (!ok) return fail("--watch " + v + ": expected tag:NAME, object:NAME, tagged:TAG or field:Type.field");
            c.watches.push_back(v);
        } else if (a == "--scene-file" || a == "--script" || a == "--trace" || a == "--data-dir" ||
                   a == "--screenshot" || a == "--audio-out") {
            // An empty value is refused because the checks after the loop read an empty path as a
            // flag not given.
            if (!value(v) || v.empty()) return fail(a + " needs a path");
            if (a == "--scene-file") c.sceneFile = v;
            if (a == "--script") c.script = v;
            if (a == "--trace") c.trace = v;
            if (a == "--audio-out") c.audioOut = v;
            if (a == "--data-dir") c.dataDir = v;
            if (a == "--screenshot") {
                c.screenshot = v;
                c.mode = CommandLine::Mode::Screenshot;
            }
        } else {
            return fail("unknown argument " + a);
        }
    }
    // Help skips the checks across flags and paths, so --help --seconds 1 --frames 1 still shows
    // the usage; a mistake met in the loop has already returned.
    if (c.mode == CommandLine::Mode::Help) return c;
    if (headless) {
        if (c.mode == CommandLine::Mode::Screenshot) return fail("--headless and --screenshot do not go together");
        c.mode = CommandLine::Mode::Headless;
    }
    // Tests whether each was given, not its value, so --seconds 0 --frames 0 is refused as well.
    if (c.seconds && c.frames) return fail("give --seconds or --frames, not both");
    if (c.autoplay && !c.script.empty()) return fail("give --script or --autoplay, not both");
    if (c.autoplay && c.mode != CommandLine::Mode::Headless && c.mode != CommandLine::Mode::Window)
        return fail("--autoplay plays in the window or with --headless");
    if (c.mode == CommandLine::Mode::Screenshot && !c.frames) return fail("--screenshot needs --frames N");
    // Only flags that were given leave these fields filled, so their defaults pass in every mode.
    bool runnerOnly = !c.trace.empty() || !c.watches.empty() || c.sampleFrames > 0 || !c.audioOut.empty();
    if (runnerOnly && c.mode != CommandLine::Mode::Headless)
        return fail("--trace, --watch, --sample-every and --audio-out belong to --headless");
    if (std::string clash = overwritesSaves(c); !clash.empty()) return fail(clash);
    // Compared as places, not as text, so ./out and out clash too.
    if (!c.audioOut.empty() && !c.trace.empty() && samePlace(c.audioOut, c.trace))
        return fail("--audio-out and --trace name the same file " + c.trace);
    // Refused before anything runs: a picture, trace or recording that cannot be written is a run
    // lost, and a file put in place over a device would replace the device.
    for (const auto& [flag, path] : {std::pair{"--trace", &c.trace}, std::pair{"--screenshot", &c.screenshot},
                                     std::pair{"--audio-out", &c.audioOut}})
        if (!path->empty())
            if (std::string problem = outputProblem(*path); !problem.empty())
                return fail(std::string(flag) + " " + *path + " " + problem + "; name a file to write");
    return c;
}

}  // namespace hr
