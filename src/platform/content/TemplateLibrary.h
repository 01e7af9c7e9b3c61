// The templates a scene uses, read from <folder>/<Name>.json on first use and kept in the scene
// as template objects (no hooks, not found by the finds) for copying at run time.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentLimits.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"

namespace hr {

class ObjectReader;

class TemplateLibrary {
public:
    TemplateLibrary(Scene& scene, const ComponentRegistry& registry, std::filesystem::path folder,
                    const ContentLimits& limits);
    ~TemplateLibrary();
    TemplateLibrary(const TemplateLibrary&) = delete;
    TemplateLibrary& operator=(const TemplateLibrary&) = delete;

    // The root of template `name`, read on first use; null when there is no such file. A bad
    // template file throws ContentError naming that file.
    SceneObject* get(std::string_view name);
    std::filesystem::path fileFor(std::string_view name) const { return folder_ / (std::string(name) + ".json"); }
    // The limits of the scene load these templates are read for.
    const ContentLimits& limits() const { return limits_; }
    // A template name is a file name inside the folder, never a path out of it.
    static bool isPlainName(std::string_view name);

    // What one copy of a template read so far costs: its objects, and its file's size.
    struct Size {
        size_t objects = 0;
        size_t bytes = 0;
    };
    Size sizeOf(const SceneObject& root) const;

    // Every object of every template read so far, with the file it came from.
    void forEachObject(const std::function<void(const SceneObject&, const std::filesystem::path&)>& visit) const;

private:
    struct Entry {
        std::string name;
        SceneObject* root = nullptr;
        std::unique_ptr<ObjectReader> reader;
        Size size;
    };

    Scene& scene_;
    const ComponentRegistry& registry_;
    std::filesystem::path folder_;
    const ContentLimits& limits_;
    std::vector<std::unique_ptr<Entry>> loaded_;
};

}  // namespace hr
