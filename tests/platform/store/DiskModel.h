// A disk between SQLite and the real one, for the store tests: it remembers what each file held
// at its last sync, which is all a power cut leaves, and it can make writes fail. Made the
// default file system for as long as it lives.
#pragma once

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

namespace hr::test {

struct DiskFaults {
    // Every write fails with this SQLite code while it is not SQLITE_OK (SQLITE_FULL for a full
    // disk, SQLITE_IOERR_WRITE for a failing one).
    int failWrites = SQLITE_OK;
    // Reads fail with this code (SQLITE_IOERR_READ for a failing disk).
    int failReads = SQLITE_OK;
    // Mapping the -shm index fails with this code (SQLITE_IOERR_SHMSIZE when it cannot grow on
    // a full disk).
    int failIndex = SQLITE_OK;
    // Opening a file whose name ends so fails as a refused permission would.
    std::string refuseOpen;
};

class DiskModel : public DiskFaults {
public:
    using Faults = DiskFaults;
    DiskModel& operator=(const DiskFaults& faults) {
        static_cast<DiskFaults&>(*this) = faults;
        return *this;
    }
    int syncs = 0;

    DiskModel() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "hr-disk-model";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &open;
        vfs_.xDelete = &remove;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~DiskModel() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    DiskModel(const DiskModel&) = delete;
    DiskModel& operator=(const DiskModel&) = delete;

    // Writes into `to` the files of `from` as a power cut would leave them: each as it was at
    // its last sync; a file never synced is not there.
    void powerCut(const std::filesystem::path& from, const std::filesystem::path& to) const {
        std::filesystem::create_directories(to);
        for (const auto& [path, bytes] : synced_)
            if (std::filesystem::path(path).parent_path() == from)
                std::ofstream(to / std::filesystem::path(path).filename(), std::ios::binary) << bytes;
    }

private:
    struct File {
        sqlite3_file base;
        DiskModel* disk;
        const char* path;  // SQLite keeps it alive until the file is closed
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static const sqlite3_io_methods* methods(sqlite3_file* f) { return of(f).real()->pMethods; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* disk = static_cast<DiskModel*>(vfs->pAppData);
        File& f = of(file);
        f.disk = disk;
        f.path = name;
        f.base.pMethods = nullptr;
        if (name && !disk->refuseOpen.empty() && std::string_view(name).ends_with(disk->refuseOpen))
            return SQLITE_CANTOPEN;
        const int rc = disk->real_->xOpen(disk->real_, name, f.real(), flags, outFlags);
        if (f.real()->pMethods) {
            disk->io_ = *f.real()->pMethods;
            fill(disk->io_);
            f.base.pMethods = &disk->io_;
        }
        return rc;
    }
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        auto* disk = static_cast<DiskModel*>(vfs->pAppData);
        disk->synced_.erase(name);
        return disk->real_->xDelete(disk->real_, name, syncDir);
    }

    static void fill(sqlite3_io_methods& io) {
        io.xClose = [](sqlite3_file* f) { return methods(f)->xClose(of(f).real()); };
        io.xRead = [](sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
            if (of(f).disk->failReads != SQLITE_OK) return of(f).disk->failReads;
            return methods(f)->xRead(of(f).real(), p, n, at);
        };
        io.xWrite = [](sqlite3_file* f, const void* p, int n, sqlite3_int64 at) {
            if (of(f).disk->failWrites != SQLITE_OK) return of(f).disk->failWrites;
            return methods(f)->xWrite(of(f).real(), p, n, at);
        };
        io.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) { return methods(f)->xTruncate(of(f).real(), size); };
        io.xSync = [](sqlite3_file* f, int flags) {
            const int rc = methods(f)->xSync(of(f).real(), flags);
            if (rc == SQLITE_OK && of(f).path) of(f).disk->remember(of(f));
            return rc;
        };
        io.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) { return methods(f)->xFileSize(of(f).real(), size); };
        io.xLock = [](sqlite3_file* f, int level) { return methods(f)->xLock(of(f).real(), level); };
        io.xUnlock = [](sqlite3_file* f, int level) { return methods(f)->xUnlock(of(f).real(), level); };
        io.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return methods(f)->xCheckReservedLock(of(f).real(), out);
        };
        io.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return methods(f)->xFileControl(of(f).real(), op, arg);
        };
        io.xSectorSize = [](sqlite3_file* f) { return methods(f)->xSectorSize(of(f).real()); };
        io.xDeviceCharacteristics = [](sqlite3_file* f) { return methods(f)->xDeviceCharacteristics(of(f).real()); };
        io.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
            if (of(f).disk->failIndex != SQLITE_OK) return of(f).disk->failIndex;
            return methods(f)->xShmMap(of(f).real(), page, size, extend, p);
        };
        io.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return methods(f)->xShmLock(of(f).real(), offset, n, flags);
        };
        io.xShmBarrier = [](sqlite3_file* f) { methods(f)->xShmBarrier(of(f).real()); };
        io.xShmUnmap = [](sqlite3_file* f, int drop) { return methods(f)->xShmUnmap(of(f).real(), drop); };
        io.xFetch = [](sqlite3_file* f, sqlite3_int64 at, int n, void** p) {
            return methods(f)->xFetch(of(f).real(), at, n, p);
        };
        io.xUnfetch = [](sqlite3_file* f, sqlite3_int64 at, void* p) {
            return methods(f)->xUnfetch(of(f).real(), at, p);
        };
    }

    void remember(File& f) {
        ++syncs;
        sqlite3_int64 size = 0;
        f.real()->pMethods->xFileSize(f.real(), &size);
        std::string bytes(static_cast<size_t>(size), '\0');
        if (size > 0) f.real()->pMethods->xRead(f.real(), bytes.data(), static_cast<int>(size), 0);
        synced_[f.path] = std::move(bytes);
    }

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    sqlite3_io_methods io_{};
    std::map<std::string, std::string> synced_;
};

}  // namespace hr::test
