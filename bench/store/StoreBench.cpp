// A write is what a frame pays when progress changes; reads happen every frame.
// Files go under $TMPDIR (else /tmp): point it at the disk you care about.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 7> kKeys = {"Level", "Grass", "Cash", "Gem", "Speed", "Capacity", "Power"};

struct BenchDir {
    fs::path path;
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "hr-store-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

std::unique_ptr<hr::Store> openFilled(const fs::path& dir, hr::Log& log) {
    auto store = hr::Store::open(dir, log);
    for (size_t i = 0; i < kKeys.size(); ++i) store->set(kKeys[i], static_cast<int32_t>(i * 100));
    return store;
}

// Each write timed on its own, since the tail matters as much as the typical case.
void BM_StoreWrite(benchmark::State& state) {
    BenchDir dir;
    hr::Log log;
    auto store = openFilled(dir.path, log);
    if (!store->persistent()) {
        state.SkipWithError("the store could not open a file");
        return;
    }
    std::vector<double> micros;
    micros.reserve(1 << 20);
    int32_t value = 1000;
    size_t i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store->set(kKeys[i++ % kKeys.size()], ++value);
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    auto at = [&](double q) { return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

void BM_StoreRead(benchmark::State& state) {
    BenchDir dir;
    hr::Log log;
    auto store = openFilled(dir.path, log);
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->get(kKeys[i++ % kKeys.size()]));
}
BENCHMARK(BM_StoreRead);

void BM_StoreReadNeverWritten(benchmark::State& state) {
    BenchDir dir;
    hr::Log log;
    auto store = openFilled(dir.path, log);
    for (auto _ : state) benchmark::DoNotOptimize(store->get("MusicVolume"));
}
BENCHMARK(BM_StoreReadNeverWritten);

// Start-up cost: open, check and load a store holding the game's keys.
void BM_StoreOpen(benchmark::State& state) {
    BenchDir dir;
    hr::Log log;
    openFilled(dir.path, log);
    for (auto _ : state) benchmark::DoNotOptimize(hr::Store::open(dir.path, log));
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
