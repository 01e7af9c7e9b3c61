// The animation controllers the game has, read once each from <directory>/<name>.json.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/animation/AnimationController.h"

namespace hr {

class AnimationLibrary {
public:
    // The one the animators use; its directory starts as content/animations (relative to the
    // working folder) until the app sets it.
    static AnimationLibrary& shared();

    void setDirectory(std::filesystem::path dir);
    const std::filesystem::path& directory() const { return directory_; }

    // Null with `error` (file and what is wrong) when the controller is missing or malformed;
    // the answer is kept, so a file is read at most once.
    std::shared_ptr<const AnimationController> get(std::string_view name, std::string* error = nullptr);
    // Puts a controller in place without a file (made in code or by a test).
    void add(std::shared_ptr<const AnimationController> controller);

    // For the scene loader: empty when fine, else the message to reject the scene with.
    std::string validateController(std::string_view name);
    std::string validateState(std::string_view controller, std::string_view state);

    // Animation files are small: a few states of a few keys each.
    static constexpr size_t kAnimationFileBytes = size_t{1} << 20;

    struct Entry {
        std::shared_ptr<const AnimationController> controller;
        std::string error;
        bool fromFile = true;
    };
    // Reads the text of a controller file; `where` names it in the message.
    static Entry parse(std::string_view text, const std::string& name, const std::string& where);

private:
    Entry load(const std::string& name) const;

    std::filesystem::path directory_ = "content/animations";
    std::map<std::string, Entry, std::less<>> entries_;
};

// Shorthands on the shared library.
inline std::string validateController(std::string_view controller) {
    return AnimationLibrary::shared().validateController(controller);
}
inline std::string validateState(std::string_view controller, std::string_view state) {
    return AnimationLibrary::shared().validateState(controller, state);
}

}  // namespace hr
