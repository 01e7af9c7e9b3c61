/*
 * Reads a JSON list of scene files and checks every entry before accepting it. Paths and names are
 * gathered in local vectors and moved into the members only once the whole list has passed.
 * Problems are thrown inside load and turned into its returned message.
 */
#include "platform/content/SceneList.h"

#include "platform/content/ContentError.h"
#include "platform/content/ContentLimits.h"
#include "platform/content/JsonFile.h"

namespace hr {

std::string SceneList::load(const std::filesystem::path& file) {
    // Cleared before reading, so a failed reload leaves an empty list and not the previous one.
    paths_.clear();
    names_.clear();
    std::vector<std::filesystem::path> paths;
    std::vector<std::string> names;
    try {
        const Json doc = readJsonFile(file, kSceneListBytes);
        if (!doc.is_object()) failContent(file, {}, "expected an object with a \"scenes\" list, got " + shortDump(doc));
        checkKeys(doc, {"scenes"}, file, {});
        auto scenes = doc.find("scenes");
        if (scenes == doc.end() || !scenes->is_array() || scenes->empty())
            failContent(file, {}, "\"scenes\": expected a non-empty list of scene files");
        for (size_t i = 0; i < scenes->size(); ++i) {
            const Json& entry = (*scenes)[i];
            const std::string where = "scene " + std::to_string(i);
            if (!entry.is_string() || entry.get_ref<const std::string&>().empty())
                failContent(file, where, "expected a file name, got " + shortDump(entry));
            std::filesystem::path path = file.parent_path() / entry.get<std::string>();
            // With an error code, a path that can't be examined counts as no file and does not
            // throw, so the message can name the entry.
            std::error_code ec;
            if (!std::filesystem::is_regular_file(path, ec))
                failContent(file, where, "no scene file " + path.generic_string());
            // Taken before path is moved from. Both vectors grow together, so one index fits both.
            names.push_back(path.stem().string());
            paths.push_back(std::move(path));
        }
    } catch (const ContentError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return file.generic_string() + ": " + e.what();
    }
    paths_ = std::move(paths);
    names_ = std::move(names);
    return {};
}

}  // namespace hr
