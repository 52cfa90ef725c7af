#include "settings/setting_names.h"
#include "settings/settings_store.h"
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
using kb::test::ReadBytes;
using kb::test::TempFolder;
using kb::test::WriteBytes;

constexpr int kDefault = 77;

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// What another tool (or an earlier copy of the program) left in the file, written through
// QSettings itself so that the INI escaping is the real one.
void StoreRaw(const std::filesystem::path& file, const QString& key, const QVariant& value) {
    QSettings raw(Q(file), QSettings::IniFormat);
    raw.setValue(key, value);
    raw.sync();
}

QStringList RawKeys(const std::filesystem::path& file) {
    QSettings raw(Q(file), QSettings::IniFormat);
    return raw.childKeys();
}

class SettingsStoreTest : public ::testing::Test {
protected:
    TempFolder folder_;
    std::filesystem::path file_ = folder_ / "KernoBrevo.conf";
};

TEST(SettingNames, AreTheStoredNamesWithTheirDefaults) {
    EXPECT_EQ(kb::setting::SoundMode, "SoundMode");
    EXPECT_EQ(kb::setting::SoundModeDefault, -1);
    EXPECT_EQ(kb::setting::HiScoreAWrite, "HiScoreA");
    EXPECT_EQ(kb::setting::HiScoreARead, "HiscoreA");
    EXPECT_EQ(kb::setting::HiScoreBWrite, "HiScoreB");
    EXPECT_EQ(kb::setting::HiScoreBRead, "HiscoreB");
    EXPECT_EQ(kb::setting::HiScoreDefault, 0);
}

// --- reading what is stored -------------------------------------------------------------------

struct StoredValueCase {
    const char* label;
    QVariant stored;
    int expected;
};

class ReadStoredValue : public SettingsStoreTest,
                        public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(ReadStoredValue, GivesTheNumberOrTheDefault) {
    StoreRaw(file_, "HiScoreA", GetParam().stored);
    SettingsStore store(Q(file_));
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), GetParam().expected);
}

const StoredValueCase kStoredValues[] = {
    {"MinusOne", QString("-1"), -1},
    {"Zero", QString("0"), 0},
    {"Score", QString("345"), 345},
    {"Largest", QString("2147483647"), INT_MAX},
    {"Smallest", QString("-2147483648"), INT_MIN},
    {"LeadingZeros", QString("007"), 7},
    {"Empty", QString(""), kDefault},
    {"Letters", QString("abc"), kDefault},
    {"Overflow", QString("99999999999"), kDefault},
    {"JustAboveLargest", QString("2147483648"), kDefault},
    {"JustBelowSmallest", QString("-2147483649"), kDefault},
    {"TrailingLetter", QString("12x"), kDefault},
    {"MinusAlone", QString("-"), kDefault},
    {"PlusSign", QString("+5"), kDefault},
    {"InnerBlank", QString("1 2"), kDefault},
    {"HexPrefix", QString("0x10"), kDefault},
    {"Fraction", QString("1.5"), kDefault},
    {"BinaryBytes", QString::fromLatin1("\x01\x02\xfe\xff"), kDefault},
    {"TrailingNul", QString::fromLatin1("12\0", 3), kDefault},
    {"NotTextButBytes", QByteArray("12"), kDefault},
    {"NotTextButList", QStringList{"1", "2"}, kDefault},
};
INSTANTIATE_TEST_SUITE_P(Values, ReadStoredValue, ::testing::ValuesIn(kStoredValues),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsStoreTest, AbsentValueOrMissingFileGivesTheDefault) {
    SettingsStore store(Q(file_));
    EXPECT_EQ(store.ReadInteger("SoundMode", -1), -1);
    EXPECT_EQ(store.ReadInteger("HiscoreA", 0), 0);
    StoreRaw(file_, "Other", QString("5"));
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), kDefault);
}

// --- files that are not what QSettings writes ----------------------------------------------------

struct FileContentCase {
    const char* label;
    std::string bytes;
    int expected;
};

std::string NoiseBytes() {
    std::string bytes;
    for (int i = 0; i < 600; ++i) bytes.push_back(static_cast<char>((i * 73 + 11) & 0xff));
    return bytes;
}

class ReadFileContent : public SettingsStoreTest,
                        public ::testing::WithParamInterface<FileContentCase> {};

TEST_P(ReadFileContent, ReadsQuietlyAndAWriteLeavesAGoodFile) {
    WriteBytes(file_, GetParam().bytes);
    SettingsStore store(Q(file_));
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), GetParam().expected);

    store.WriteInteger("HiScoreB", 12);
    EXPECT_EQ(store.ReadInteger("HiscoreB", kDefault), 12);
    QSettings reread(Q(file_), QSettings::IniFormat);
    EXPECT_EQ(reread.value("HiScoreB").toString(), "12");
    EXPECT_EQ(reread.status(), QSettings::NoError);
}

const FileContentCase kFileContents[] = {
    {"EmptyFile", "", kDefault},
    {"Noise", NoiseBytes(), kDefault},
    {"NulAndHighBytesInValue", Bytes("[General]\nHiScoreA=12\0\xff\n"), kDefault},
    {"Utf16Text", Bytes("\xff\xfe[\0G\0e\0n\0]\0\n\0H\0=\0001\0"), kDefault},
    {"OnlyEquals", "=\n==\n=5\n", kDefault},
    {"ValueInAnotherSection", "[Other]\nHiScoreA=5\n", kDefault},
    {"PlainFile", "[General]\nHiScoreA=5\n", 5},
    {"NoSectionLine", "HiScoreA=5\n", 5},
};
INSTANTIATE_TEST_SUITE_P(Files, ReadFileContent, ::testing::ValuesIn(kFileContents),
                         [](const auto& info) { return std::string(info.param.label); });

// --- names without regard to case
// -----------------------------------------------------------------

struct NamePairCase {
    const char* written;
    const char* read;
};

class NameCase : public SettingsStoreTest, public ::testing::WithParamInterface<NamePairCase> {};

TEST_P(NameCase, ReadFindsWhatWasWrittenUnderAnotherSpelling) {
    SettingsStore writer(Q(file_));
    writer.WriteInteger(GetParam().written, 345);
    SettingsStore reader(Q(file_));
    EXPECT_EQ(reader.ReadInteger(GetParam().read, kDefault), 345);
}

TEST_P(NameCase, WriteReplacesAnotherSpellingLeavingOneValue) {
    StoreRaw(file_, GetParam().read, QString("7"));
    SettingsStore store(Q(file_));
    store.WriteInteger(GetParam().written, 9);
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
    EXPECT_EQ(store.ReadInteger("HISCOREA", kDefault), 2);
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), 1);
}

// --- the written form -------------------------------------------------------------------------

class WrittenForm : public SettingsStoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(WrittenForm, IsDecimalTextAtTheTopLevel) {
    const int value = GetParam();
    char expected[16];
    std::snprintf(expected, sizeof expected, "%d", value);

    SettingsStore store(Q(file_));
    store.WriteInteger("SoundMode", value);

    const std::string text = ReadBytes(file_);
    EXPECT_EQ(text, "[General]\nSoundMode=" + std::string(expected) + "\n");
    QSettings raw(Q(file_), QSettings::IniFormat);
    EXPECT_TRUE(raw.childGroups().isEmpty());
    EXPECT_EQ(raw.value("SoundMode").typeId(), QMetaType::QString);
    EXPECT_EQ(raw.value("SoundMode").toString(), QString(expected));
    EXPECT_EQ(SettingsStore(Q(file_)).ReadInteger("SoundMode", kDefault), value);
}

INSTANTIATE_TEST_SUITE_P(
    Values, WrittenForm, ::testing::Values(-1, 0, 2, 345, INT_MAX, INT_MIN), [](const auto& info) {
        return (info.param < 0 ? "Minus" : "") +
               std::to_string(info.param < 0 ? -static_cast<long long>(info.param) : info.param);
    });

TEST_F(SettingsStoreTest, ResetWritesZeroWhetherOrNotTheValueExisted) {
    StoreRaw(file_, "HiScoreA", QString("120"));
    SettingsStore store(Q(file_));
    store.WriteInteger(kb::setting::HiScoreAWrite, 0);
    store.WriteInteger(kb::setting::HiScoreBWrite, 0);
    QSettings raw(Q(file_), QSettings::IniFormat);
    EXPECT_EQ(raw.value("HiScoreA").toString(), "0");
    EXPECT_EQ(raw.value("HiScoreB").toString(), "0");
}

// --- where the file lives -----------------------------------------------------------------------

TEST_F(SettingsStoreTest, WriteCreatesMissingFolders) {
    const auto nested = folder_ / "a" / "b" / "KernoBrevo.conf";
    SettingsStore store(Q(nested));
    store.WriteInteger("HiScoreA", 3);
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
    EXPECT_EQ(SettingsStore(Q(nested)).ReadInteger("HiscoreA", kDefault), 3);
}

// Tests run as root, for whom permissions do not stop a write; a folder that would have to be made
// inside a regular file cannot be made by anyone.
TEST_F(SettingsStoreTest, UnwritableFolderDropsWritesQuietly) {
    WriteBytes(folder_ / "plain-file", "x");
    const auto blocked = folder_ / "plain-file" / "Orvane" / "KernoBrevo.conf";
    SettingsStore store(Q(blocked));
    store.WriteInteger("SoundMode", 1);
    store.WriteInteger("HiScoreA", 250);
    EXPECT_EQ(store.ReadInteger("SoundMode", -1), -1);
    EXPECT_EQ(store.ReadInteger("HiscoreA", 0), 0);
    EXPECT_EQ(SettingsStore(Q(blocked)).ReadInteger("HiscoreA", 0), 0);
    EXPECT_FALSE(std::filesystem::exists(blocked));
}

// main() points XDG_CONFIG_HOME at a fresh folder before QSettings first looks for it.
TEST(SettingsStoreLocation, PerUserStoreIsTheConfigFileOfOrvaneKernoBrevo) {
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(configHome, nullptr);
    const auto file = std::filesystem::path(configHome) / "Orvane" / "KernoBrevo.conf";

    SettingsStore store;
    EXPECT_EQ(store.ReadInteger("HiscoreA", 0), 0);
    EXPECT_EQ(store.ReadInteger("SoundMode", -1), -1);
    store.WriteInteger("HiScoreA", 42);
    EXPECT_EQ(ReadBytes(file), "[General]\nHiScoreA=42\n");
    EXPECT_EQ(SettingsStore().ReadInteger("HiscoreA", 0), 42);
}

// --- more than one writer ------------------------------------------------------------------------

TEST_F(SettingsStoreTest, EachInstanceSeesTheOtherInstancesWritesAtOnce) {
    SettingsStore first(Q(file_));
    SettingsStore second(Q(file_));
    EXPECT_EQ(second.ReadInteger("HiscoreA", kDefault), kDefault);
    first.WriteInteger("HiScoreA", 10);
    EXPECT_EQ(second.ReadInteger("HiscoreA", kDefault), 10);
    second.WriteInteger("HiScoreA", 20);
    second.WriteInteger("SoundMode", 1);
    EXPECT_EQ(first.ReadInteger("HiscoreA", kDefault), 20);
    EXPECT_EQ(first.ReadInteger("SoundMode", kDefault), 1);
}

// Two copies of the program saving at the same time: each keeps its own values, the shared one
// holds the last write of either, and the file stays whole throughout.
TEST_F(SettingsStoreTest, TwoProcessesWritingLeaveAWholeFile) {
    constexpr int kWrites = 60;
    const char* names[] = {"HiScoreA", "HiScoreB"};
    std::vector<pid_t> children;
    for (const char* own : names) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            {
                SettingsStore store(Q(file_));
                for (int i = 1; i <= kWrites; ++i) {
                    store.WriteInteger(own, i);
                    store.WriteInteger("SoundMode", i % 3);
                    if (store.ReadInteger(own, -1) != i) _exit(1);
                }
            }
            _exit(0);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    QSettings raw(Q(file_), QSettings::IniFormat);
    EXPECT_EQ(raw.status(), QSettings::NoError);
    SettingsStore store(Q(file_));
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), kWrites);
    EXPECT_EQ(store.ReadInteger("HiscoreB", kDefault), kWrites);
    EXPECT_EQ(store.ReadInteger("SoundMode", kDefault), kWrites % 3);
}

// --- files the store cannot use ------------------------------------------------------------------

struct UnusableCase {
    const char* label;
    void (*make)(const std::filesystem::path& file);
    const char* reason; // in the message on standard error
};

const UnusableCase kUnusable[] = {
    {"Fifo", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
     "not a regular file"},
    {"Folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); },
     "not a regular file"},
    {"DanglingLink",
     [](const std::filesystem::path& f) {
         std::filesystem::create_symlink(f.parent_path() / "gone" / "x.conf", f);
     },
     "No such file"},
};

class UnusableFile : public SettingsStoreTest,
                     public ::testing::WithParamInterface<UnusableCase> {};

// Nothing hangs, nothing is shown as stored that a new start would not read, and the user is told
// once which file could not be written and why.
TEST_P(UnusableFile, ReadsTheDefaultAndAWriteIsReportedOnceAndNeverShownAsStored) {
    GetParam().make(file_);
    SettingsStore store(Q(file_));
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), kDefault);
    testing::internal::CaptureStderr();
    store.WriteInteger("HiScoreA", 0);
    store.WriteInteger("HiScoreB", 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(file_.string()), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), kDefault);
    EXPECT_EQ(SettingsStore(Q(file_)).StoredText("HiScoreA"), std::nullopt);
}
INSTANTIATE_TEST_SUITE_P(Files, UnusableFile, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace

int main(int argc, char** argv) {
    // QSettings settles the per-user folder on first use, so it has to be chosen before any test.
    kb::test::TempFolder configHome;
    setenv("XDG_CONFIG_HOME", configHome.path().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
