// Letting go of the pages a library load left mapped: only pages that are the file's own go,
// and whatever is read again afterwards is what was there before.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/backend/MappedFiles.h"

namespace hr {
namespace {

namespace fs = std::filesystem;

TEST(MappedFiles, ListsTheFileMappingsWithTheirResidentAndWrittenPages) {
    // Seven mappings in the kernel's smaps format, each a header line followed by its sizes. The
    // heap, the mapping without a name and [vdso] belong to no file and must be left out.
    std::istringstream smaps(
        "55ae113dd000-55ae11400000 r--p 00000000 fe:00 101 /usr/bin/game\n"
        "Size:                140 kB\n"
        "Rss:                 136 kB\n"
        "Anonymous:             0 kB\n"
        "VmFlags: rd mr mw me dw sd\n"
        "55ae12000000-55ae14000000 rw-p 00000000 00:00 0                          [heap]\n"
        "Rss:               18228 kB\n"
        "Anonymous:         18228 kB\n"
        "7f78c5000000-7f78cb77c000 r-xp 00000000 fe:00 332525                     /usr/lib/libbig.so.1\n"
        "Rss:               47864 kB\n"
        "Anonymous:             0 kB\n"
        "7f78cb77d000-7f78cbf9b000 r--p 0677c000 fe:00 332525                     /usr/lib/libbig.so.1\n"
        "Rss:                8292 kB\n"
        "Anonymous:          8292 kB\n"
        "7f78cc000000-7f78cc100000 rw-p 00000000 00:00 0\n"
        "Rss:                1024 kB\n"
        "Anonymous:          1024 kB\n"
        "7f78cd000000-7f78cd090000 rw-s 00000000 fe:00 77                         /root/.cache/shader cache/index\n"
        "Rss:                 576 kB\n"
        "Anonymous:             0 kB\n"
        "7ffd1d8dd000-7ffd1d8df000 r-xp 00000000 00:00 0                          [vdso]\n"
        "Rss:                   8 kB\n");
    const std::vector<FileMapping> m = parseFileMappings(smaps);
    // Four of the seven remain. The check is an assertion because the lines below index into the
    // list.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].path, "/usr/bin/game");
    EXPECT_EQ(m[0].residentKb, 136u);
    EXPECT_EQ(m[1].begin, 0x7f78c5000000u);
    EXPECT_EQ(m[1].end, 0x7f78cb77c000u);
    EXPECT_EQ(m[1].perms, "r-xp");
    EXPECT_EQ(m[1].residentKb, 47864u);
    EXPECT_EQ(m[1].writtenKb, 0u);
    EXPECT_EQ(m[2].writtenKb, 8292u);   // relocated data: the process's own copies
    EXPECT_EQ(m[2].residentKb, 8292u);  // not the anonymous mapping's after it
    // The path runs to the end of the line, spaces included.
    EXPECT_EQ(m[3].path, "/root/.cache/shader cache/index");
    // The library's two mappings share one path, so four mappings make three paths.
    EXPECT_EQ(mappedPaths(m),
              (std::set<std::string>{"/usr/bin/game", "/usr/lib/libbig.so.1", "/root/.cache/shader cache/index"}));
}

TEST(MappedFiles, OnlyUnwrittenReadOnlyPrivatePagesOfNewFilesCanGo) {
    const std::set<std::string> kept{"/usr/bin/game"};
    struct Case {
        const char* perms;
        size_t writtenKb, residentKb;
        const char* path;
        bool releasable;
    } cases[] = {
        {"r-xp", 0, 100, "/usr/lib/libbig.so", true},   // code
        {"r--p", 0, 100, "/usr/lib/libbig.so", true},   // constants, tables
        {"r--p", 4, 100, "/usr/lib/libbig.so", false},  // relocated, then made read-only
        {"rw-p", 0, 100, "/usr/lib/libbig.so", false},  // may be written any time
        {"r--s", 0, 100, "/usr/lib/libbig.so", false},  // shared with other processes
        {"r-xp", 0, 0, "/usr/lib/libbig.so", false},    // nothing resident
        {"r-xp", 0, 100, "/usr/bin/game", false},       // mapped before the load
    };
    for (const Case& c : cases) {
        // FileMapping takes the resident size before the written one, the other way round from the
        // table.
        FileMapping m{0x1000, 0x2000, c.perms, c.path, c.residentKb, c.writtenKb};
        EXPECT_EQ(pagesReleasable(m, kept), c.releasable)
            << c.perms << " " << c.writtenKb << " kB written, " << c.residentKb << " kB resident, " << c.path;
    }
}

// Finds the mapping an address falls in, or null if there is none. The end is excluded, since the
// next mapping may begin right there. The result points into the given list and is good only as
// long as that list lives.
const FileMapping* findMapping(const std::vector<FileMapping>& all, const void* at) {
    const auto a = reinterpret_cast<std::uintptr_t>(at);
    for (const FileMapping& m : all)
        if (m.begin <= a && a < m.end) return &m;
    return nullptr;
}

// Two files mapped after the list of kept ones: one only read, one written then made
// read-only. The first lets its pages go and reads back the same; the second keeps its copies.
TEST(MappedFiles, ReleasedPagesReadBackUnchangedAndWrittenCopiesStay) {
    // Taken before the two files are mapped, so both count as new and may be considered for
    // release.
    const std::set<std::string> kept = mappedPaths(fileMappings());
    ASSERT_FALSE(kept.empty()) << "no /proc/self/smaps here";
    const size_t size = 64 * static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("hr-mapped-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto mapFile = [&](const char* name, int prot) {
        std::string bytes(size, '\0');
        // i * 7 repeats every 256 bytes, so alone it would make each block of 4096 bytes the same.
        // Adding i / 4096 shifts each block by one: byte 0 is 0 and byte 4096 is 1, so a page read
        // back from the wrong place would show.
        for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
        // The stream is a temporary, so the file is written out and closed before it is opened
        // again below.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        FILE* f = std::fopen((dir / name).c_str(), "rb");
        // A private mapping: writing to it makes the process's own copies of the pages and leaves
        // the file as it was.
        void* p = mmap(nullptr, size, prot, MAP_PRIVATE, fileno(f), 0);
        // The mapping outlives the closed file.
        std::fclose(f);
        return std::make_pair(static_cast<unsigned char*>(p), bytes);
    };
    auto [readOnly, file] = mapFile("read", PROT_READ);
    auto [written, unused] = mapFile("written", PROT_READ | PROT_WRITE);
    ASSERT_NE(readOnly, MAP_FAILED);
    ASSERT_NE(written, MAP_FAILED);
    unsigned sum = 0;
    // Touching the bytes brings the pages into memory, so there is something to release. The sum
    // is used in a message below, which keeps the loop from being optimised away.
    for (size_t i = 0; i < size; ++i) sum += readOnly[i];
    for (size_t i = 0; i < size; ++i) written[i] = 0xab;
    // Now both mappings are private and read-only, and only the written amount tells them apart.
    mprotect(written, size, PROT_READ);
    const std::vector<FileMapping> mapped = fileMappings();
    const FileMapping* before = findMapping(mapped, readOnly);
    ASSERT_NE(before, nullptr);
    // The number is copied out here, as the mapping's entry describes the state before the
    // release.
    const size_t residentBefore = before->residentKb;
    EXPECT_GT(residentBefore, 0u) << sum;

    // At least, not exactly: other files mapped since the list was taken may give up pages too.
    EXPECT_GE(releaseFilePages(kept), residentBefore);

    const std::vector<FileMapping> after = fileMappings();
    ASSERT_NE(findMapping(after, readOnly), nullptr);
    // Has to come before the comparison below, because reading the bytes brings the pages back
    // into memory.
    EXPECT_EQ(findMapping(after, readOnly)->residentKb, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(readOnly), size), file);
    size_t keptCopies = 0;
    // Had these pages been dropped, they would read back as the file's pattern and the 0xab bytes
    // would be lost.
    for (size_t i = 0; i < size; ++i) keptCopies += written[i] == 0xab;
    EXPECT_EQ(keptCopies, size);
    munmap(readOnly, size);
    munmap(written, size);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace hr
