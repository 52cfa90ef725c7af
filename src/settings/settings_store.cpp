#include "settings/settings_store.h"

#include "settings/setting_names.h"
#include "settings/stored_integer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <thread>
#include <utility>
#include <vector>

namespace kb {

namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

bool SameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// A file may hold one value under several spellings (another tool, or a hand edit). The exact
// spelling wins; otherwise the first in the store's own order, so a read is always repeatable.
std::optional<QString> FindKey(const QStringList& keys, const QString& name) {
    if (keys.contains(name)) return name;
    for (const QString& key : keys) {
        if (SameName(key, name)) return key;
    }
    return std::nullopt;
}

// Where QSettings keeps the per-user values on this platform, found without opening them.
QString PerUserFileName() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
           ToQString(setting::Organization) + u'/' + ToQString(setting::Application) +
           QStringLiteral(".conf");
}

// How long a lock file may have been there before it counts as left: QLockFile writes its owner's
// process id a moment after creating the file and taking its flock, and this covers that moment
// many times over.
constexpr std::chrono::milliseconds kLockSettle{20};

bool AsciiLetters(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

// Whether the lock file's content names its owner: QLockFile's first line is a process id, and
// then QLockFile itself can tell whether that process still runs.
bool NamesOwner(int fd) {
    char head[24] = {};
    const ssize_t got = ::pread(fd, head, sizeof head, 0);
    ssize_t digits = 0;
    while (digits < got && head[digits] >= '0' && head[digits] <= '9') ++digits;
    return digits > 0 && digits < got && head[digits] == '\n';
}

std::chrono::milliseconds AgeOf(const struct stat& file) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto since = std::chrono::seconds(now.tv_sec - file.st_mtim.tv_sec) +
                       std::chrono::nanoseconds(now.tv_nsec - file.st_mtim.tv_nsec);
    // A time stamp ahead of the clock is no sign of a live owner either.
    return std::chrono::abs(std::chrono::duration_cast<std::chrono::milliseconds>(since));
}

// Six random letters with both cases in them and a small one first, so that they are never
// mistaken for a name a person gave (see IsLeftoverName).
QString TemporarySuffix() {
    QRandomGenerator* random = QRandomGenerator::global();
    QString suffix;
    suffix += QChar(u'a' + random->bounded(26));
    suffix += QChar(u'A' + random->bounded(26));
    for (int i = 0; i < 4; ++i) {
        const int letter = random->bounded(52);
        suffix += letter < 26 ? QChar(u'a' + letter) : QChar(u'A' + letter - 26);
    }
    return suffix;
}

// QLockFile's own wait sleeps ever longer between its tries, up to seconds at a time, where two
// copies storing at the same moment hold the lock for a millisecond or two.
bool TakeLock(QLockFile& lock) {
    for (;;) {
        if (lock.tryLock(0)) return true;
        if (lock.error() != QLockFile::LockFailedError) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

} // namespace

SettingsStore::SettingsStore() : fileName_(PerUserFileName()) {}

SettingsStore::SettingsStore(const QString& iniFilePath) : fileName_(iniFilePath) {}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::Usable() const {
    const QFileInfo info(fileName_);
    return !info.exists() || info.isFile();
}

void SettingsStore::ReportUnwritable() const {
    if (reportedUnwritable_) return;
    reportedUnwritable_ = true;
    QString why = QStringLiteral("it is not a regular file");
    if (Usable()) {
        // QSettings does not say why; a trial write the way it writes says it.
        QSaveFile probe(fileName_);
        why = probe.open(QIODevice::WriteOnly) ? QStringLiteral("the write failed")
                                               : probe.errorString();
        probe.cancelWriting();
    }
    std::fprintf(stderr,
                 "kernobrevo: the settings could not be stored in %s (%s); this run goes on "
                 "with the values it has\n",
                 qPrintable(fileName_), qPrintable(why));
}

// QSettings keeps what it last read of a file and reads it again only when the file's size or
// its time stamp, to the millisecond, has changed. A file that another copy of the program
// replaced within one tick of the file system's clock (a few milliseconds) with as many bytes
// shows neither: QSettings would go on giving the values that were replaced, and write them back
// with its next change, undoing the other copy's write. So every look at the file parses a copy
// of its bytes, in memory (an anonymous file, which a kill leaves nothing of), under a name
// QSettings has not read lately: QSettings keeps the parses of at most a few files it no longer
// has open, and the names go round more of them than that.
struct SettingsStore::FileNow {
    ~FileNow() {
        values.reset();
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    std::unique_ptr<QSettings> values;
};

namespace {

constexpr int kFirstCopyName = 600;
constexpr int kCopyNames = 16;

// An anonymous file holding `bytes`, under a descriptor of the round of names when there is one
// free.
int InMemory(const QByteArray& bytes) {
    const int made = ::memfd_create("kernobrevo-store", MFD_CLOEXEC);
    if (made < 0) return -1;
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(made, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(made);
            return -1;
        }
        written += n;
    }
    static int turn = 0;
    const int named = ::fcntl(made, F_DUPFD_CLOEXEC, kFirstCopyName + turn++ % kCopyNames);
    if (named < 0) return made;
    ::close(made);
    return named;
}

} // namespace

std::unique_ptr<SettingsStore::FileNow> SettingsStore::ReadNow() const {
    if (!Usable()) return nullptr;
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    // One open file is one version of it, whatever renames happen meanwhile.
    const QByteArray bytes = file.readAll();
    auto now = std::make_unique<FileNow>();
    now->fd = InMemory(bytes);
    if (now->fd < 0) return nullptr;
    now->values = std::make_unique<QSettings>(QStringLiteral("/proc/self/fd/%1").arg(now->fd),
                                              QSettings::IniFormat);
    now->values->setFallbacksEnabled(false);
    return now;
}

namespace {

// The text held under that name (in any case); none when absent, or when it is no text at all
// (a value some other tool stored as bytes or as a list is no number of ours).
std::optional<QString> TextIn(const QSettings& values, const QString& name) {
    const std::optional<QString> key = FindKey(values.childKeys(), name);
    if (!key) return std::nullopt;
    const QVariant value = values.value(*key);
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    return value.toString();
}

} // namespace

int SettingsStore::ReadInteger(std::string_view name, int defaultValue) {
    const std::optional<QString> text = StoredText(name);
    if (!text) return defaultValue;
    return ReadStoredInteger(text->toStdString()).value_or(defaultValue);
}

std::optional<QString> SettingsStore::StoredText(std::string_view name) {
    const std::unique_ptr<FileNow> now = ReadNow();
    if (!now) return std::nullopt;
    return TextIn(*now->values, ToQString(name));
}

void SettingsStore::WriteInteger(std::string_view name, int value) {
    EditLocked(name,
               [value](std::optional<std::string_view>, const std::function<bool(int)>& store) {
                   store(value);
                   return value;
               });
}

int SettingsStore::WriteIntegerIfHigher(std::string_view name, int value) {
    return EditLocked(name, [value](std::optional<std::string_view> stored,
                                    const std::function<bool(int)>& store) {
        return WriteIfHigher(stored, value, store);
    });
}

int SettingsStore::EditLocked(std::string_view name,
                              const std::function<int(std::optional<std::string_view>,
                                                      const std::function<bool(int)>&)>& decide) {
    const QString wanted = ToQString(name);
    bool unwritable = !Usable();
    // A link in the store's place is written through, to the file it names; a dangling one
    // cannot be.
    const QFileInfo named(fileName_);
    if (named.isSymLink() && !named.exists()) unwritable = true;
    // The folders a first write needs.
    if (!unwritable && !named.exists() && !QDir().mkpath(named.absolutePath())) unwritable = true;

    ClearDeadLock();
    QLockFile lock(LockFileName());
    if (!unwritable && !TakeLock(lock)) unwritable = true;
    if (unwritable) {
        // Nothing is stored; the caller goes on with what `decide` settles against the file as
        // it can be read, and the user is told once.
        ReportUnwritable();
        const std::optional<QString> text = StoredText(name);
        const std::string held = text ? text->toStdString() : std::string();
        return decide(text ? std::optional<std::string_view>(held) : std::nullopt,
                      [](int) { return false; });
    }
    RemoveLeftovers();

    const std::unique_ptr<FileNow> now = ReadNow();
    const std::optional<QString> text = now ? TextIn(*now->values, wanted) : std::nullopt;
    const std::string held = text ? text->toStdString() : std::string();

    // QSettings cannot write the file while the lock is taken, so the new file is made whole
    // beside it, by QSettings, and then put in its place, as QSettings itself does.
    const QFileInfo target(named.exists() ? named.canonicalFilePath() : fileName_);
    const auto replace = [&](int value) {
        const QString next = target.filePath() + u'.' + TemporarySuffix();
        bool made = false;
        {
            QSettings whole(next, QSettings::IniFormat);
            if (now) {
                for (const QString& key : now->values->allKeys()) {
                    if (!key.contains(u'/') && SameName(key, wanted)) continue;
                    whole.setValue(key, now->values->value(key));
                }
            }
            whole.setValue(wanted, QString::number(value));
            whole.sync();
            made = whole.status() == QSettings::NoError;
        }
        if (made && target.exists()) QFile::setPermissions(next, target.permissions());
        if (made && ::rename(QFile::encodeName(next).constData(),
                             QFile::encodeName(target.filePath()).constData()) == 0)
            return true;
        QFile::remove(next);
        ReportUnwritable();
        return false;
    };
    return decide(text ? std::optional<std::string_view>(held) : std::nullopt, replace);
}

void SettingsStore::ClearDeadLock() const {
    const QByteArray path = QFile::encodeName(LockFileName());
    for (;;) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) return;
        std::chrono::milliseconds wait{0};
        struct stat opened {};
        // A living owner holds the file's flock from just after creating it until it removes it.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && !NamesOwner(fd)) {
            const std::chrono::milliseconds age = AgeOf(opened);
            struct stat now {};
            if (age < kLockSettle)
                wait = kLockSettle - age;
            else if (::stat(path.constData(), &now) == 0 && now.st_dev == opened.st_dev &&
                     now.st_ino == opened.st_ino)
                ::unlink(path.constData());
        }
        ::close(fd);
        if (wait.count() == 0) return;
        std::this_thread::sleep_for(wait);
    }
}

bool SettingsStore::IsLeftoverName(const QString& storeName, const QString& name) {
    if (!name.startsWith(storeName + u'.')) return false;
    const QStringView rest = QStringView(name).mid(storeName.size() + 1);
    if (rest.size() < 6 || !AsciiLetters(rest.first(6))) return false;
    const QStringView tail = rest.mid(6);
    const bool tailFits = tail.isEmpty() || tail == u".lock" ||
                          (tail.size() == 7 && tail[0] == u'.' && AsciiLetters(tail.mid(1)));
    if (!tailFits) return false;
    // A temporary file's letters are drawn from both cases; a word is in one case, or capitalised.
    const QStringView random = rest.first(6);
    const auto small = [](QChar c) { return c >= u'a' && c <= u'z'; };
    const bool anySmall = std::any_of(random.begin(), random.end(), small);
    const bool anyCapital = !std::all_of(random.begin(), random.end(), small);
    const bool capitalised =
        !small(random[0]) && std::all_of(random.begin() + 1, random.end(), small);
    return anySmall && anyCapital && !capitalised;
}

namespace {

// The leftovers lie beside the file itself, wherever a link to it points.
QFileInfoList Leftovers(const QString& fileName) {
    const QFileInfo named(fileName);
    const QFileInfo store(named.exists() ? named.canonicalFilePath() : fileName);
    const QFileInfoList near = store.dir().entryInfoList(
        {store.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    QFileInfoList found;
    for (const QFileInfo& entry : near) {
        // Only what this user's own writes could have left.
        if (entry.ownerId() == ::getuid() &&
            SettingsStore::IsLeftoverName(store.fileName(), entry.fileName()))
            found.append(entry);
    }
    return found;
}

} // namespace

bool SettingsStore::HasLeftovers() const {
    return !Leftovers(fileName_).isEmpty();
}

void SettingsStore::RemoveLeftovers() const {
    for (const QFileInfo& entry : Leftovers(fileName_)) QFile::remove(entry.filePath());
}

} // namespace kb
