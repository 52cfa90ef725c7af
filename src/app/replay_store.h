#pragma once

#include <QString>

#include <memory>
#include <string>

namespace kb {

// The folder that holds the settings a replay plays against, so that it leaves the user's alone.
// It goes with the program however the program ends (Ctrl+C, SIGTERM, a lost display, a teardown
// cut short): a small keeper process, made before any thread, waits for the program's end and
// removes the folder then. Made while the process has one thread.
class ReplayStoreFolder {
public:
    // None, with the reason in `error`, when the folder cannot be made.
    static std::unique_ptr<ReplayStoreFolder> Make(std::string& error);
    ~ReplayStoreFolder();
    ReplayStoreFolder(const ReplayStoreFolder&) = delete;
    ReplayStoreFolder& operator=(const ReplayStoreFolder&) = delete;

    // The store's file in the folder.
    QString StoreFile() const;

private:
    ReplayStoreFolder(std::string folder, int keeper)
        : folder_(std::move(folder)), keeper_(keeper) {}

    std::string folder_;
    // The keeper sees the program's end as the end of this pipe.
    int keeper_ = -1;
};

} // namespace kb
