/*
 * Turns JSON descriptions into scene objects and reports what is wrong with them by file and
 * object. read() makes an object and its nested children at once, but queues parent names in
 * links_ and component entries in pendingFields_, because both may refer to objects that come
 * later. resolveParents() then turns the queued names into parents, and setFields() writes the
 * queued values and validates the result, so both must run after the last read() or readParts().
 * names_ ties the passes together: it refuses duplicates and answers the later lookups by name. A
 * failed check ends the work by exception and undoes nothing, so the caller must drop the
 * half-built scene.
 */
#include "platform/content/ObjectReader.h"

#include <algorithm>
#include <unordered_set>

#include "platform/content/ContentError.h"
#include "platform/content/JsonFile.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/scene/FieldCodecs.h"
#include "platform/scene/FieldRanges.h"

namespace hr {

// The scene, registry and template library are held by reference and must outlive the reader.
ObjectReader::ObjectReader(Scene& scene, const ComponentRegistry& registry, TemplateLibrary& templates,
                           std::filesystem::path file, Kind kind)
    : scene_(scene), registry_(registry), templates_(templates), file_(std::move(file)), kind_(kind) {}

// Growing a deque at its end leaves references to earlier values valid, which matters because
// pendingFields_ points into these values until setFields() has run.
const Json& ObjectReader::keep(Json value) { return kept_.emplace_back(std::move(value)); }
// The reference is to the shared value itself, so it survives the vector growing and moving its
// pointers. The pointer is dereferenced here and must not be null.
const Json& ObjectReader::keep(std::shared_ptr<const Json> value) {
    return *keptShared_.emplace_back(std::move(value));
}

void ObjectReader::fail(std::string_view where, std::string_view problem) const { failContent(file_, where, problem); }

// For the later passes, when file_ no longer tells where an entry stood: once an extended scene
// has been read, file_ names the extending one again.
void ObjectReader::failIn(const std::filesystem::path& file, std::string_view where, std::string_view problem) const {
    failContent(file, where, problem);
}

// A missing key returns the fallback without a range check, so a caller can pass the object's
// present value to leave it as it is. A value that cannot be read and one outside the bound both
// end in fail(), which adds the file and the object to the message.
Vec3 ObjectReader::readVec3(const Json& desc, const char* key, std::string_view where, Vec3 fallback,
                            float bound) const {
    auto it = desc.find(key);
    if (it == desc.end()) return fallback;
    Vec3 v;
    try {
        readValue(v, *it, FieldContext{});
    } catch (const FieldError& e) {
        fail(where, "\"" + std::string(key) + "\": " + e.what());
    }
    if (FieldProblem bad = outOfRange(key, v, -bound, bound)) fail(where, "\"" + bad.field + "\": " + bad.problem);
    return v;
}

// The name is settled first, since the later messages are built on it. The object is then made and
// given its own settings before its parts and children are read. Parent and component fields are
// merely queued here, so the returned object is not finished until resolveParents() and
// setFields() have run.
SceneObject& ObjectReader::read(const Json& desc, std::string_view label, SceneObject* nestedParent,
                                std::string_view defaultName) {
    if (!desc.is_object()) fail(label, "expected an object, got " + shortDump(desc));
    auto tmpl = desc.find("template");
    if (tmpl != desc.end() && !tmpl->is_string())
        fail(label, "\"template\": expected a template name, got " + shortDump(*tmpl));

    // An explicit "name" wins, then the template's name, then defaultName. An entry with just
    // "template": "crate" is thus called "crate", and a second such entry in the same scene fails
    // below as a duplicate, so repeated uses need names of their own.
    std::string name(defaultName);
    if (auto it = desc.find("name"); it != desc.end()) {
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            fail(label, "\"name\": expected a non-empty string, got " + shortDump(*it));
        name = it->get<std::string>();
    } else if (tmpl != desc.end()) {
        name = tmpl->get<std::string>();
    }
    if (name.empty()) fail(label, "missing \"name\"");
    const std::string where = objectLabel(name);

    checkKeys(desc,
              {"name", "template", "tag", "active", "position", "rotation", "scale", "parent", "children", "components",
               "parts"},
              file_, where);
    // Template files are kept self-contained: neither another template nor a link by name is
    // accepted, which leaves "children" as the one way to build their tree.
    if (kind_ == Kind::TemplateFile) {
        if (tmpl != desc.end()) fail(where, "a template file cannot use other templates (\"template\")");
        if (desc.contains("parent"))
            fail(where, "objects of a template file are nested with \"children\"; \"parent\" is for scene files");
    }
    // Nesting already fixes the parent. Accepting a "parent" key too would give the object two,
    // and nextParent() would follow the linked one.
    if (nestedParent && desc.contains("parent"))
        fail(where, "has a \"parent\" key but is nested under " + objectLabel(nestedParent->name()));
    // The name is reserved before the object is made, so a duplicate fails without adding anything
    // to the scene. The null is replaced right after makeObject(), which adds no names itself, so
    // the iterator is still valid then; reading children first could rehash the map and break it.
    auto [named, fresh] = names_.try_emplace(name, nullptr);
    if (!fresh) fail(where, "duplicate object name: an object defined earlier in this file has it");

    SceneObject& object =
        makeObject(tmpl != desc.end() ? &tmpl->get_ref<const std::string&>() : nullptr, name, where, nestedParent);
    named->second = &object;
    // Added before the children are read, so a nested object stands after its parent in made_.
    // Objects inside a template copy are not listed, just the copy's root.
    made_.push_back(&object);
    readProperties(desc, object, where);

    if (auto it = desc.find("components"); it != desc.end()) readComponents(*it, object, tmpl != desc.end(), where);
    if (auto it = desc.find("parts"); it != desc.end()) {
        if (tmpl == desc.end())
            fail(where, "\"parts\" changes the children of a template copy, and this entry uses no template");
        readParts(*it, where, &object);
    }

    if (auto it = desc.find("children"); it != desc.end()) {
        if (!it->is_array()) fail(where, "\"children\": expected a list of objects, got " + shortDump(*it));
        // Children go through the same checks and share names_ with the rest, so a nested object
        // cannot reuse a name from elsewhere in the scene. On a template copy they are made in
        // addition to the children copied from the template.
        for (size_t i = 0; i < it->size(); ++i)
            read((*it)[i], where + ": children[" + std::to_string(i) + "]", &object);
    }

    if (auto it = desc.find("parent"); it != desc.end()) {
        if (!it->is_string()) fail(where, "\"parent\": expected an object name, got " + shortDump(*it));
        // The name is stored unchecked, since the parent may stand further down; resolveParents()
        // looks it up. The file is copied because file_ can change before then.
        links_.push_back({&object, it->get<std::string>(), file_});
    }
    return object;
}

// One running total covers template uses and grid cells together. Reaching the limit is allowed:
// with a limit of 100, copies of 60 and 40 bytes pass and one more byte fails.
void ObjectReader::chargeCopy(size_t bytes, std::string_view where) {
    copiedBytes_ += bytes;
    if (copiedBytes_ > templates_.limits().copiedBytes)
        fail(where, "template uses and grid cells copy more than " + std::to_string(templates_.limits().copiedBytes) +
                        " bytes of content into this scene; use fewer or smaller ones");
}

// Makes either a copy of the named template or an empty object. The checks on name, bytes and
// object count come before the scene is asked for the object, so a refused entry leaves no copy
// behind.
SceneObject& ObjectReader::makeObject(const std::string* tmplName, const std::string& name, std::string_view where,
                                      SceneObject* nestedParent) {
    size_t adds = 1;
    SceneObject* original = nullptr;
    if (tmplName) {
        if (!TemplateLibrary::isPlainName(*tmplName))
            fail(where, "template " + inQuotes(*tmplName) + ": a template is named by its file name, without folders");
        original = templates_.get(*tmplName);
        if (!original)
            fail(where, "template " + inQuotes(*tmplName) + " not found (no file " +
                            textExcerpt(templates_.fileFor(*tmplName).generic_string(), 200) + ")");
        // A copy counts with the number of objects in its template, not as one. With 990 objects
        // in the scene and a limit of 1000, a template of 10 still fits and one of 12 is refused.
        const TemplateLibrary::Size size = templates_.sizeOf(*original);
        adds = size.objects;
        chargeCopy(size.bytes, where);
    }
    // Checked before the copy is made, so that a huge template fails at once.
    const size_t maxObjects = templates_.limits().sceneObjects;
    if (scene_.objects().size() + adds > maxObjects)
        fail(where, "the scene would hold more than " + std::to_string(maxObjects) + " objects");
    if (original) {
        SceneObject& copy = scene_.instantiate(*original, nestedParent);
        // The copy takes the name that read() reserved, so that it matches its key in names_.
        copy.setName(name);
        return copy;
    }
    // Just the root of a template file becomes a template; its nested children are made under it
    // by the ordinary call.
    if (kind_ == Kind::TemplateFile && !nestedParent) return scene_.createTemplate(name);
    return scene_.create(name, nestedParent);
}

// Serves new objects, template copies and "parts" entries alike: a key that is left out changes
// nothing.
void ObjectReader::readProperties(const Json& desc, SceneObject& object, std::string_view where) {
    if (auto it = desc.find("tag"); it != desc.end()) {
        if (!it->is_string() || it->get_ref<const std::string&>().empty())
            fail(where, "\"tag\": expected a non-empty string, got " + shortDump(*it));
        object.setTag(it->get<std::string>());
    }
    if (auto it = desc.find("active"); it != desc.end()) {
        if (!it->is_boolean()) fail(where, "\"active\": expected a boolean, got " + shortDump(*it));
        object.setActive(it->get<bool>());
    }
    // A template copy keeps the template's placement where the entry leaves it out.
    object.setLocalPosition(readVec3(desc, "position", where, object.localPosition(), kMaxLength));
    // Position and scale pass the present value as fallback. The present rotation is a quaternion
    // while the file gives angles, so there is no fallback to pass and the key has to be tested
    // first; without the test, a copy would lose its template's rotation.
    if (desc.contains("rotation")) object.setLocalRotation(Quat::euler(readVec3(desc, "rotation", where, {})));
    object.setLocalScale(readVec3(desc, "scale", where, object.localScale(), kMaxScale));
}

// Finds or adds the component for each entry and sets "enabled" at once, but leaves the other keys
// to setFields(), because a field may refer to an object that is not made yet.
void ObjectReader::readComponents(const Json& list, SceneObject& object, bool fromTemplate, std::string_view where) {
    if (!list.is_array()) fail(where, "\"components\": expected a list, got " + shortDump(list));
    // On a template copy, an entry of a type the template already has sets that component's fields.
    const size_t inherited = fromTemplate ? object.components().size() : 0;
    for (const Json& entry : list) {
        if (!entry.is_object()) fail(where, "component entry: expected an object, got " + shortDump(entry));
        auto typeName = entry.find("type");
        if (typeName == entry.end() || !typeName->is_string())
            fail(where, "component entry without a \"type\" name: " + shortDump(entry));
        const std::string& name = typeName->get_ref<const std::string&>();
        const ComponentType* type = registry_.find(name);
        if (!type) fail(where, "unknown component type " + inQuotes(name));

        // The search stops at the count taken before the loop, so it does not match components
        // added by this list. If a copy has types A and C, the list A, B, B changes A and adds two
        // B components. Two entries for A would both change the first A.
        Component* component = nullptr;
        for (size_t i = 0; i < inherited && !component; ++i)
            if (&object.components()[i]->type() == type) component = object.components()[i].get();
        if (!component) {
            // Reached when a new component is needed, so a type without a create function can
            // still be named to change one the object already has.
            if (!type->create) fail(where, "component " + name + " cannot be made from a scene file");
            component = &object.addComponent(type->create(), *type);
        }
        if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
            if (!enabled->is_boolean())
                fail(where, "component " + name + ": \"enabled\": expected a boolean, got " + shortDump(*enabled));
            component->setEnabled(enabled->get<bool>());
        }
        // The entry is held by pointer, so its JSON must outlive setFields(); callers pass values
        // held by keep(). The file and the label are copied, as both may be gone or changed by
        // then.
        pendingFields_.push_back({component, &entry, file_, std::string(where)});
    }
}

void ObjectReader::readParts(const Json& parts, std::string_view where) { readParts(parts, where, nullptr); }

// A template copy's own children by path, or without a copy the objects made so far by name and
// path: their placement, tag, activation and components, as on the copy itself (a component of
// a type the child has sets that component's fields).
void ObjectReader::readParts(const Json& parts, std::string_view where, SceneObject* copy) {
    const char* whose = copy ? "child paths" : "object names";
    if (!parts.is_object())
        fail(where, "\"parts\": expected an object of " + std::string(whose) + ", got " + shortDump(parts));
    for (const auto& [path, entry] : parts.items()) {
        const std::string label = (where.empty() ? "" : std::string(where) + ": ") + "part \"" + path + "\"";
        SceneObject* child = nullptr;
        if (copy) {
            // An empty path would mean the copy itself, whose settings belong in its own entry, so
            // it is refused like an unknown one.
            child = path.empty() ? nullptr : copy->findDescendant(path);
            if (!child) fail(label, "no child of that path in template copy (names joined by '/')");
        } else {
            // The part before the first slash is looked up in names_, the rest below that object.
            // For "gate/sign/text" slash is 4, giving "gate" and then "sign/text". Without a slash
            // it equals the path's length, and the named object itself is meant.
            const size_t slash = std::min(path.find('/'), path.size());
            auto named = names_.find(path.substr(0, slash));
            if (named != names_.end())
                child = slash == path.size() ? named->second : named->second->findDescendant(path.substr(slash + 1));
            if (!child)
                fail(label, "no object of that name (and path of children below it) in the file this one extends");
        }
        if (!entry.is_object()) fail(label, "expected an object, got " + shortDump(entry));
        checkKeys(entry, {"tag", "active", "position", "rotation", "scale", "components"}, file_, label);
        readProperties(entry, *child, label);
        // Passing true lets entries change components the child already has instead of adding a
        // second one of the type.
        if (auto it = entry.find("components"); it != entry.end()) readComponents(*it, *child, true, label);
    }
}

// Gives the parent an object will have once the links are applied, which lets checkParentChains()
// test the final tree while the scene still has the old one.
SceneObject* ObjectReader::nextParent(SceneObject* object) const {
    auto it = linkedParent_.find(object);
    return it != linkedParent_.end() ? it->second : object->parent();
}

// Works in three steps: look up all names, check the planned tree, then apply it. Checking first
// means that setParent() is not called with a link that closes a loop.
void ObjectReader::resolveParents() {
    for (const ParentLink& link : links_) {
        auto it = names_.find(link.parent);
        if (it == names_.end())
            failIn(link.file, objectLabel(link.child->name()),
                   "parent " + inQuotes(link.parent) + ": no object of that name in this file");
        linkedParent_[link.child] = it->second;
    }
    checkParentChains();
    // Positions in the file are local to the parent.
    for (const ParentLink& link : links_) link.child->setParent(linkedParent_[link.child], false);
}

const std::filesystem::path& ObjectReader::fileOf(const SceneObject* object) const {
    const auto at = static_cast<size_t>(std::find(made_.begin(), made_.end(), object) - made_.begin());
    auto it = std::upper_bound(madeFiles_.begin(), madeFiles_.end(), at,
                               [](size_t i, const auto& start) { return i < start.first; });
    return it == madeFiles_.begin() ? file_ : std::prev(it)->second;
}

// Each object's chain of parents is walked up to the first one whose depth is known, so the
// whole file costs one step per object however its chains are shaped.
void ObjectReader::checkParentChains() {
    constexpr int kWalking = -1;
    std::unordered_map<const SceneObject*, int> depth;
    std::vector<SceneObject*> path;
    for (SceneObject* object : made_) {
        path.clear();
        int above = -1;  // depth of the first ancestor already known; -1 past the top
        for (SceneObject* p = object; p; p = nextParent(p)) {
            // Entering the object as "walking" makes a second meeting with it on the same walk
            // recognizable as a loop.
            auto [it, fresh] = depth.emplace(p, kWalking);
            if (!fresh) {
                // Marks of earlier walks have been replaced by depths, so this one belongs to the
                // current path. The message starts at the repeated object: if C is under A, A
                // under B and B under A, a walk from C reports A -> B -> A and leaves C out.
                if (it->second == kWalking) {
                    auto seen = std::find(path.begin(), path.end(), p);
                    std::string cycle;
                    for (auto c = seen; c != path.end(); ++c) cycle += inQuotes((*c)->name()) + " -> ";
                    failIn(fileOf(p), objectLabel(p->name()), "parent cycle: " + cycle + inQuotes(p->name()));
                }
                above = it->second;
                break;
            }
            path.push_back(p);
        }
        // Goes from the topmost object down. For C under B under A, walked from C, above starts at
        // -1 and the depths become A 0, B 1, C 2. A later walk from B stops at once on its known
        // depth.
        for (auto p = path.rbegin(); p != path.rend(); ++p) depth[*p] = ++above;
        if (depth[object] > templates_.limits().objectDepth)
            failIn(fileOf(object), objectLabel(object->name()),
                   "has " + std::to_string(depth[object]) + " parents above it; at most " +
                       std::to_string(templates_.limits().objectDepth) + " are allowed");
    }
}

// Writes the queued entries in the order they were read, so where two set the same field of a
// component, the later one wins. That is how the parts of an extending scene override values from
// the scene it extends.
void ObjectReader::setFields() {
    FieldContext context;
    // An object of the scene hides a template of the same name. Falling back to templates lets a
    // field refer to a template that has no copy in the scene.
    context.findObject = [this](std::string_view name) -> SceneObject* {
        auto it = names_.find(std::string(name));
        return it != names_.end() ? it->second : templates_.get(name);
    };
    for (const PendingFields& p : pendingFields_) {
        const ComponentType& type = p.component->type();
        const std::string& where = p.where;
        const std::string component = "component " + std::string(type.name) + ": ";
        for (const auto& [key, value] : p.entry->items()) {
            // readComponents() has already handled these two; they are no fields and would fail
            // the lookup below.
            if (key == "type" || key == "enabled") continue;
            const FieldInfo* field = type.field(key);
            if (!field) {
                std::string known;
                for (const FieldInfo& f : type.fields) known += (known.empty() ? "" : ", ") + f.name;
                failIn(p.file, where,
                       component + "unknown field " + inQuotes(key) + " (" +
                           (known.empty() ? std::string("it has no fields") : "fields: " + known) + ")");
            }
            try {
                field->set(*p.component, value, context);
            } catch (const FieldError& e) {
                failIn(p.file, where, component + "field \"" + key + "\": " + e.what());
            } catch (const Json::exception& e) {
                // The JSON library's own errors, such as a value of the wrong type, are caught
                // too, so that they also reach the user with file, object and field.
                failIn(p.file, where, component + "field \"" + key + "\": " + e.what());
            }
        }
    }
    // Only once every component's fields are set: a check may read another component (the
    // vehicle reads the gate's price label, which may stand later in the file).
    std::unordered_set<const Component*> checked;
    for (const PendingFields& p : pendingFields_) {
        const ComponentType& type = p.component->type();
        // A component can have several entries, one from its object and more from parts, but is
        // validated once.
        if (!type.validate || !checked.insert(p.component).second) continue;
        if (FieldProblem bad = type.validate(*p.component, registry_)) {
            // A check may blame another component than the one it ran on; the message then names
            // that one's object and type.
            const Component& at = bad.at ? *bad.at : *p.component;
            failIn(fileSetting(at, bad.field), objectLabel(at.sceneObject().name()),
                   "component " + std::string(at.type().name) + ": " +
                       (bad.field.empty() ? "" : "field \"" + bad.field + "\": ") + bad.problem);
        }
    }
}

// The file whose text holds the value at fault: the last entry that set the field (a level's
// parts set fields of its base's objects), else the last that set any field of the component,
// else the file the object came from (a template copy keeps its template's values).
const std::filesystem::path& ObjectReader::fileSetting(const Component& component, const std::string& field) const {
    // Walks backwards, since the last writer wins. If a base sets "price" and a level's parts set
    // just "color" on the same component, a bad "price" is blamed on the base, while a problem
    // without a field name is blamed on the level.
    const PendingFields* any = nullptr;
    for (auto p = pendingFields_.rbegin(); p != pendingFields_.rend(); ++p) {
        if (p->component != &component) continue;
        if (!field.empty() && p->entry->contains(field)) return p->file;
        if (!any) any = &*p;
    }
    return any ? any->file : fileOf(&component.sceneObject());
}

}  // namespace hr
