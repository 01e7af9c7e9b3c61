/*
 * Turns a grid of text rows into object entries, one per character other than '.'. The grid as a
 * whole is checked first: keys, names, spacing, row lengths and the cell count. The rows are then
 * walked again, and each cell's entry is copied from the legend, given its name, position and
 * parent, and passed to the callback. A character with no legend entry is found only in that
 * second walk, so the callback may have received earlier cells when the error is thrown. Legends
 * point into the parsed JSON, which must outlive them.
 */
#include "platform/content/Grid.h"

#include <algorithm>
#include <map>
#include <string>

#include "platform/content/ContentError.h"
#include "platform/content/JsonFile.h"
#include "platform/scene/FieldCodecs.h"

namespace hr {

namespace {

// A FieldError from the inner readValue does not go through here as it is: it becomes a
// ContentError that names the file, the place and the key. An absent key gives the fallback; a
// present key with a bad value throws instead.
template <class V>
V readValue(const Json& grid, const char* key, V fallback, const std::filesystem::path& file, std::string_view where) {
    auto it = grid.find(key);
    if (it == grid.end()) return fallback;
    V v;
    try {
        readValue(v, *it, FieldContext{});
    } catch (const FieldError& e) {
        failContent(file, where, "\"" + std::string(key) + "\": " + e.what());
    }
    return v;
}

// The result points into `grid`, so it holds only while that JSON lives unchanged. Null means the
// key is absent, as an empty string is refused.
const std::string* readString(const Json& grid, const char* key, const std::filesystem::path& file,
                              std::string_view where) {
    auto it = grid.find(key);
    if (it == grid.end()) return nullptr;
    if (!it->is_string() || it->get_ref<const std::string&>().empty())
        failContent(file, where, "\"" + std::string(key) + "\": expected a non-empty string, got " + shortDump(*it));
    return &it->get_ref<const std::string&>();
}

}  // namespace

void readLegend(const Json& value, const std::filesystem::path& file, std::string_view where, Legend& legend) {
    if (!value.is_object())
        failContent(file, where, "\"legend\": expected an object mapping characters to object entries");
    for (const auto& [key, entry] : value.items()) {
        const std::string entryWhere = std::string(where) + (where.empty() ? "" : ": ") + "legend " + inQuotes(key);
        // The size counts bytes, so a character that takes two bytes in UTF-8 is refused too; the
        // rows are likewise read byte by byte.
        if (key.size() != 1 || key == "." || key == " ")
            failContent(file, entryWhere, "legend keys are single characters other than '.' and ' '");
        if (!entry.is_object()) failContent(file, entryWhere, "expected an object entry, got " + shortDump(entry));
        // Name, position and parent come from the grid.
        checkKeys(entry, {"template", "tag", "active", "rotation", "scale", "components", "children", "parts"}, file,
                  entryWhere);
        // The entry is dumped once here for its length, so that expanding a thousand cells from it
        // need not dump it again.
        legend[key[0]] = {&entry, entry.dump().size()};
    }
}

void expandGrid(const Json& grid, const Legend& shared, const std::filesystem::path& file, std::string_view label,
                size_t maxCells, const std::function<void(Json cell, size_t bytes)>& each) {
    std::string where = std::string(label) + ": grid";
    if (!grid.is_object()) failContent(file, where, "expected an object, got " + shortDump(grid));
    checkKeys(grid, {"name", "template", "parent", "origin", "spacing", "rows", "legend"}, file, where);

    const std::string* tmpl = readString(grid, "template", file, where);
    const std::string* name = readString(grid, "name", file, where);
    if (!name && !tmpl) failContent(file, where, "missing \"name\" (the prefix of the patch names)");
    where = "grid " + inQuotes(name ? *name : *tmpl);
    const std::string prefix = name ? *name : *tmpl;
    const std::string* parent = readString(grid, "parent", file, where);
    const Vec3 origin = readValue<Vec3>(grid, "origin", {}, file, where);
    if (!grid.contains("spacing")) failContent(file, where, "missing \"spacing\": [dx, dz]");
    const Vec2 spacing = readValue<Vec2>(grid, "spacing", {}, file, where);
    if (spacing.x <= 0 || spacing.y <= 0) failContent(file, where, "\"spacing\": both steps must be positive");

    auto rows = grid.find("rows");
    if (rows == grid.end() || !rows->is_array() || rows->empty())
        failContent(file, where, "\"rows\": expected a non-empty list of strings");
    for (size_t r = 0; r < rows->size(); ++r)
        if (!(*rows)[r].is_string())
            failContent(file, where, "row " + std::to_string(r) + ": expected a string, got " + shortDump((*rows)[r]));

    // A copy, so the grid's own entries override the shared ones for this grid alone.
    Legend entries = shared;
    auto legend = grid.find("legend");
    if (legend != grid.end())
        readLegend(*legend, file, where, entries);
    else if (shared.empty())
        failContent(file, where, "\"legend\": expected an object mapping characters to object entries");

    const size_t width = (*rows)[0].get_ref<const std::string&>().size();
    size_t cells = 0;
    for (size_t r = 0; r < rows->size(); ++r) {
        const std::string& row = (*rows)[r].get_ref<const std::string&>();
        if (row.size() != width)
            failContent(file, where,
                        "row " + std::to_string(r) + " has " + std::to_string(row.size()) + " cells but row 0 has " +
                            std::to_string(width) + "; every row needs the same length ('.' is no patch)");
        // A row "a..b." of width 5 has three dots and adds 2 cells.
        cells += width - static_cast<size_t>(std::count(row.begin(), row.end(), '.'));
    }
    if (cells > maxCells)
        failContent(
            file, where,
            std::to_string(cells) + " cells, more than the " + std::to_string(maxCells) + " objects a scene may hold");
    for (size_t r = 0; r < rows->size(); ++r) {
        const std::string& row = (*rows)[r].get_ref<const std::string&>();
        for (size_t c = 0; c < row.size(); ++c) {
            if (row[c] == '.') continue;
            auto entry = entries.find(row[c]);
            if (entry == entries.end())
                failContent(file, where,
                            "row " + std::to_string(r) + ", column " + std::to_string(c) + ": '" +
                                std::string(1, row[c]) + "' is not in the legend (of the grid or its scene)");
            // A full copy of the legend entry, since the lines below write into it and other cells
            // use the same entry.
            Json cell = *entry->second.first;
            if (tmpl && !cell.contains("template")) cell["template"] = *tmpl;
            cell["name"] = prefix + "_" + std::to_string(r) + "_" + std::to_string(c);
            // With origin (10, 0, 20) and spacing (2, 3), row 2, column 1 lands at x = 10 + 1 * 2
            // = 12 and z = 20 - 2 * 3 = 14.
            cell["position"] = Json::array(
                {origin.x + static_cast<float>(c) * spacing.x, origin.y, origin.z - static_cast<float>(r) * spacing.y});
            if (parent) cell["parent"] = *parent;
            each(std::move(cell), entry->second.second + prefix.size());
        }
    }
}

}  // namespace hr
