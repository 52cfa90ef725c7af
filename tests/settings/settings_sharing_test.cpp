// The store shared by several copies of the program, and what a copy killed in the middle of a
// write leaves for the next: the best score kept against what the file holds now, a lock left by
// a dead process, the temporary files of cut writes.
#include "settings/settings_store.h"
#include "store_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <QLockFile>
#include <QSettings>
#include <QVariant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using kb::SettingsStore;
using kb::test::kDefault;
using kb::test::Q;
using kb::test::ReadBytes;
using kb::test::SettingsStoreTest;
using kb::test::StoreRaw;
using kb::test::WriteBytes;

// Runs `work` in a child process and gives its exit status; a child still busy after `limit` is
// killed, which is how a write held up by a lock shows.
int InChild(const std::function<int()>& work, std::chrono::seconds limit) {
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(static_cast<unsigned>(limit.count()));
        _exit(work());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// --- a best score kept against what the store holds ------------------------------------------

struct HigherCase {
    const char* label;
    const char* stored; // as text under "HiScoreA"; null for none
    int value;
    int held; // what the call gives
    bool written;
};

const HigherCase kHigher[] = {
    {"NothingStored", nullptr, 5, 5, true},
    {"Lower", "300", 200, 300, false},
    {"Equal", "300", 300, 300, false},
    {"Higher", "300", 301, 301, true},
    {"NoNumberIsBeaten", "12x", 0, 0, true},
    {"NegativeIsBeatenByZero", "-5", 0, 0, true},
    {"WholeStoredValueCounts", "1500", 999, 1500, false},
};

class WriteIfHigher : public SettingsStoreTest, public ::testing::WithParamInterface<HigherCase> {};

// The other values of the file, in a group too, come through as a plain write leaves them.
TEST_P(WriteIfHigher, StoresOnlyWhatBeatsTheFileAndLeavesTheFileAPlainWriteWouldLeave) {
    const HigherCase& c = GetParam();
    const auto plain = folder_ / "plain.conf";
    for (const auto& file : {file_, plain}) {
        StoreRaw(file, "SoundMode", "1");
        StoreRaw(file, "Elsewhere/Zoom", "2");
        if (c.stored) StoreRaw(file, "HiScoreA", c.stored);
    }
    const std::string before = ReadBytes(file_);

    SettingsStore store(Q(file_));
    EXPECT_EQ(store.WriteIntegerIfHigher("HiScoreA", c.value), c.held);
    if (c.written) {
        SettingsStore(Q(plain)).WriteInteger("HiScoreA", c.value);
        EXPECT_EQ(ReadBytes(file_), ReadBytes(plain));
    } else {
        EXPECT_EQ(ReadBytes(file_), before);
    }
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), c.written ? c.value : c.held);
    EXPECT_EQ(FolderNames(folder_.path()),
              (std::vector<std::string>{"KernoBrevo.conf", "plain.conf"}));
}
INSTANTIATE_TEST_SUITE_P(Cases, WriteIfHigher, ::testing::ValuesIn(kHigher),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(SettingsStoreTest, WriteIfHigherReplacesAnotherSpellingAndKeepsTheFileMode) {
    StoreRaw(file_, "hiscorea", "100");
    ASSERT_EQ(chmod(file_.c_str(), 0600), 0);
    SettingsStore store(Q(file_));
    EXPECT_EQ(store.WriteIntegerIfHigher("HiScoreA", 200), 200);
    EXPECT_EQ(ReadBytes(file_), "[General]\nHiScoreA=200\n");
    struct stat info {};
    ASSERT_EQ(stat(file_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// A store kept elsewhere and linked in stays so: the file the link names gets the value.
TEST_F(SettingsStoreTest, WriteIfHigherThroughALinkWritesTheFileItNames) {
    const auto real = folder_ / "elsewhere" / "KernoBrevo.conf";
    StoreRaw(real, "HiScoreA", "10");
    std::filesystem::create_symlink(real, file_);
    EXPECT_EQ(SettingsStore(Q(file_)).WriteIntegerIfHigher("HiScoreA", 20), 20);
    EXPECT_TRUE(std::filesystem::is_symlink(file_));
    EXPECT_EQ(ReadBytes(real), "[General]\nHiScoreA=20\n");
    EXPECT_EQ(FolderNames(real.parent_path()), std::vector<std::string>{"KernoBrevo.conf"});
}

// Several copies ending games at once, each with a better score than its last: whatever the
// order, the best stored never falls below a best a copy was told, and the file ends with the
// best of all.
TEST_F(SettingsStoreTest, CopiesStoringAtOnceKeepTheHighestOfAll) {
    constexpr int kCopies = 4;
    constexpr int kGames = 40;
    std::vector<pid_t> children;
    for (int copy = 0; copy < kCopies; ++copy) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            {
                SettingsStore store(Q(file_));
                int told = -1;
                for (int game = 0; game < kGames; ++game) {
                    const int score = game * kCopies + copy;
                    if (store.ReadInteger("HiscoreA", -1) < told) status = 1;
                    told = store.WriteIntegerIfHigher("HiScoreA", score);
                    if (told < score) status = 1;
                }
            }
            _exit(status);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(SettingsStore(Q(file_)).ReadInteger("HiscoreA", kDefault), kCopies * kGames - 1);
    EXPECT_EQ(FolderNames(folder_.path()), std::vector<std::string>{"KernoBrevo.conf"});
}

// Another copy replaces the file within one tick of the file system's clock, with as many bytes:
// the file looks unchanged by its size and its time stamp, and yet every read and every write
// here goes by what it holds now.
struct ReplacedCase {
    const char* label;
    void (*act)(SettingsStore& store);
    int readBack; // HiscoreA afterwards
};

const ReplacedCase kReplaced[] = {
    {"Read", [](SettingsStore&) {}, 56},
    {"LowerBestScore",
     [](SettingsStore& s) { EXPECT_EQ(s.WriteIntegerIfHigher("HiScoreA", 53), 56); }, 56},
    {"HigherBestScore",
     [](SettingsStore& s) { EXPECT_EQ(s.WriteIntegerIfHigher("HiScoreA", 57), 57); }, 57},
    {"PlainWriteOfAnother", [](SettingsStore& s) { s.WriteInteger("SoundMode", 1); }, 56},
};

class ReplacedUnseen : public SettingsStoreTest,
                       public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(ReplacedUnseen, IsReadAndWrittenAsItIsNow) {
    WriteBytes(file_, "[General]\nHiScoreA=52\n");
    SettingsStore store(Q(file_));
    ASSERT_EQ(store.ReadInteger("HiscoreA", kDefault), 52);

    struct stat before {};
    ASSERT_EQ(stat(file_.c_str(), &before), 0);
    const auto next = folder_ / "other-copy";
    WriteBytes(next, "[General]\nHiScoreA=56\n");
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, next.c_str(), times, 0), 0);
    std::filesystem::rename(next, file_);

    GetParam().act(store);
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), GetParam().readBack);
    EXPECT_EQ(SettingsStore(Q(file_)).ReadInteger("HiscoreA", kDefault), GetParam().readBack);
}
INSTANTIATE_TEST_SUITE_P(Cases, ReplacedUnseen, ::testing::ValuesIn(kReplaced),
                         [](const auto& info) { return std::string(info.param.label); });

// Another copy is in the middle of storing a higher score: the game over here waits for its lock
// and then compares with that score, not with what the file held before.
TEST_F(SettingsStoreTest, AWriteUnderwayIsWaitedForAndCounted) {
    StoreRaw(file_, "HiScoreA", "10");
    QLockFile other(Q(folder_ / "KernoBrevo.conf.lock"));
    ASSERT_TRUE(other.lock());
    const pid_t copy = fork();
    if (copy == 0) {
        alarm(20);
        SettingsStore store(Q(file_));
        _exit(store.WriteIntegerIfHigher("HiScoreA", 200) == 300 ? 0 : 1);
    }
    // Time for the copy to come to the lock; were it slower, it would only find 300 sooner.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The other copy's write ends as QSaveFile's does, by a rename, and then it lets go.
    WriteBytes(folder_ / "other-copy", "[General]\nHiScoreA=300\n");
    std::filesystem::rename(folder_ / "other-copy", file_);
    other.unlock();
    int status = 0;
    ASSERT_EQ(waitpid(copy, &status, 0), copy);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(SettingsStore(Q(file_)).ReadInteger("HiscoreA", kDefault), 300);
}

// The store cannot be written: nothing is stored, the user is told once, and the score stands.
TEST_F(SettingsStoreTest, WriteIfHigherIntoAnUnusableFileIsReportedAndGivesTheValue) {
    std::filesystem::create_directory(file_);
    SettingsStore store(Q(file_));
    testing::internal::CaptureStderr();
    EXPECT_EQ(store.WriteIntegerIfHigher("HiScoreA", 40), 40);
    EXPECT_EQ(store.WriteIntegerIfHigher("HiScoreB", 50), 50);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_TRUE(std::filesystem::is_directory(file_));
}

// --- a lock left by a dead process -------------------------------------------------------------

struct DeadLockCase {
    const char* label;
    const char* content;
    int ageSeconds; // QLockFile takes one over 30 s old for stale by itself
};

// A kill between QLockFile's creating the file and writing its owner into it leaves it empty;
// a kill in the middle of that write, a part of it.
const DeadLockCase kDeadLocks[] = {
    {"EmptyJustMade", "", 0},
    {"EmptyTenSecondsOld", "", 10},
    {"NoOwnerInIt", "kernobrevo", 5},
};

class DeadLock : public SettingsStoreTest, public ::testing::WithParamInterface<DeadLockCase> {};

// QLockFile alone would wait 30 s for such a lock to grow old; the write must be done long before.
TEST_P(DeadLock, IsClearedAndHoldsNoWriteUp) {
    const DeadLockCase& c = GetParam();
    StoreRaw(file_, "HiScoreA", "10");
    const auto lock = folder_ / "KernoBrevo.conf.lock";
    WriteBytes(lock, c.content);
    std::filesystem::last_write_time(lock, std::filesystem::file_time_type::clock::now() -
                                               std::chrono::seconds(c.ageSeconds));

    const int status = InChild(
        [&] {
            SettingsStore store(Q(file_));
            store.WriteInteger("SoundMode", 1);
            return store.WriteIntegerIfHigher("HiScoreA", 20) == 20 ? 0 : 1;
        },
        std::chrono::seconds(10));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SettingsStore(Q(file_)).ReadInteger("SoundMode", kDefault), 1);
    EXPECT_EQ(SettingsStore(Q(file_)).ReadInteger("HiscoreA", kDefault), 20);
    EXPECT_FALSE(std::filesystem::exists(lock));
}
INSTANTIATE_TEST_SUITE_P(Locks, DeadLock, ::testing::ValuesIn(kDeadLocks),
                         [](const auto& info) { return std::string(info.param.label); });

// A living owner holds the lock's flock; even with nothing written in the file yet (the moment
// after QLockFile creates it), the lock is its owner's until it lets go.
TEST_F(SettingsStoreTest, ALockALivingProcessHoldsIsWaitedFor) {
    StoreRaw(file_, "HiScoreA", "10");
    const auto lock = folder_ / "KernoBrevo.conf.lock";
    WriteBytes(lock, "");
    const int held = open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    struct stat owned {};
    ASSERT_EQ(fstat(held, &owned), 0);

    const pid_t writer = fork();
    if (writer == 0) {
        alarm(20);
        SettingsStore store(Q(file_));
        _exit(store.WriteIntegerIfHigher("HiScoreA", 20) == 20 ? 0 : 1);
    }
    // Far past the moment a lock with no owner in it is given to settle.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        struct stat now {};
        ASSERT_EQ(stat(lock.c_str(), &now), 0) << "the living owner's lock was removed";
        ASSERT_EQ(now.st_ino, owned.st_ino);
        ASSERT_EQ(waitpid(writer, nullptr, WNOHANG), 0) << "the write did not wait for the owner";
    }
    EXPECT_EQ(SettingsStore(Q(file_)).ReadInteger("HiscoreA", kDefault), 10);
    // The owner lets go as QLockFile does.
    unlink(lock.c_str());
    close(held);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(SettingsStore(Q(file_)).ReadInteger("HiscoreA", kDefault), 20);
}

// --- the temporary files of cut writes -------------------------------------------------------

struct NameCase {
    const char* name;
    bool leftover;
};

const NameCase kNames[] = {
    {"KernoBrevo.conf.lJDNPc", true},        // QSaveFile's, cut between link and rename
    {"KernoBrevo.conf.aBcdef", true},        //
    {"KernoBrevo.conf.HawmTi", true},        //
    {"KernoBrevo.conf.aBcdef.lock", true},   // of a best score's write, made beside the store
    {"KernoBrevo.conf.aBcdef.GhIjkl", true}, //
    {"KernoBrevo.conf.backup", false},       // names a person gives
    {"KernoBrevo.conf.BACKUP", false},       //
    {"KernoBrevo.conf.Backup", false},       //
    {"KernoBrevo.conf.lock", false},         // the live lock is not ours to remove here
    {"KernoBrevo.conf.aBcde1", false},       // a temporary file's letters are letters
    {"KernoBrevo.conf.aBcdefg", false},      //
    {"KernoBrevo.conf.aBcdef.old", false},   //
    {"KernoBrevo.conf.aBcdef.ghijkl.x", false},
    {"KernoBrevo.confaBcdef", false},
    {"Other.conf.aBcdef", false},
    {"KernoBrevo.conf", false},
};

TEST(LeftoverName, IsTheStoresNameWithATemporaryFilesLetters) {
    for (const NameCase& c : kNames)
        EXPECT_EQ(SettingsStore::IsLeftoverName("KernoBrevo.conf", c.name), c.leftover) << c.name;
}

class Leftovers : public SettingsStoreTest,
                  public ::testing::WithParamInterface<bool /* best-score write */> {};

// The store itself is whole after such a kill; the next write removes what was left beside it,
// and nothing else.
TEST_P(Leftovers, AreRemovedAtTheNextWrite) {
    StoreRaw(file_, "HiScoreA", "10");
    std::vector<std::string> kept = {"KernoBrevo.conf"};
    for (const NameCase& c : kNames) {
        // The store, and the lock a write would wait for.
        if (std::string(c.name) == "KernoBrevo.conf" ||
            std::string(c.name) == "KernoBrevo.conf.lock")
            continue;
        WriteBytes(folder_ / c.name, "[General]\nHiScoreA=5\n");
        if (!c.leftover) kept.push_back(c.name);
    }
    std::filesystem::create_directory(folder_ / "KernoBrevo.conf.dIrDir");
    kept.push_back("KernoBrevo.conf.dIrDir");
    std::sort(kept.begin(), kept.end());

    SettingsStore store(Q(file_));
    if (GetParam())
        EXPECT_EQ(store.WriteIntegerIfHigher("HiScoreA", 20), 20);
    else
        store.WriteInteger("HiScoreA", 20);
    EXPECT_EQ(FolderNames(folder_.path()), kept);
    EXPECT_EQ(store.ReadInteger("HiscoreA", kDefault), 20);
}
INSTANTIATE_TEST_SUITE_P(Writes, Leftovers, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "BestScore" : "Plain");
});

} // namespace
