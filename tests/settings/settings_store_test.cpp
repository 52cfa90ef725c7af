/*
 * Checks the integer settings store against the INI file it leaves on disk. The store tests plant
 * keys with StoreRaw or write through one store, then read back through a store on the same path
 * and, for the written form, straight from the file with RawKeys, ReadBytes or QSettings. The
 * fixture gives each of them a fresh file.
 */
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "store_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using kb::SettingsStore;
using kb::test::Bytes;
using kb::test::kDefault;
using kb::test::Q;
using kb::test::RawKeys;
using kb::test::ReadBytes;
using kb::test::SettingsStoreTest;
using kb::test::StoreRaw;
using kb::test::TempFolder;
using kb::test::WriteBytes;

TEST(SettingNames, AreTheStoredNamesWithTheirDefaults) {
    EXPECT_EQ(kb::setting::SoundMode, "SoundMode");
    EXPECT_EQ(kb::setting::SoundModeDefault, -1);
    EXPECT_EQ(kb::setting::HiScoreAWrite, "HiScoreA");
    // The read name differs from the written one only in the case of one letter, so a saved score
    // is found only if lookup ignores case.
    EXPECT_EQ(kb::setting::HiScoreARead, "HiscoreA");
    EXPECT_EQ(kb::setting::HiScoreBWrite, "HiScoreB");
    EXPECT_EQ(kb::setting::HiScoreBRead, "HiscoreB");
    EXPECT_EQ(kb::setting::HiScoreDefault, 0);
}

// --- names without regard to case
// -----------------------------------------------------------------

struct NamePairCase {
    const char* written;
    const char* read;
};

// SettingsStoreTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class NameCase : public SettingsStoreTest, public ::testing::WithParamInterface<NamePairCase> {};

TEST_P(NameCase, ReadFindsWhatWasWrittenUnderAnotherSpelling) {
    SettingsStore writer(Q(file_));
    writer.WriteInteger(GetParam().written, 345);
    // The writer is still alive here, so the value must be visible without waiting for its
    // destructor.
    SettingsStore reader(Q(file_));
    EXPECT_EQ(reader.ReadInteger(GetParam().read, kDefault), 345);
}

TEST_P(NameCase, WriteReplacesAnotherSpellingLeavingOneValue) {
    StoreRaw(file_, GetParam().read, QString("7"));
    SettingsStore store(Q(file_));
    store.WriteInteger(GetParam().written, 9);
    // QStringList compares with regard to case, so this asks for one key only, in the spelling
    // just written.
    EXPECT_EQ(RawKeys(file_), QStringList{GetParam().written});
    EXPECT_EQ(store.ReadInteger(GetParam().read, kDefault), 9);
}

const NamePairCase kNamePairs[] = {
    {"HiScoreA", "HiscoreA"}, {"HiScoreB", "HiscoreB"}, {"SoundMode", "soundmode"},
    {"HiScoreA", "HISCOREA"}, {"HiScoreA", "HiScoreA"},
};
INSTANTIATE_TEST_SUITE_P(Names, NameCase, ::testing::ValuesIn(kNamePairs), [](const auto& info) {
    return std::string(info.param.written) + "ReadAs" + info.param.read;
});

TEST_F(SettingsStoreTest, WriteRemovesEverySpellingOfTheName) {
    StoreRaw(file_, "hiscorea", QString("1"));
    StoreRaw(file_, "HISCOREA", QString("2"));
    StoreRaw(file_, "HiscoreA", QString("3"));
    // A bystander: the write to HiScoreA must leave this neighbouring name and its 4 alone.
    StoreRaw(file_, "HiScoreB", QString("4"));
    SettingsStore store(Q(file_));
    store.WriteInteger("HiScoreA", 500);
    QStringList keys = RawKeys(file_);
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"HiScoreA", "HiScoreB"}));
    EXPECT_EQ(store.ReadInteger("hiscorea", kDefault), 500);
    EXPECT_EQ(store.ReadInteger("HiscoreB", kDefault), 4);
}

TEST_F(SettingsStoreTest, SeveralSpellingsInTheFileReadTheExactOneFirst) {
    StoreRaw(file_, "HiscoreA", QString("1"));
    StoreRaw(file_, "HISCOREA", QString("2"));
    SettingsStore store(Q(file_));
    // Both keys match when case is ignored, so no fixed pick satisfies 2 here and 1 below; the
    // exact spelling has to win.
    EXPECT_EQ(store.ReadInteger("HISCOREA", kDefault), 2);
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), 1);
}

// --- the written form -------------------------------------------------------------------------

class WrittenForm : public SettingsStoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(WrittenForm, IsDecimalTextAtTheTopLevel) {
    const int value = GetParam();
    // The longest value, -2147483648, takes 11 characters and a NUL, so 16 is enough.
    char expected[16];
    std::snprintf(expected, sizeof expected, "%d", value);

    SettingsStore store(Q(file_));
    store.WriteInteger("SoundMode", value);

    // Read while the store is still open, so WriteInteger must have reached the disk by the time
    // it returns.
    const std::string text = ReadBytes(file_);
    EXPECT_EQ(text, "[General]\nSoundMode=" + std::string(expected) + "\n");
    QSettings raw(Q(file_), QSettings::IniFormat);
    // QSettings files ungrouped keys under [General], which does not count as a group when read
    // back.
    EXPECT_TRUE(raw.childGroups().isEmpty());
    EXPECT_EQ(raw.value("SoundMode").typeId(), QMetaType::QString);
    EXPECT_EQ(raw.value("SoundMode").toString(), QString(expected));
    EXPECT_EQ(SettingsStore(Q(file_)).ReadInteger("SoundMode", kDefault), value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, WrittenForm, ::testing::Values(-1, 0, 2, 345, INT_MAX, INT_MIN), [](const auto& info) {
        // Test names cannot hold a minus sign, so -1 becomes Minus1. The value is widened before
        // it is negated because -INT_MIN overflows an int.
        return (info.param < 0 ? "Minus" : "") +
               std::to_string(info.param < 0 ? -static_cast<long long>(info.param) : info.param);
    });

TEST_F(SettingsStoreTest, ResetWritesZeroWhetherOrNotTheValueExisted) {
    StoreRaw(file_, "HiScoreA", QString("120"));
    SettingsStore store(Q(file_));
    store.WriteInteger(kb::setting::HiScoreAWrite, 0);
    // HiScoreB was never stored, so writing zero must create the key.
    store.WriteInteger(kb::setting::HiScoreBWrite, 0);
    QSettings raw(Q(file_), QSettings::IniFormat);
    EXPECT_EQ(raw.value("HiScoreA").toString(), "0");
    EXPECT_EQ(raw.value("HiScoreB").toString(), "0");
}

} // namespace
