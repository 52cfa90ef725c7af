// The settings store's files: what it reads from them, where they live, several writers, files
// it cannot use.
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

// --- reading what is stored -------------------------------------------------------------------

struct StoredValueCase {
    const char* label;
    // A QVariant and not a QString, so that a case can also store a byte array or a list, which
    // QSettings writes in a form of its own.
    QVariant stored;
    int expected;
};

class ReadStoredValue : public SettingsStoreTest,
                        public ::testing::WithParamInterface<StoredValueCase> {};

TEST_P(ReadStoredValue, GivesTheNumberOrTheDefault) {
    // Stored as "HiScoreA" but asked for as "HiscoreA" below: the store has to match names
    // whatever their case. With an exact match even the stored "345" would come back as the
    // default.
    StoreRaw(file_, "HiScoreA", GetParam().stored);
    SettingsStore store(Q(file_));
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), GetParam().expected);
}

// What counts as a number is an optional minus and decimal digits that fit an int: 2147483647 is
// read and 2147483648 gives the default, and likewise at the lower end. Forms that looser parsers
// take, such as "+5" or the leading digits of "12x", are refused whole. TrailingNul passes its
// length of 3 because without it the string would end before the NUL and be a plain, valid "12".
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
// The label becomes the end of the test's name, so each must be unique in its table and hold no
// blanks or punctuation, or GoogleTest rejects the suite.
INSTANTIATE_TEST_SUITE_P(Values, ReadStoredValue, ::testing::ValuesIn(kStoredValues),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsStoreTest, AbsentValueOrMissingFileGivesTheDefault) {
    SettingsStore store(Q(file_));
    EXPECT_EQ(store.ReadInteger("SoundMode", -1), -1);
    EXPECT_EQ(store.ReadInteger("HiscoreA", 0), 0);
    // The file comes into being only now, after the store has already read from the missing one; a
    // file that holds some other value must still give the default.
    StoreRaw(file_, "Other", QString("5"));
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), kDefault);
}

// --- files that are not what QSettings writes ----------------------------------------------------

struct FileContentCase {
    const char* label;
    // A std::string, since several cases hold NUL bytes, at which a plain C string would end.
    std::string bytes;
    int expected;
};

// The step 73 is odd, so the sequence 11, 84, 157, 230, 47... goes through all 256 byte values
// before it repeats, and 600 bytes hold each at least twice: line ends, brackets, equals signs and
// NULs among them. It is the same on every run.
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

    // Another name than the one read above, so this shows that a new value can be stored whatever
    // the file held before.
    store.WriteInteger("HiScoreB", 12);
    EXPECT_EQ(store.ReadInteger("HiscoreB", kDefault), 12);
    // A separate QSettings judges the file from disk: it must parse without a format error, not
    // merely satisfy the store that wrote it.
    QSettings reread(Q(file_), QSettings::IniFormat);
    EXPECT_EQ(reread.value("HiScoreB").toString(), "12");
    EXPECT_EQ(reread.status(), QSettings::NoError);
}

// A value counts under [General] or before any section line, which QSettings treats as the same
// place; one under [Other] does not. Quotes keep blanks in the value, so for " 5\t" the store has
// to drop the outer ones itself to reach 5, while the inner blank of "1 2" still spoils the
// number.
const FileContentCase kFileContents[] = {
    {"EmptyFile", "", kDefault},
    {"Noise", NoiseBytes(), kDefault},
    {"NulAndHighBytesInValue", Bytes("[General]\nHiScoreA=12\0\xff\n"), kDefault},
    {"Utf16Text", Bytes("\xff\xfe[\0G\0e\0n\0]\0\n\0H\0=\0001\0"), kDefault},
    {"OnlyEquals", "=\n==\n=5\n", kDefault},
    {"ValueInAnotherSection", "[Other]\nHiScoreA=5\n", kDefault},
    {"PlainFile", "[General]\nHiScoreA=5\n", 5},
    {"NoSectionLine", "HiScoreA=5\n", 5},
    // The file format drops the blanks around a value; the page's store reads its text alike.
    {"BlanksAroundTheValue", "[General]\nHiScoreA= \t5 \t\n", 5},
    {"QuotedBlanksAroundTheValue", "[General]\nHiScoreA=\" 5\t\"\n", 5},
    {"QuotedBlankInTheValue", "[General]\nHiScoreA=\"1 2\"\n", kDefault},
};
INSTANTIATE_TEST_SUITE_P(Files, ReadFileContent, ::testing::ValuesIn(kFileContents),
                         [](const auto& info) { return std::string(info.param.label); });

// --- where the file lives -----------------------------------------------------------------------

TEST_F(SettingsStoreTest, WriteCreatesMissingFolders) {
    const auto nested = folder_ / "a" / "b" / "KernoBrevo.conf";
    SettingsStore store(Q(nested));
    store.WriteInteger("HiScoreA", 3);
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
    // A new instance, so the 3 can come only from the file.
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
    // Asked of the very instance that took the writes: a value that never reached the disk must
    // not live on in its memory, or a score would show until the program ends and then be gone.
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
    // The whole file is compared. The name has the spelling given to the write, not that of the
    // read before it, and there is no SoundMode line, because reading an absent value stores
    // nothing.
    EXPECT_EQ(ReadBytes(file), "[General]\nHiScoreA=42\n");
    EXPECT_EQ(SettingsStore().ReadInteger("HiscoreA", 0), 42);
}

// --- more than one writer ------------------------------------------------------------------------

TEST_F(SettingsStoreTest, EachInstanceSeesTheOtherInstancesWritesAtOnce) {
    SettingsStore first(Q(file_));
    SettingsStore second(Q(file_));
    // This read makes the second instance look while nothing is stored; if it kept that answer,
    // the next read would miss the 10.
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
                // Made after the fork, so each process has its own store, and in an inner block,
                // so its destructor runs before _exit, which runs none.
                SettingsStore store(Q(file_));
                for (int i = 1; i <= kWrites; ++i) {
                    store.WriteInteger(own, i);
                    // Both children write this name. Whichever comes last, its last value is 60 %
                    // 3 = 0, so the end result does not depend on the order.
                    store.WriteInteger("SoundMode", i % 3);
                    // Nobody else writes this name, so another number here means that the other
                    // process wrote the file back from an outdated copy and lost this value.
                    if (store.ReadInteger(own, -1) != i) _exit(1);
                }
            }
            // _exit and not a return: the child must not go on with the parent's loop and tests,
            // nor destroy the fixture it inherited.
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
    // Run by the test once its folder exists. It returns void because ASSERT_EQ can only be used
    // in such a function.
    void (*make)(const std::filesystem::path& file);
    const char* reason; // in the message on standard error
};

// Opening a FIFO to read blocks until a writer comes, so a store that opened it unchecked would
// hang here. The link's target lies in a folder that does not exist, so it cannot be created
// through the link either.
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
    // A second write under another name: the report is due once for the file, not once for each
    // value.
    store.WriteInteger("HiScoreB", 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(file_.string()), std::string::npos) << said;
    EXPECT_NE(said.find(GetParam().reason), std::string::npos) << said;
    // The first line end is the last character, so exactly one line was written. Empty output
    // would pass this check too, as both sides would then be npos; the two searches above rule
    // that out.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), kDefault);
    // The stored text tells an absent value from a stored one that happens to equal the default.
    EXPECT_EQ(SettingsStore(Q(file_)).StoredText("HiScoreA"), std::nullopt);
}
INSTANTIATE_TEST_SUITE_P(Files, UnusableFile, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace

int main(int argc, char** argv) {
    // QSettings settles the per-user folder on first use, so it has to be chosen before any test.
    kb::test::TempFolder configHome;
    // The 1 replaces a value already set, so the per-user test does not touch the settings of
    // whoever runs it.
    setenv("XDG_CONFIG_HOME", configHome.path().c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    // The tests finish before configHome is destroyed, as the return value is worked out first.
    return RUN_ALL_TESTS();
}
