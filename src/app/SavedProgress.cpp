#include "app/SavedProgress.h"

#include <filesystem>

#include "levelflow/StoredKeys.h"
#include "platform/scene/Services.h"
#include "platform/store/Store.h"

namespace hr {

std::unique_ptr<Store> openProgress(const CommandLine& cmd, Services& services, std::ostream& err) {
    const std::filesystem::path folder = savesFolder(cmd);
    if (folder.empty()) return Store::inMemory();
    // Loud whether or not the log echoes: a headless run with a trace has it quiet.
    Log& log = services.log;
    const bool echo = log.echo();
    log.setEcho(false);
    const int toErr = log.addListener([&err](std::string_view line) { err << "hayrush: " << line << "\n"; });
    // Made when missing, and said: a mistyped folder would otherwise pass for lost progress.
    std::error_code ec;
    const bool isNew = !std::filesystem::exists(folder, ec);
    auto store = Store::open(folder, log);
    if (isNew && std::filesystem::is_directory(folder, ec))
        log.write("store: made a new folder " + folder.string() + " for the saved progress");
    for (std::string_view key : {keys::Level, keys::Speed, keys::Capacity, keys::Power}) store->setDurable(key);
    log.removeListener(toErr);
    log.setEcho(echo);
    if (store->wasReset()) services.notices.emplace_back(kDamagedNotice);
    if (store->unread()) services.notices.emplace_back(kUnreadNotice);
    return store;
}

void GameStore::close() {
    if (store) store->close();
}

GameStore::~GameStore() {
    if (store) store->setLog(nullptr);
}

}  // namespace hr
