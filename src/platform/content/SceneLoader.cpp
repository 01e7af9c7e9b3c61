/*
 * Loads a scene file into a new Scene, or returns an error text in place of one. loadScene() first
 * checks the caller's rules against the registry, then has readSceneObjects() feed the file and
 * the scenes it extends to one ObjectReader, which resolves parents and sets fields once
 * everything is read. The finished objects are checked against the tag rules and, for levels, the
 * required objects. The checks inside throw, and loadScene() turns that into the error text, so a
 * failed load hands out no scene.
 */
#include "platform/content/SceneLoader.h"

#include "platform/content/ContentError.h"
#include "platform/content/Grid.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectReader.h"
#include "platform/content/TemplateLibrary.h"

namespace hr {

namespace {

// A scene that "extends" another reads that one's objects first, as if they stood at the top
// of its own list, then its "parts" change them; its grids use the other's legend with its own
// over it. `chain` holds the files on the way, so a loop is refused.
void readSceneObjects(ObjectReader& reader, const std::filesystem::path& file, const ContentLimits& limits,
                      Legend& legend, std::vector<std::filesystem::path> chain = {}) {
    // The reader keeps the document because its queued component entries point into it until
    // setFields() has run, long after this call returns.
    const Json& doc = reader.keep(readJsonFileOnce(file, limits.sceneFileBytes));
    if (!doc.is_object()) failContent(file, {}, "expected an object with an \"objects\" list, got " + shortDump(doc));
    checkKeys(doc, {"extends", "parts", "legend", "objects"}, file, {});
    if (auto base = doc.find("extends"); base != doc.end()) {
        if (!base->is_string() || base->get_ref<const std::string&>().empty())
            failContent(file, {}, "\"extends\": expected a scene file name, got " + shortDump(*base));
        const std::filesystem::path baseFile = file.parent_path() / base->get<std::string>();
        // The file itself is added before the comparison, so a scene extending itself is caught
        // too. With a extending b and b extending a, reading b finds a in the chain and fails in
        // b. Canonical paths make different spellings of one file compare equal.
        chain.push_back(std::filesystem::weakly_canonical(file));
        for (const auto& seen : chain)
            if (seen == std::filesystem::weakly_canonical(baseFile))
                failContent(file, {}, "\"extends\": " + baseFile.generic_string() + " extends this file again");
        // A file that is not there is the fault of the one naming it.
        // Named relative to the naming file's folder, which the message gives in full: a copy
        // of a level outside the scenes folder finds no base there.
        std::error_code ec;
        // With an error code passed in, a path that cannot be examined counts as not found instead
        // of throwing an error that does not name the "extends" entry.
        if (!std::filesystem::exists(baseFile, ec))
            failContent(file, {},
                        "\"extends\": " + textExcerpt(base->get<std::string>(), 200) + " was not found in " +
                            std::filesystem::absolute(baseFile, ec).parent_path().generic_string());
        if (!std::filesystem::is_regular_file(baseFile, ec))
            failContent(file, {}, "\"extends\": " + textExcerpt(baseFile.generic_string(), 200) + " is no scene file");
        // Set around the nested call so that objects and messages of the base carry its file name,
        // and set back before this file's own parts and objects are read.
        reader.setFile(baseFile);
        readSceneObjects(reader, baseFile, limits, legend, chain);
        reader.setFile(file);
    }
    if (auto parts = doc.find("parts"); parts != doc.end()) {
        if (!doc.contains("extends"))
            failContent(file, {}, "\"parts\" changes objects of the scene this one extends, and it extends none");
        // Runs after the base and before this file's own objects, so parts can name what the base
        // made but nothing from the list below.
        reader.readParts(*parts, {});
    }
    // The legend is shared by reference along the chain. The base's grids have been expanded by
    // now, so entries that replace the base's affect this file's grids alone.
    if (auto own = doc.find("legend"); own != doc.end()) readLegend(*own, file, {}, legend);
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) failContent(file, {}, "\"objects\": expected a list of objects");
    for (size_t i = 0; i < objects->size(); ++i) {
        const Json& entry = (*objects)[i];
        const std::string label = "objects[" + std::to_string(i) + "]";
        if (entry.is_object() && entry.contains("grid")) {
            checkKeys(entry, {"grid"}, file, label);
            // The cell is charged before it is made, so a huge grid stops at the limit. It is a
            // temporary, and has to be handed to keep() because read() queues pointers into it.
            expandGrid(entry["grid"], legend, file, label, limits.sceneObjects, [&](Json cell, size_t bytes) {
                reader.chargeCopy(bytes, label);
                reader.read(reader.keep(std::move(cell)), label);
            });
        } else {
            reader.read(entry, label);
        }
    }
}

bool hasComponent(const SceneObject& o, std::string_view type) {
    for (const auto& c : o.components())
        if (c->type().name == type) return true;
    return false;
}

// Returns the first rule the object breaks, as a pointer into the caller's list, or null. Several
// rules may share a tag, and then each of their components is needed.
const ContractRule* brokenRule(const SceneObject& o, const std::vector<ContractRule>& rules) {
    for (const ContractRule& rule : rules)
        if (o.tag() == rule.tag && !hasComponent(o, rule.component)) return &rule;
    return nullptr;
}

// Templates first: a template that breaks the contract is the cause in every copy of it.
void checkContract(const Scene& scene, const TemplateLibrary& templates, const std::filesystem::path& file,
                   const std::vector<ContractRule>& contract) {
    if (contract.empty()) return;
    auto check = [&](const SceneObject& o, const std::filesystem::path& from) {
        if (const ContractRule* rule = brokenRule(o, contract))
            failContent(from, objectLabel(o.name()),
                        "tagged \"" + rule->tag + "\" but has no " + rule->component + " component");
    };
    templates.forEachObject(check);
    for (const SceneObject* o : scene.objects()) check(*o, file);
}

void checkRequiredObjects(const Scene& scene, const std::filesystem::path& file,
                          const std::vector<RequiredObject>& required) {
    // A rule with a tag looks for the first object tagged so; one without looks for any object
    // having the component. With both given, the first tagged object must have the component
    // itself: a later one that has it does not satisfy the rule.
    for (const RequiredObject& r : required) {
        const SceneObject* found = nullptr;
        for (const SceneObject* o : scene.objects())
            if (r.tag.empty() ? hasComponent(*o, r.component) : o->tag() == r.tag) {
                found = o;
                break;
            }
        const std::string needs = "a level needs " + r.what;
        if (!found && r.tag.empty()) failContent(file, {}, "no object has a " + r.component + " component; " + needs);
        if (!found) failContent(file, {}, "no object is tagged \"" + r.tag + "\"; " + needs);
        if (!r.component.empty() && !hasComponent(*found, r.component))
            failContent(file, objectLabel(found->name()),
                        "the first object tagged \"" + r.tag + "\" has no " + r.component + " component; " + needs);
    }
}

// Runs before the scene file is opened. A misspelled component type in the rules would otherwise
// show up as a fault of the content, since no object could have it.
std::string checkRules(const LoadOptions& options, const ComponentRegistry& registry) {
    for (const ContractRule& rule : options.contract)
        if (!registry.find(rule.component))
            return "scene contract: tag \"" + rule.tag + "\" asks for unknown component type \"" + rule.component +
                   "\"";
    for (const RequiredObject& r : options.levelObjects)
        if (!r.component.empty() && !registry.find(r.component))
            return "level objects: " + r.what + " asks for unknown component type \"" + r.component + "\"";
    return {};
}

// The scene is local to the try block until the last step, so an exception destroys it and leaves
// result.scene null.
LoadResult loadScene(const std::filesystem::path& file, int index, Services& services,
                     const ComponentRegistry& registry, const LoadOptions& options, bool level) {
    LoadResult result;
    result.error = checkRules(options, registry);
    if (!result.error.empty()) return result;
    try {
        auto scene = std::make_unique<Scene>(services, index, file.stem().string());
        scene->beginLoading();
        {
            // The library and the reader live just for this block and are gone before
            // finishLoading(). The reader refers to the library, so it is declared second and
            // destroyed first.
            TemplateLibrary templates(*scene, registry, options.templatesDir, options.limits);
            ObjectReader reader(*scene, registry, templates, file, ObjectReader::Kind::SceneFile);
            Legend legend;
            readSceneObjects(reader, file, options.limits, legend);
            // Fields are set after parents, so validation sees the objects in their final tree,
            // and the contract is checked on finished objects.
            reader.resolveParents();
            reader.setFields();
            checkContract(*scene, templates, file, options.contract);
            if (level) checkRequiredObjects(*scene, file, options.levelObjects);
        }
        // Warnings do not stop the load: a non-empty text is logged and the scene is still
        // returned.
        for (const SceneWarning& warning : options.warnings)
            if (std::string w = warning(*scene); !w.empty()) services.log.write(file.generic_string() + ": " + w);
        scene->finishLoading();
        result.scene = std::move(scene);
    } catch (const ContentError& e) {
        // A content error already names its file, so its text is used as it stands; for other
        // exceptions the scene file is put in front. Handlers are tried in order, so the specific
        // one comes first.
        result.error = e.what();
    } catch (const std::exception& e) {
        result.error = file.generic_string() + ": " + e.what();
    }
    return result;
}

}  // namespace

// Loads a file outside the scene list as no level: the contract applies, but the required objects
// are not looked for.
LoadResult loadSceneFile(const std::filesystem::path& file, int index, Services& services,
                         const ComponentRegistry& registry, const LoadOptions& options) {
    return loadScene(file, index, services, registry, options, false);
}

// The returned function owns its list and options but refers to the registry, which must outlive
// it.
SceneFileBuilder sceneListBuilder(SceneList list, const ComponentRegistry& registry, LoadOptions options) {
    return [list = std::move(list), &registry, options = std::move(options)](
               int index, Services& services, std::string& error) -> std::unique_ptr<Scene> {
        if (index < 0 || index >= list.count()) {
            error = "scene " + std::to_string(index) + " is not in the scene list";
            return nullptr;
        }
        // Index 0, the loading scene, is exempt from the required objects; scenes from 1 up are
        // levels. On success the error is overwritten with an empty text, so an old message does
        // not linger.
        LoadResult r = loadScene(list.path(index), index, services, registry, options, index > 0);
        error = std::move(r.error);
        return std::move(r.scene);
    };
}

}  // namespace hr
