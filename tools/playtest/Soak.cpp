// hr_soak: the autoplayer plays level after level with no window while the soak watches for
// growth. Each visit of a level is a lap: two seconds after its scene loads (the main menu,
// before play) it samples the process's memory, the scene's objects, the tweens and timed
// sequences running and the sizes of the store's files; it also keeps each lap's peak of
// objects. The counts must show no trend over the laps that every level shares (Growth.h: a
// lap varies, a leak keeps on), and the second half of the run's memory and store stay within
// the first half's. One line per lap with --laps, a summary at the end.
//
//   hr_soak [--seconds T] [--data-dir DIR] [--laps]
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <vector>

#include "Growth.h"
#include "app/GameSession.h"
#include "platform/core/NumberText.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

struct Sample {
    int scene = 0;
    long rssKb = 0;
    size_t objects = 0, peakObjects = 0, tweens = 0, sequences = 0;
    uintmax_t storeBytes = 0, logBytes = 0;  // the log at its lap's peak
};

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

uintmax_t fileSize(const fs::path& p) {
    std::error_code ec;
    const uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// What the second half may reach of the first half's figures.
struct Verdict {
    std::string growth;  // empty: flat
    void check(const char* what, double first, double second, double allowance) {
        if (second > first + allowance && growth.empty())
            growth = std::string(what) + " grew from " + std::to_string(static_cast<long>(first)) + " to " +
                     std::to_string(static_cast<long>(second));
    }
};

// A count grows when its trend over the laps rises by more than `share` of its mean (and at
// least one) and stands clear of the lap-to-lap scatter.
template <class F>
Trend checkTrend(Verdict& v, const char* what, const std::vector<Sample>& laps, size_t from, size_t to, F field,
                 double share) {
    std::vector<LapCount> series;
    double mean = 0;
    for (size_t i = from; i < to; ++i) {
        series.push_back({i, laps[i].scene, static_cast<double>(field(laps[i]))});
        mean += series.back().value;
    }
    if (series.empty()) return {};
    mean /= static_cast<double>(series.size());
    const Trend t = trendOverLaps(series, std::max(1.0, share * mean));
    if (!t.growing || !v.growth.empty()) return t;
    char line[160];
    std::snprintf(line, sizeof line, "%s rise by %.1f over %zu laps (t %.1f)", what, t.rise, t.laps, t.t);
    v.growth = line;
    return t;
}

template <class F>
double peak(const std::vector<Sample>& s, size_t from, size_t to, F field) {
    double m = 0;
    for (size_t i = from; i < to; ++i) m = std::max(m, static_cast<double>(field(s[i])));
    return m;
}

// Enough for a few levels and a second visit of none: the short run checks what it can.
constexpr double kMinSeconds = 120;

int usage(const std::string& why) {
    std::cerr << "hr_soak: " << why << "\nusage: hr_soak [--seconds T] [--data-dir DIR] [--laps]\n";
    return 2;
}

}  // namespace
}  // namespace hr

int main(int argc, char** argv) {
    using namespace hr;
    double seconds = 7200;
    bool printLaps = false;
    fs::path dir;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--laps") {
            printLaps = true;
            continue;
        }
        if (i + 1 >= argc) return usage(a + " needs a value");
        const std::string v = argv[++i];
        if (a == "--seconds") {
            if (!parseDecimal(v, kMinSeconds, kMaxRunSeconds, seconds)) return usage("--seconds needs 120 or more");
        } else if (a == "--data-dir") {
            dir = v;
        } else {
            return usage("unknown argument " + a);
        }
    }
    const bool ownDir = dir.empty();
    if (ownDir) {
        std::string pattern = (fs::temp_directory_path() / "hr-soak-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return usage("cannot make a folder for the store");
        dir = pattern;
    }

    CommandLine cmd;
    cmd.mode = CommandLine::Mode::Headless;
    cmd.dataDir = dir.string();
    cmd.autoplay = true;
    std::ostringstream err;
    std::vector<Sample> laps;
    const auto began = std::chrono::steady_clock::now();
    {
        GameSession game(cmd);
        StartHooks hooks;
        hooks.progressOpened = [](GameSession& g) { g.engine.services().log.setEcho(false); };
        if (startGame(game, cmd, err, std::move(hooks)) != 0) {
            std::cerr << err.str();
            return 1;
        }
        const long frames = std::lround(seconds * kFrameRate), sampleAfter = 2 * kFrameRate;
        uint64_t lapScene = ~uint64_t{0};
        long lapStart = 0;
        bool sampled = false;
        size_t peakObjects = 0;
        uintmax_t peakLog = 0;
        auto printLap = [&](const Sample& s) {
            if (printLaps)
                std::printf(
                    "lap %zu (level %d): rss %ld KB, objects %zu (peak %zu), tweens %zu, sequences %zu, store %ju + "
                    "log (peak) %ju bytes\n",
                    laps.size(), s.scene, s.rssKb, s.objects, s.peakObjects, s.tweens, s.sequences, s.storeBytes,
                    s.logBytes);
        };
        for (long f = 1; f <= frames; ++f) {
            if (game.frame(err) != 0) {
                std::cerr << err.str();
                return 1;
            }
            Scene* scene = game.engine.scene();
            if (!scene) continue;
            if (game.engine.sceneLoadedAt() != lapScene) {
                // The lap that ends keeps its peaks.
                if (sampled) {
                    laps.back().peakObjects = peakObjects;
                    laps.back().logBytes = peakLog;
                    printLap(laps.back());
                }
                lapScene = game.engine.sceneLoadedAt();
                lapStart = f;
                sampled = false;
                peakObjects = 0;
                peakLog = 0;
            }
            peakObjects = std::max(peakObjects, scene->objects().size());
            if (f % kFrameRate == 0) peakLog = std::max(peakLog, fileSize(dir / "progress.db-wal"));
            if (sampled || f - lapStart != sampleAfter) continue;
            Sample s;
            s.scene = scene->index();
            s.rssKb = residentKb();
            s.objects = scene->objects().size();
            s.tweens = game.engine.tweens().running();
            s.sequences = scene->sequences().waiting();
            s.storeBytes = fileSize(dir / "progress.db");
            laps.push_back(s);
            sampled = true;
        }
        // The lap under way when time ran out has seen only part of its peaks.
        if (sampled) {
            laps.back().peakObjects = peakObjects;
            laps.back().logBytes = peakLog;
            printLap(laps.back());
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    if (laps.size() < 2) {
        std::cerr << "hr_soak: no level was played in " << seconds << " s\n";
        return 1;
    }
    // The first lap warms the caches up; its peak also counts the loading scene.
    const size_t from = 1, mid = from + (laps.size() - from) / 2, to = laps.size();
    Verdict v;
    // Levels differ in size, so the halves compare only once the first holds every level the
    // second does: a run of two passes or more through the levels.
    std::set<int> firstHalf, secondHalf;
    for (size_t i = from; i < mid; ++i) firstHalf.insert(laps[i].scene);
    for (size_t i = mid; i < to; ++i) secondHalf.insert(laps[i].scene);
    const bool halvesComparable =
        std::includes(firstHalf.begin(), firstHalf.end(), secondHalf.begin(), secondHalf.end());
    auto both = [&](const char* what, auto field, double allowance) {
        if (halvesComparable) v.check(what, peak(laps, from, mid, field), peak(laps, mid, to, field), allowance);
    };
#ifndef __SANITIZE_ADDRESS__
    // AddressSanitizer holds freed memory back, so only a plain build's memory tells; its leak
    // check at exit covers the other.
    const double firstRss = peak(laps, from, mid, [](const Sample& s) { return s.rssKb; });
    both(
        "resident memory (KB)", [](const Sample& s) { return s.rssKb; }, 1024 + 0.02 * firstRss);
#endif
    checkTrend(
        v, "objects at the lap's start", laps, from, to, [](const Sample& s) { return s.objects; }, 0.005);
    // The lap under way at the end has not reached its peak.
    const Trend peaks = checkTrend(
        v, "objects at the lap's peak", laps, from, to - 1, [](const Sample& s) { return s.peakObjects; }, 0.005);
    checkTrend(
        v, "tweens", laps, from, to, [](const Sample& s) { return s.tweens; }, 0);
    checkTrend(
        v, "timed sequences", laps, from, to, [](const Sample& s) { return s.sequences; }, 0);
    both(
        "store file (bytes)", [](const Sample& s) { return s.storeBytes; }, 0);
    // The log is reset at each checkpoint (every 1000 pages); it must not grow past that.
    v.check("store log (bytes)", 1000 * 4096 + 65536, peak(laps, from, to, [](const Sample& s) { return s.logBytes; }),
            0);

    const Sample& last = laps.back();
    std::printf(
        "soak: %.0f s of play in %.1f s, %zu laps; resident %ld KB (lap %zu: %ld KB), objects %zu (peak %.0f), "
        "peaks' trend %+.1f over %zu laps (t %.1f), tweens %zu, sequences %zu, store %ju + log %ju bytes (log peak "
        "%.0f)%s; %s\n",
        seconds, wall, laps.size(), last.rssKb, from + 1, laps[from].rssKb, last.objects,
        peak(laps, from, to, [](const Sample& s) { return s.peakObjects; }), peaks.rise, peaks.laps, peaks.t,
        last.tweens, last.sequences, last.storeBytes, last.logBytes,
        peak(laps, from, to, [](const Sample& s) { return s.logBytes; }),
        halvesComparable ? "" : " (shorter than two passes: memory and store not compared by halves)",
        v.growth.empty() ? "flat" : ("GROWTH: " + v.growth).c_str());
    std::error_code ec;
    if (ownDir) fs::remove_all(dir, ec);
    return v.growth.empty() ? 0 : 1;
}
