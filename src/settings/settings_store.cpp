#include "settings/settings_store.h"

#include "settings/setting_names.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <cstdio>
#include <limits>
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

} // namespace kb
