#pragma once

// What the settings store's tests share: a store file in a fresh folder, and the file's raw
// content as QSettings itself writes and reads it.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <filesystem>

namespace kb::test {

inline constexpr int kDefault = 77;

inline QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// What another tool (or an earlier copy of the program) left in the file, written through
// QSettings itself so that the INI escaping is the real one.
inline void StoreRaw(const std::filesystem::path& file, const QString& key, const QVariant& value) {
    QSettings raw(Q(file), QSettings::IniFormat);
    raw.setValue(key, value);
    raw.sync();
}

inline QStringList RawKeys(const std::filesystem::path& file) {
    QSettings raw(Q(file), QSettings::IniFormat);
    return raw.childKeys();
}

class SettingsStoreTest : public ::testing::Test {
protected:
    TempFolder folder_;
    std::filesystem::path file_ = folder_ / "KernoBrevo.conf";
};

} // namespace kb::test
