#pragma once

#include "settings/integer_store.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

class QSettings;

namespace kb {

// The persisted integers, kept as decimal text at the top level of one QSettings file. QSettings
// compares key names with regard to case on Linux, so this class does the case-blind matching
// itself. Nothing is cached: every read parses the file as it is at that moment, and every write
// is a read and a write of the whole file under its lock, which reaches the file before the call
// returns, so a second copy of the program sees it at once and no copy's write undoes another's.
class SettingsStore final : public IntegerStore {
public:
    // The per-user store of the program: QSettings("Orvane", "KernoBrevo").
    SettingsStore();
    // An INI file at a chosen place, for tools and tests.
    explicit SettingsStore(const QString& iniFilePath);
    ~SettingsStore() override;

    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int ReadInteger(std::string_view name, int defaultValue) override;
    void WriteInteger(std::string_view name, int value) override;
    int WriteIntegerIfHigher(std::string_view name, int value) override;
    // The text stored under that name (in any case), as it is; none when there is no value.
    std::optional<QString> StoredText(std::string_view name);

    // The file the values live in.
    QString FileName() const { return fileName_; }
    // The lock file QSettings takes around each write of the file.
    QString LockFileName() const { return fileName_ + QStringLiteral(".lock"); }

    // Whether a file beside the store, named for it, is what a write cut short by a kill leaves:
    // the store's name and a dot, then the six random letters of a temporary file (with an
    // optional ".lock" or a second six letters, of a write made through such a file). Names a
    // person would give, "backup" or "BACKUP" or "Backup", are not taken for one.
    static bool IsLeftoverName(const QString& storeName, const QString& name);

private:
    struct FileNow;
    // What the file holds at this moment; none when there is no file to read.
    std::unique_ptr<FileNow> ReadNow() const;
    // Under the file's lock: the text held under `name` now goes to `decide`, which stores a
    // new value through the function it is given; the file is then replaced whole. Gives what
    // `decide` gives.
    int EditLocked(std::string_view name,
                   const std::function<int(std::optional<std::string_view>,
                                           const std::function<bool(int)>&)>& decide);
    // Only a regular file, or none yet, is read or written: anything else (a pipe, a device, a
    // folder) would hang or fail, and counts as a store that holds nothing and takes nothing.
    bool Usable() const;
    // An empty lock file that no process holds is what a kill between creating the lock and
    // writing its owner into it leaves; QLockFile would take it for a live lock for 30 s.
    void ClearDeadLock() const;
    // The leftovers of cut writes; only while this store holds the lock, when no write of the
    // file is half done.
    void RemoveLeftovers() const;
    bool HasLeftovers() const;
    // Says once on standard error that the values could not be stored, and why.
    void ReportUnwritable() const;

    QString fileName_;
    mutable bool reportedUnwritable_ = false;
};

} // namespace kb
