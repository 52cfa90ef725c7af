#pragma once

#include <QString>

#include <memory>
#include <string>

namespace kb {

// A folder for a settings store of the run's own (a replay's, the simulator's), so that the run
// leaves the user's alone. It goes with the program however the program ends (Ctrl+C, SIGTERM, a
// lost display, a teardown cut short): a small keeper process waits for the program's end and
// removes the folder then. Made while the process has one thread, before any other starts.
class OwnStoreFolder {
public:
    // None, with the reason in `error`, when the folder cannot be made.
    static std::unique_ptr<OwnStoreFolder> Make(std::string& error);
    ~OwnStoreFolder();
    OwnStoreFolder(const OwnStoreFolder&) = delete;
    OwnStoreFolder& operator=(const OwnStoreFolder&) = delete;

    // The store's file in the folder.
    QString StoreFile() const;

private:
    OwnStoreFolder(std::string folder, int keeper) : folder_(std::move(folder)), keeper_(keeper) {}

    std::string folder_;
    // The keeper sees the program's end as the end of this pipe.
    int keeper_ = -1;
};

} // namespace kb
