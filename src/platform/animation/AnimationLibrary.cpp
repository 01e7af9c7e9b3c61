/*
 * Loads controllers by name on first request and keeps the outcome, failures included, so a bad
 * file gives the same error again without being reread. Both validate functions go through get and
 * therefore fill the same cache. Changing the directory drops what came from files.
 */
#include "platform/animation/AnimationLibrary.h"

#include "platform/core/StrictJson.h"

namespace hr {

AnimationLibrary& AnimationLibrary::shared() {
    static AnimationLibrary library;
    return library;
}

void AnimationLibrary::setDirectory(std::filesystem::path dir) {
    directory_ = std::move(dir);
    // Controllers put in through add do not depend on the directory and stay. Dropped ones live on
    // while someone still holds their shared pointer.
    std::erase_if(entries_, [](const auto& e) { return e.second.fromFile; });
}

AnimationLibrary::Entry AnimationLibrary::load(const std::string& name) const {
    std::filesystem::path file = directory_ / (name + ".json");
    std::string where = file.string();
    // Keeps the path inside the directory: names such as "../other" or an empty one are refused
    // before the disk is touched.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || name.starts_with("."))
        return {nullptr, inQuotes(name) + " is not an animation controller name", true};
    std::string text, error;
    std::error_code ec;
    // The error_code form reports an unreadable path as false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec))
        return {nullptr, where + ": no such animation controller file", true};
    if (!readFileText(file, kAnimationFileBytes, text, error)) return {nullptr, where + ": " + error, true};
    return parse(text, name, where);
}

AnimationLibrary::Entry AnimationLibrary::parse(std::string_view text, const std::string& name,
                                                const std::string& where) {
    StrictJson j = parseStrictJson(text);
    if (!j) return {nullptr, where + ": " + j.error, true};
    Entry e;
    e.controller = AnimationController::parse(j.value, name, where, e.error);
    return e;
}

std::shared_ptr<const AnimationController> AnimationLibrary::get(std::string_view name, std::string* error) {
    auto it = entries_.find(name);
    if (it == entries_.end()) it = entries_.emplace(std::string(name), load(std::string(name))).first;
    if (error) *error = it->second.error;
    return it->second.controller;
}

void AnimationLibrary::add(std::shared_ptr<const AnimationController> controller) {
    // Copied first, because the next line moves the controller away. An entry of the same name is
    // replaced.
    std::string name = controller->name();
    entries_[name] = {std::move(controller), {}, false};
}

std::string AnimationLibrary::validateController(std::string_view name) {
    std::string error;
    get(name, &error);
    return error;
}

// An empty result means that both the controller and the state exist.
std::string AnimationLibrary::validateState(std::string_view controller, std::string_view state) {
    std::string error;
    auto c = get(controller, &error);
    if (!c) return error;
    if (!c->find(state))
        return "animation controller \"" + std::string(controller) + "\" has no state \"" + std::string(state) + "\"";
    return {};
}

}  // namespace hr
