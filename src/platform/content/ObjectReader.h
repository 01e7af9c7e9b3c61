// Builds the objects of one content file (a scene or a template) into a scene, in three passes:
// make every object, then place each under its "parent", then set component fields, so that
// parents and references may name objects defined later in the file.
#pragma once

#include <deque>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/Fields.h"
#include "platform/scene/Scene.h"

namespace hr {

class TemplateLibrary;

class ObjectReader {
public:
    enum class Kind { SceneFile, TemplateFile };

    ObjectReader(Scene& scene, const ComponentRegistry& registry, TemplateLibrary& templates,
                 std::filesystem::path file, Kind kind);

    const std::filesystem::path& file() const { return file_; }
    // The file that objects read from now on come from (a scene file reads the one it extends
    // first); messages about them name it.
    void setFile(std::filesystem::path file) { file_ = std::move(file); }

    // Keeps a value alive for as long as the reader, which reads it in later passes.
    const Json& keep(Json value);
    const Json& keep(std::shared_ptr<const Json> value);

    // Makes the object described by `desc` (and its nested children). `label` names it in
    // messages while its name is not known yet; `defaultName` is used when it has no "name".
    SceneObject& read(const Json& desc, std::string_view label, SceneObject* nestedParent = nullptr,
                      std::string_view defaultName = {});
    // Changes objects made so far, as a copy's "parts" change its children: a scene that extends
    // another names the other's objects, each by its name and a path of child names below it.
    void readParts(const Json& parts, std::string_view where);
    void resolveParents();
    // Sets each component's fields from its entry; once all are set, has each type validate its
    // components.
    void setFields();

    // Objects made so far, template copies counted once by their root.
    size_t objectCount() const { return made_.size(); }
    // Counts the size of a copy (a grid cell, a template use) against the scene's limit;
    // `where` names the copy in the message.
    void chargeCopy(size_t bytes, std::string_view where);

private:
    [[noreturn]] void fail(std::string_view where, std::string_view problem) const;
    [[noreturn]] void failIn(const std::filesystem::path& file, std::string_view where, std::string_view problem) const;
    // Each of x, y and z within +-bound (a rotation's angles: any float).
    Vec3 readVec3(const Json& desc, const char* key, std::string_view where, Vec3 fallback,
                  float bound = std::numeric_limits<float>::max()) const;
    SceneObject& makeObject(const std::string* tmplName, const std::string& name, std::string_view where,
                            SceneObject* nestedParent);
    void readProperties(const Json& desc, SceneObject& object, std::string_view where);
    void readComponents(const Json& list, SceneObject& object, bool fromTemplate, std::string_view where);
    void readParts(const Json& parts, std::string_view where, SceneObject* copy);
    SceneObject* nextParent(SceneObject* object) const;
    void checkParentChains();
    // The file an object of made_ came from, for messages.
    const std::filesystem::path& fileOf(const SceneObject* object) const;
    const std::filesystem::path& fileSetting(const Component& component, const std::string& field) const;

    struct PendingFields {
        Component* component;
        const Json* entry;
        std::filesystem::path file;
        std::string where;  // the object (and part) named in messages
    };
    struct ParentLink {
        SceneObject* child;
        std::string parent;
        std::filesystem::path file;
    };

    Scene& scene_;
    const ComponentRegistry& registry_;
    TemplateLibrary& templates_;
    std::filesystem::path file_;
    Kind kind_;
    std::deque<Json> kept_;
    std::vector<std::shared_ptr<const Json>> keptShared_;
    std::unordered_map<std::string, SceneObject*> names_;
    std::vector<SceneObject*> made_;  // in the order of the files
    // Where each file's objects begin in made_ (a scene file reads the one it extends first).
    std::vector<std::pair<size_t, std::filesystem::path>> madeFiles_;
    size_t copiedBytes_ = 0;
    std::vector<PendingFields> pendingFields_;
    std::vector<ParentLink> links_;
    std::unordered_map<SceneObject*, SceneObject*> linkedParent_;
};

}  // namespace hr
