/*
 * Turns a template name into a tree of objects in the scene and remembers it, so that asking again
 * for a loaded name reads no file. A load parses the file, builds the objects, records the root
 * and only then sets the fields, which may lead back here for other templates. The size lookup and
 * the walk over all objects work from the same list of entries.
 */
#include "platform/content/TemplateLibrary.h"

#include "platform/content/ContentError.h"
#include "platform/content/JsonFile.h"
#include "platform/content/ObjectReader.h"

namespace hr {

namespace {

void visitTree(const SceneObject& o, const std::filesystem::path& file,
               const std::function<void(const SceneObject&, const std::filesystem::path&)>& visit) {
    visit(o, file);
    for (const SceneObject* child : o.children()) visitTree(*child, file, visit);
}

}  // namespace

bool TemplateLibrary::isPlainName(std::string_view name) {
    // Refusing a leading dot rules out "..", and a NUL would end the path early in a system call.
    return !name.empty() && name.front() != '.' && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

TemplateLibrary::TemplateLibrary(Scene& scene, const ComponentRegistry& registry, std::filesystem::path folder,
                                 const ContentLimits& limits)
    : scene_(scene), registry_(registry), folder_(std::move(folder)), limits_(limits) {}

// Defined here because the entries own ObjectReaders, a type the header only declares.
TemplateLibrary::~TemplateLibrary() = default;

SceneObject* TemplateLibrary::get(std::string_view name) {
    for (const auto& e : loaded_)
        if (e->name == name) return e->root;
    if (!isPlainName(name)) return nullptr;
    const std::filesystem::path file = fileFor(name);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;

    // Entries sit behind pointers, so this reference stays good when a nested get grows the list.
    Entry& entry = *loaded_.emplace_back(std::make_unique<Entry>());
    entry.name = std::string(name);
    entry.reader = std::make_unique<ObjectReader>(scene_, registry_, *this, file, ObjectReader::Kind::TemplateFile);
    const Json& rootDesc = entry.reader->keep(readJsonFileOnce(file, limits_.templateFileBytes, &entry.size.bytes));
    // The name may be left out, but one that is present must match: Barn.json holding "Barn2" is
    // rejected.
    if (rootDesc.is_object())
        if (auto it = rootDesc.find("name"); it != rootDesc.end() && *it != name)
            failContent(file, {},
                        "the root object is named " + shortDump(*it) + " but a template is named after its file (\"" +
                            entry.name + "\")");
    entry.root = &entry.reader->read(rootDesc, "root object", nullptr, name);
    // Registered before its fields are set, so that templates may refer to each other.
    entry.reader->setFields();
    entry.size.objects = entry.reader->objectCount();
    return entry.root;
}

TemplateLibrary::Size TemplateLibrary::sizeOf(const SceneObject& root) const {
    // Only roots match; a child object gives a size of zeros.
    for (const auto& e : loaded_)
        if (e->root == &root) return e->size;
    return {};
}

void TemplateLibrary::forEachObject(
    const std::function<void(const SceneObject&, const std::filesystem::path&)>& visit) const {
    // The root is null while an entry's objects are still being read, and stays so if that read
    // throws.
    for (const auto& e : loaded_)
        if (e->root) visitTree(*e->root, e->reader->file(), visit);
}

}  // namespace hr
