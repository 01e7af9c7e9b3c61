// The files this process maps, as /proc/self/smaps lists them, and a way to let go of the pages
// that loading a library left mapped. Loading the software GL driver relocates and starts up a
// code generator of over 100 MB: its relocation tables and start-up code are read once, across
// the whole library, and stay resident (and counted in the process's memory) though nothing
// reads them again. Where /proc is missing the lists are empty and nothing is let go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace hr {

struct FileMapping {
    std::uintptr_t begin = 0, end = 0;
    std::string perms;  // "r-xp" and the like
    std::string path;
    std::size_t residentKb = 0;
    std::size_t writtenKb = 0;  // pages that are the process's own copies (smaps' "Anonymous")
};

// The mappings of files in smaps (or maps) text; the heap, stacks and anonymous mappings are
// left out. Only smaps has the pages' counts; maps is quicker to read.
std::vector<FileMapping> parseFileMappings(std::istream& smaps);
std::vector<FileMapping> fileMappings(const char* list = "/proc/self/smaps");
std::set<std::string> mappedPaths(const std::vector<FileMapping>& mappings);

// A mapping whose resident pages can go with nothing lost: read-only, private, never written
// (every page is the file's own, so one read again comes back unchanged from the page cache),
// of a file outside `kept`.
bool pagesReleasable(const FileMapping& m, const std::set<std::string>& kept);
// Unmaps the resident pages of every such mapping; returns the kilobytes let go.
std::size_t releaseFilePages(const std::set<std::string>& kept);

}  // namespace hr
