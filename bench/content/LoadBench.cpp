// Loading a scene file grows with its size and nothing else: flat lists, trees of "parent"
// links, the longest chains of parents allowed, and copies of a template of a thousand objects
// that refer to each other, at 10k, 100k and 1M objects. Compare the time per object across
// the sizes (the "per_object" counter).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/CoreComponents.h"
#include "platform/content/SceneLoader.h"
#include "platform/engine/Engine.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

enum class Shape { Flat, Tree, Chains, Copies };

constexpr size_t kTemplateObjects = 1000;

// A root and its children, each child's Pointer naming the next child: every copy remaps a
// thousand references.
std::string templateText() {
    std::string s = "{\"children\": [";
    for (size_t i = 0; i + 1 < kTemplateObjects; ++i) {
        s += i ? ", " : "";
        s += "{\"name\": \"c" + std::to_string(i) + "\", \"components\": [{\"type\": \"Pointer\", \"at\": \"c" +
             std::to_string((i + 1) % (kTemplateObjects - 1)) + "\"}]}";
    }
    return s + "]}";
}

struct Pointer : Component {
    static constexpr std::string_view kTypeName = "Pointer";
    ObjectRef at;
    static void describe(Fields<Pointer>& f) { f.add("at", &Pointer::at); }
};

// Objects named o0, o1, ...; each entry names its parent after itself, so that every link
// points forward in the file. A tree links o<i> under o<i/2>; chains are 64 long.
std::string sceneText(size_t count, Shape shape) {
    std::string s = "{\"objects\": [\n";
    if (shape == Shape::Copies) {
        for (size_t i = 0; i < count / kTemplateObjects; ++i)
            s += (i ? ",\n" : "") + ("{\"template\": \"Thousand\", \"name\": \"t" + std::to_string(i) + "\"}");
        return s + "\n]}\n";
    }
    for (size_t i = 0; i < count; ++i) {
        s += i ? ",\n" : "";
        s += "{\"name\": \"o" + std::to_string(i) + "\", \"position\": [1, 0, 2]";
        const bool linked = shape == Shape::Tree ? i > 0 : shape == Shape::Chains && i % 64 != 0;
        if (linked) s += ", \"parent\": \"o" + std::to_string(shape == Shape::Tree ? i / 2 : i - 1) + "\"";
        s += "}";
    }
    return s + "\n]}\n";
}

struct SceneFile {
    fs::path path;
    SceneFile(size_t count, Shape shape) {
        std::string pattern = (fs::temp_directory_path() / "hr-load-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = fs::path(pattern) / "scene.json";
        std::ofstream(path) << sceneText(count, shape);
        std::ofstream(path.parent_path() / "Thousand.json") << templateText();
    }
    ~SceneFile() {
        std::error_code ec;
        fs::remove_all(path.parent_path(), ec);
    }
};

void loadScene(benchmark::State& state, Shape shape) {
    const auto count = static_cast<size_t>(state.range(0));
    SceneFile file(count, shape);
    ComponentRegistry registry;
    registerCoreComponents(registry);
    registry.add<Pointer>();
    LoadOptions options;
    options.templatesDir = file.path.parent_path();
    // A million objects of copies are 70 MB of template text, past what a scene may copy.
    if (shape == Shape::Copies) options.limits.copiedBytes = size_t{256} << 20;
    Engine engine;
    engine.services().log.setEcho(false);
    for (auto _ : state) {
        LoadResult r = loadSceneFile(file.path, 1, engine.services(), registry, options);
        if (!r) {
            state.SkipWithError(r.error.c_str());
            return;
        }
        benchmark::DoNotOptimize(r.scene);
        state.PauseTiming();
        r.scene.reset();
        state.ResumeTiming();
    }
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LoadFlat(benchmark::State& state) { loadScene(state, Shape::Flat); }
void BM_LoadParentTree(benchmark::State& state) { loadScene(state, Shape::Tree); }
void BM_LoadParentChains(benchmark::State& state) { loadScene(state, Shape::Chains); }
void BM_LoadTemplateCopies(benchmark::State& state) { loadScene(state, Shape::Copies); }

#define SIZES ->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()
BENCHMARK(BM_LoadFlat) SIZES;
BENCHMARK(BM_LoadParentTree) SIZES;
BENCHMARK(BM_LoadParentChains) SIZES;
BENCHMARK(BM_LoadTemplateCopies) SIZES;

}  // namespace
}  // namespace hr

BENCHMARK_MAIN();
