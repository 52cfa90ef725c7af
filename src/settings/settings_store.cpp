#include "settings/settings_store.h"

#include "settings/setting_names.h"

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
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

} // namespace

SettingsStore::SettingsStore() : fileName_(PerUserFileName()) {
    if (Usable()) settings_ = Open();
}

SettingsStore::SettingsStore(const QString& iniFilePath)
    : iniFilePath_(iniFilePath), fileName_(iniFilePath) {
    if (Usable()) settings_ = Open();
}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<QSettings> SettingsStore::Open() const {
    auto settings = iniFilePath_ ? std::make_unique<QSettings>(*iniFilePath_, QSettings::IniFormat)
                                 : std::make_unique<QSettings>(ToQString(setting::Organization),
                                                               ToQString(setting::Application));
    // The organisation-wide and system-wide files are not ours to read values from.
    settings->setFallbacksEnabled(false);
    return settings;
}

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

std::optional<int> SettingsStore::ParseStoredInteger(const QString& text) {
    qsizetype pos = 0;
    const bool negative = text.startsWith(u'-');
    if (negative) pos = 1;
    if (pos == text.size()) return std::nullopt;

    // Accumulated as a negative number, whose range is the wider one.
    constexpr std::int64_t kLowest = std::numeric_limits<int>::min();
    std::int64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        magnitude = magnitude * 10 + (c - u'0');
        if (-magnitude < kLowest) return std::nullopt;
    }
    if (negative) return static_cast<int>(-magnitude);
    if (magnitude > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(magnitude);
}

int SettingsStore::ReadInteger(std::string_view name, int defaultValue) {
    if (!settings_) return defaultValue;
    // Picks up what another copy of the program wrote since the last look.
    settings_->sync();
    const std::optional<QString> key = FindKey(settings_->childKeys(), ToQString(name));
    if (!key) return defaultValue;

    // Only text counts: a value some other tool stored as bytes or as a list is no number of ours.
    const QVariant value = settings_->value(*key);
    if (value.typeId() != QMetaType::QString) return defaultValue;
    return ParseStoredInteger(value.toString()).value_or(defaultValue);
}

std::optional<QString> SettingsStore::StoredText(std::string_view name) {
    if (!settings_) return std::nullopt;
    settings_->sync();
    const std::optional<QString> key = FindKey(settings_->childKeys(), ToQString(name));
    if (!key) return std::nullopt;
    return settings_->value(*key).toString();
}

void SettingsStore::WriteInteger(std::string_view name, int value) {
    // A write that cannot reach the file is dropped here rather than left pending in QSettings,
    // where later reads would see a value that was never stored. (This also creates the folder.)
    if (!settings_ || !settings_->isWritable()) {
        ReportUnwritable();
        return;
    }

    ClearDeadLock();
    if (HasLeftovers()) {
        QLockFile lock(LockFileName());
        if (lock.lock()) RemoveLeftovers();
    }

    const QString wanted = ToQString(name);
    settings_->sync();
    // What the file holds now, to put back if the new value cannot be saved.
    std::vector<std::pair<QString, QVariant>> before;
    for (const QString& key : settings_->childKeys())
        before.emplace_back(key, settings_->value(key));
    for (const QString& key : settings_->childKeys()) {
        if (key != wanted && SameName(key, wanted)) settings_->remove(key);
    }
    settings_->setValue(wanted, QString::number(value));
    // QSettings takes the file's lock and replaces the file whole, so a reader never meets half a
    // file.
    settings_->sync();
    // A file it could not parse reads as FormatError until it is written whole again.
    if (settings_->status() != QSettings::AccessError) return;
    // Every QSettings of this file shares what it holds in memory: unless the unsaved change is
    // taken back there, a later read would show a value that the next start will not find.
    for (const QString& key : settings_->childKeys()) settings_->remove(key);
    for (const auto& [key, old] : before) settings_->setValue(key, old);
    settings_->sync();
    settings_ = Open();
    ReportUnwritable();
}

int SettingsStore::WriteIntegerIfHigher(std::string_view name, int value) {
    const auto unwritable = [&] {
        ReportUnwritable();
        return std::max(value, ReadInteger(name, value));
    };
    if (!settings_ || !settings_->isWritable()) return unwritable();
    // A link in the store's place is written through, to the file it names; a dangling one cannot
    // be, as a plain write finds.
    const QFileInfo named(fileName_);
    if (named.isSymLink() && !named.exists()) return unwritable();

    ClearDeadLock();
    // Whatever QSettings still had to write would make it wait for the lock taken below, held by
    // this very process, for ever.
    settings_->sync();
    if (settings_->status() == QSettings::AccessError) return unwritable();
    QLockFile lock(LockFileName());
    if (!lock.lock()) return unwritable();
    RemoveLeftovers();

    // With nothing to write QSettings reads the file without taking the lock.
    settings_->sync();
    const QString wanted = ToQString(name);
    if (const std::optional<QString> key = FindKey(settings_->childKeys(), wanted)) {
        const QVariant stored = settings_->value(*key);
        if (stored.typeId() == QMetaType::QString) {
            const std::optional<int> held = ParseStoredInteger(stored.toString());
            if (held && *held >= value) return *held;
        }
    }

    // QSettings cannot write the file while the lock is taken, so the new file is made whole
    // beside it, by QSettings, and then put in its place, as QSettings itself does.
    const QFileInfo target(named.exists() ? named.canonicalFilePath() : fileName_);
    const QString next = target.filePath() + u'.' + TemporarySuffix();
    bool made = false;
    {
        QSettings whole(next, QSettings::IniFormat);
        for (const QString& key : settings_->allKeys()) {
            if (!key.contains(u'/') && SameName(key, wanted)) continue;
            whole.setValue(key, settings_->value(key));
        }
        whole.setValue(wanted, QString::number(value));
        whole.sync();
        made = whole.status() == QSettings::NoError;
    }
    if (made && target.exists()) QFile::setPermissions(next, target.permissions());
    if (!made || ::rename(QFile::encodeName(next).constData(),
                          QFile::encodeName(target.filePath()).constData()) != 0) {
        QFile::remove(next);
        lock.unlock();
        ReportUnwritable();
        return value;
    }
    settings_->sync();
    return value;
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
