// The store's file as found on the disk: any bytes (a file, and after "\n--wal--\n" its
// write-ahead log) open as a store, are moved aside as damaged or are played from memory,
// never a crash; a store that opens takes a write.
#include "FuzzFiles.h"
#include "platform/core/Log.h"
#include "platform/store/Store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static hr::fuzz::ScratchFolder folder;
    static hr::Log log;
    log.setEcho(false);
    folder.clear();
    const auto parts = hr::fuzz::splitAt(data, size, "\n--wal--\n");
    folder.write("progress.db", parts[0]);
    if (parts.size() > 1) folder.write("progress.db-wal", parts[1]);
    auto store = hr::Store::open(folder.path, log);
    store->set("Level", 1);
    for (const auto& [key, value] : store->all()) (void)store->get(key);
    return 0;
}
