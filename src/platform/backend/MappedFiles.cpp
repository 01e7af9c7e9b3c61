/*
 * Reads the kernel's text list of this process's memory mappings and gives back resident pages
 * that can be read from their files again. The parser turns each file's header line into an entry
 * and adds the counts from the lines below it. releaseFilePages() lists everything first, then
 * tests each entry and advises the kernel.
 */
#include "platform/backend/MappedFiles.h"

#include <sys/mman.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace hr {

namespace {

// "7f78c5000000-7f78cb77c000 r-xp 00000000 fe:00 332525     /usr/lib/libx.so": a mapping's
// first line; the lines after it (in smaps) are "Name: value" fields, names capitalised.
bool parseHeader(const std::string& line, FileMapping& m) {
    // Addresses are in lower-case hex, so a capital marks a field: "Anonymous:" starts with a hex
    // digit too, and only its capital tells it apart.
    if (line.empty() || !std::isxdigit(static_cast<unsigned char>(line[0])) ||
        std::isupper(static_cast<unsigned char>(line[0])))
        return false;
    unsigned long long begin = 0, end = 0;
    char perms[5] = {};
    int pathAt = 0;
    // Skipped fields and %n do not add to the result, so 3 means both addresses and the
    // permissions were read. %n gives the position where the path starts, which keeps any spaces
    // inside it.
    if (std::sscanf(line.c_str(), "%llx-%llx %4s %*s %*s %*s %n", &begin, &end, perms, &pathAt) < 3) return false;
    m.begin = static_cast<std::uintptr_t>(begin);
    m.end = static_cast<std::uintptr_t>(end);
    m.perms = perms;
    m.path = pathAt > 0 ? line.substr(static_cast<size_t>(pathAt)) : "";
    return true;
}

size_t fieldKb(const std::string& line, const char* name) {
    const std::string prefix = std::string(name) + ":";
    // SIZE_MAX stands for a different field, since 0 is a real count.
    if (line.compare(0, prefix.size(), prefix) != 0) return SIZE_MAX;
    return std::strtoull(line.c_str() + prefix.size(), nullptr, 10);
}

}  // namespace

std::vector<FileMapping> parseFileMappings(std::istream& smaps) {
    std::vector<FileMapping> out;
    bool inFile = false;
    std::string line;
    while (std::getline(smaps, line)) {
        FileMapping m;
        if (parseHeader(line, m)) {
            inFile = !m.path.empty() && m.path[0] == '/';
            if (inFile) out.push_back(std::move(m));
            continue;
        }
        // Without this, the counts of a heap or stack mapping would overwrite those of the last
        // file.
        if (!inFile) continue;
        if (size_t kb = fieldKb(line, "Rss"); kb != SIZE_MAX) out.back().residentKb = kb;
        if (size_t kb = fieldKb(line, "Anonymous"); kb != SIZE_MAX) out.back().writtenKb = kb;
    }
    return out;
}

std::vector<FileMapping> fileMappings(const char* list) {
    std::ifstream in(list);
    return in ? parseFileMappings(in) : std::vector<FileMapping>{};
}

std::set<std::string> mappedPaths(const std::vector<FileMapping>& mappings) {
    std::set<std::string> paths;
    for (const FileMapping& m : mappings) paths.insert(m.path);
    return paths;
}

bool pagesReleasable(const FileMapping& m, const std::set<std::string>& kept) {
    const bool readOnlyPrivate = m.perms.size() == 4 && m.perms[0] == 'r' && m.perms[1] == '-' && m.perms[3] == 'p';
    // Private pages that were written, such as relocated tables made read-only afterwards, exist
    // nowhere else and would be lost, so one such page keeps the whole mapping. Entries read from
    // maps have no resident count and never pass.
    return readOnlyPrivate && m.writtenKb == 0 && m.residentKb > 0 && !kept.count(m.path);
}

size_t releaseFilePages(const std::set<std::string>& kept) {
    size_t released = 0;
    for (const FileMapping& m : fileMappings("/proc/self/smaps"))
        if (pagesReleasable(m, kept) && madvise(reinterpret_cast<void*>(m.begin), m.end - m.begin, MADV_DONTNEED) == 0)
            released += m.residentKb;
    return released;
}

}  // namespace hr
