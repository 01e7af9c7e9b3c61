// Scene and template files: any bytes load or are refused with a message naming the file, never
// a crash, a hang or a leak. The input is a scene file, then templates, each after a line
// "--- Name" that names its file (Name.json beside the scene). A scene that loads plays a frame,
// so that its navigation boxes and agents reach the mesh builder and the crowd.
#include "FuzzFiles.h"
#include "platform/content/CoreComponents.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationComponents.h"

namespace hr {
namespace {

// A field of every kind the loader reads.
struct Tile : Component {
    static constexpr std::string_view kTypeName = "Tile";
    bool on = false;
    int32_t count = 0;
    float speed = 0;
    std::string label;
    Vec2 offset{};
    Vec3 stop{};
    Color tint{};
    ObjectRef target;
    ComponentRef<Tile> next;
    std::vector<Vec3> path;
    std::vector<ObjectRef> friends;
    static void describe(Fields<Tile>& f) {
        f.add("on", &Tile::on)
            .add("count", &Tile::count)
            .add("speed", &Tile::speed)
            .add("label", &Tile::label)
            .add("offset", &Tile::offset)
            .add("stop", &Tile::stop)
            .add("tint", &Tile::tint)
            .add("target", &Tile::target)
            .add("next", &Tile::next)
            .add("path", &Tile::path)
            .add("friends", &Tile::friends);
    }
};

struct Setup {
    fuzz::ScratchFolder folder;
    ComponentRegistry registry;
    LoadOptions options;
    Setup() {
        registerCoreComponents(registry);
        registry.add<Tile>();
        registerNavigationComponents(registry);
        options.templatesDir = folder.path;
        options.contract = {{"Grass", "Tile"}};
    }
};

}  // namespace
}  // namespace hr

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hr::Setup setup;
    setup.folder.clear();
    const auto parts = hr::fuzz::splitAt(data, size, "\n--- ");
    for (size_t i = 1; i < parts.size() && i <= 8; ++i) {
        const std::string_view part = parts[i];
        const size_t eol = std::min(part.find('\n'), part.size());
        const std::string name(part.substr(0, eol));
        if (hr::TemplateLibrary::isPlainName(name) && name != "scene")
            setup.folder.write(name + ".json", part.substr(std::min(eol + 1, part.size())));
    }
    const auto file = setup.folder.write("scene.json", parts[0]);
    // An engine per input: its scene goes with it, while the tables it uses are still there.
    hr::Engine engine;
    engine.services().log.setEcho(false);
    hr::LoadResult r = hr::loadSceneFile(file, 1, engine.services(), setup.registry, setup.options);
    if (!r && r.error.rfind(setup.folder.path.generic_string(), 0) != 0) __builtin_trap();  // names no file
    if (r) {
        engine.setScene(std::move(r.scene));
        engine.frame(1.0f / 60);
    }
    return 0;
}
