#include "app/SavedProgress.h"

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
    auto store = Store::open(folder, log);
    log.removeListener(toErr);
    log.setEcho(echo);
    if (store->wasReset()) services.notices.emplace_back(kDamagedNotice);
    if (!store->persistent()) services.notices.emplace_back(kNotSavedNotice);
    return store;
}

}  // namespace hr
