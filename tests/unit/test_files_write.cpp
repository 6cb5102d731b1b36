// Files as the game reads and replaces them: only regular files are read, a replacement is
// whole or nothing (a failure at any step leaves the file, or both files of a pair, as they
// were and no helper file behind), a symbolic link is written through, two writers never mix
// their bytes, and a folder held by one run is refused to another.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/files_lock.h"
#include "platform/files_write.h"
#include "readonly_folder.h"

namespace fs = std::filesystem;
using platform::FileStep;

namespace {

struct FilesTest : ::testing::Test {
    void SetUp() override {
        dir = fs::temp_directory_path() / ("veldran-files-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        platform::Set_File_Fault({});
        platform::Release_Folders();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) const { return platform::Read_File(path(name)).value_or("<unreadable>"); }
    // Every name in the folder: a failed replacement leaves no temporary or backup behind.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
        return out;
    }
    fs::path dir;
};

// ------------------------------------------------------------ reading

TEST_F(FilesTest, OnlyRegularFilesAreReadAndTheRefusalSaysWhatStandsThere) {
    write("plain", "bytes");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);  // opening it would wait for a writer
    fs::create_symlink(dir / "plain", dir / "link");
    {
        std::ofstream big(dir / "big", std::ios::binary);
        big.seekp(std::streamoff(platform::kReadLimit));  // a sparse file just past the limit
        big.put('x');
    }
    struct Case {
        std::string path;
        const char* error;
    } cases[] = {
        {path("folder"), "is a directory, not a file"},  {path("fifo"), "is a FIFO (a named pipe), not a file"},
        {"/dev/zero", "is a device, not a file"},  // would read for ever
        {path("big"), "longer than the 67108864 bytes"}, {path("none"), "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        platform::FileBytes got = platform::Read_Regular_File(c.path);
        EXPECT_FALSE(got.bytes);
        EXPECT_NE(got.error.find(c.error), std::string::npos) << got.error;
        EXPECT_EQ(got.missing, c.path == path("none"));
    }
    EXPECT_EQ(platform::Read_File(path("link")), "bytes") << "a link to a file is read";
    EXPECT_FALSE(platform::Read_Regular_File(path("plain"), 4).bytes) << "a limit of the caller's own";
    EXPECT_EQ(platform::Read_Regular_File(path("plain"), 5).bytes, "bytes");
}

// ------------------------------------------------------------ one file

TEST_F(FilesTest, AReplacedFileHoldsTheNewBytesAndKeepsItsPermissions) {
    write("save", "old");
    fs::permissions(dir / "save", fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    ASSERT_TRUE(platform::Replace_File(path("save"), "new bytes", error)) << error;
    EXPECT_EQ(read("save"), "new bytes");
    EXPECT_EQ(fs::status(dir / "save").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(platform::Replace_File(path("fresh"), "", error)) << error;
    EXPECT_EQ(read("fresh"), "");
    EXPECT_EQ(names(), (std::set<std::string>{"save", "fresh"}));
}

TEST_F(FilesTest, ASymbolicLinkIsWrittenThroughAndStays) {
    fs::create_directories(dir / "dotfiles");
    write("dotfiles/settings.ini", "old");
    fs::create_symlink("dotfiles/settings.ini", dir / "relative");       // as a dotfiles manager makes them
    fs::create_symlink(dir / "relative", dir / "chain");                 // a link to a link
    fs::create_symlink(dir / "dotfiles" / "new.ini", dir / "dangling");  // its target not made yet
    std::string error;
    ASSERT_TRUE(platform::Replace_File(path("chain"), "through two links", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "chain"));
    EXPECT_TRUE(fs::is_symlink(dir / "relative"));
    EXPECT_EQ(read("dotfiles/settings.ini"), "through two links");
    ASSERT_TRUE(platform::Replace_File(path("dangling"), "made", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "dangling"));
    EXPECT_EQ(read("dotfiles/new.ini"), "made");
    fs::create_symlink("loop", dir / "loop");
    EXPECT_FALSE(platform::Replace_File(path("loop"), "x", error));
    EXPECT_NE(error.find("too many symbolic links"), std::string::npos) << error;
}

TEST_F(FilesTest, WhatIsNoRegularFileIsRefusedAndLeftAsItIs) {
    fs::create_directories(dir / "folder" / "inside");
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    std::vector<std::string> victims = {"folder", "fifo"};
    // A device node of its own (the /dev/null of the machine stays out of the test): only root
    // may make one, and only root could replace /dev/null.
    if (::mknod(path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) victims.push_back("null");
    fs::create_symlink(dir / "fifo", dir / "link_to_fifo");
    victims.push_back("link_to_fifo");
    for (const std::string& name : victims) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_FALSE(platform::Replace_File(path(name), "x", error));
        EXPECT_NE(error.find("not a file; it is left as it is"), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder" / "inside"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_TRUE(fs::is_symlink(dir / "link_to_fifo"));
    if (victims.size() == 4) {
        EXPECT_TRUE(fs::is_character_file(dir / "null"));
    }
    EXPECT_EQ(names().size(), victims.size()) << "no temporary is left";
}

TEST_F(FilesTest, AFailureAtAnyStepKeepsTheOldFileAndLeavesNoTemporary) {
    for (FileStep step : {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Rename}) {
        SCOPED_TRACE(int(step));
        write("save", "old");
        platform::Set_File_Fault([step](FileStep s, const std::string&) { return s == step ? ENOSPC : 0; });
        std::string error;
        EXPECT_FALSE(platform::Replace_File(path("save"), "new", error));
        EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
        EXPECT_EQ(read("save"), "old");
        EXPECT_EQ(names(), std::set<std::string>{"save"});
    }
    // The folder not forced to disk: the new file is there, and the failure is said.
    platform::Set_File_Fault([](FileStep s, const std::string&) { return s == FileStep::SyncFolder ? EIO : 0; });
    std::string error;
    EXPECT_FALSE(platform::Replace_File(path("save"), "new", error));
    EXPECT_NE(error.find("cannot be forced to disk"), std::string::npos) << error;
}

TEST_F(FilesTest, TheTemporariesOfAKilledWriteAreRemovedAndNothingElse) {
    for (const char* name : {"save", "save.a1B2c3.tmp", "save.Zz9900.tmp", "save.a1B2c3.old", "save.tmp",
                             "save.a1B2c3.tmpx", "other.a1B2c3.tmp", "save.toolong1.tmp"})
        write(name, "x");
    platform::Remove_Stale_Temporaries(path("save"));
    EXPECT_EQ(names(), (std::set<std::string>{"save", "save.a1B2c3.old", "save.tmp", "save.a1B2c3.tmpx",
                                              "other.a1B2c3.tmp", "save.toolong1.tmp"}));
}

TEST_F(FilesTest, AReadOnlyFolderKeepsTheOldFile) {
    write("save", "old");
    fixture::ReadOnlyFolder read_only(dir);
    if (!read_only.ok()) GTEST_SKIP() << read_only.why_not();
    std::string error;
    EXPECT_FALSE(platform::Replace_File(path("save"), "new", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(read("save"), "old");
}

// Two processes replacing one file at once, 200 times each: the file is always one of the two
// contents whole (once both wrote to one temporary name, and a save came out as the other's
// bytes with a tail of its own).
TEST_F(FilesTest, TwoWritersNeverMixTheirBytes) {
    const std::string a(70000, 'a'), b(50000, 'b');
    write("save", a);
    std::vector<pid_t> children;
    for (const std::string* content : {&a, &b}) {
        pid_t pid = ::fork();
        if (pid == 0) {
            std::string error;
            for (int i = 0; i < 200; ++i)
                if (!platform::Replace_File(path("save"), *content, error)) _exit(1);
            _exit(0);
        }
        children.push_back(pid);
    }
    int reads = 0, bad = 0;
    for (bool running = true; running;) {
        std::string now = read("save");
        ++reads;
        bad += now != a && now != b;
        running = false;
        for (pid_t pid : children) running = running || ::waitpid(pid, nullptr, WNOHANG) == 0;
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads";
    for (pid_t pid : children) ::waitpid(pid, nullptr, 0);
    std::string now = read("save");
    EXPECT_TRUE(now == a || now == b);
    EXPECT_EQ(names(), std::set<std::string>{"save"});
}

// ------------------------------------------------------------ a pair

struct PairTest : FilesTest {
    void SetUp() override {
        FilesTest::SetUp();
        write("Teki.dat", "old enemies");
        write("Waza.dat", "old skills");
    }
    bool replace(std::string& error, bool* changed = nullptr) {
        return platform::Replace_Files({{path("Teki.dat"), "new enemies"}, {path("Waza.dat"), "new skills"}}, error,
                                       changed);
    }
    void expect_both_old() {
        EXPECT_EQ(read("Teki.dat"), "old enemies");
        EXPECT_EQ(read("Waza.dat"), "old skills");
        EXPECT_EQ(names(), (std::set<std::string>{"Teki.dat", "Waza.dat"})) << "no temporary or backup is left";
    }
};

TEST_F(PairTest, BothAreReplaced) {
    std::string error;
    ASSERT_TRUE(replace(error)) << error;
    EXPECT_EQ(read("Teki.dat"), "new enemies");
    EXPECT_EQ(read("Waza.dat"), "new skills");
    EXPECT_EQ(names(), (std::set<std::string>{"Teki.dat", "Waza.dat"}));
}

TEST_F(PairTest, AFailureOfEitherFileAtAnyStepLeavesBothAsTheyWere) {
    for (const char* file : {"Teki.dat", "Waza.dat"})
        for (FileStep step : {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Backup, FileStep::Rename}) {
            if (step == FileStep::Backup && std::string(file) == "Waza.dat") continue;  // the last file needs none
            SCOPED_TRACE(std::string(file) + " step " + std::to_string(int(step)));
            SetUp();
            std::string target = path(file);
            platform::Set_File_Fault([step, target](FileStep s, const std::string& p) {
                return s == step && p.rfind(target, 0) == 0 ? EIO : 0;
            });
            std::string error;
            bool changed = true;
            EXPECT_FALSE(replace(error, &changed));
            EXPECT_FALSE(changed);
            EXPECT_NE(error.find(file), std::string::npos) << error;
            expect_both_old();
            platform::Set_File_Fault({});
        }
}

TEST_F(PairTest, TheSecondRenameFailingPutsTheFirstFileBack) {
    // The case that once left a new Teki.dat beside an old Waza.dat: a real failure of the
    // second rename, by a file system that refuses it (here: the hook, as a full quota would).
    platform::Set_File_Fault([this](FileStep s, const std::string& p) {
        return s == FileStep::Rename && p == path("Waza.dat") ? EDQUOT : 0;
    });
    std::string error;
    EXPECT_FALSE(replace(error));
    expect_both_old();
    // Without hard links (a FAT stick, the browser's storage) the backup is a copy.
    platform::Set_File_Fault([this](FileStep s, const std::string& p) {
        if (s == FileStep::Backup) return EPERM;
        return s == FileStep::Rename && p == path("Waza.dat") ? EDQUOT : 0;
    });
    EXPECT_FALSE(replace(error));
    expect_both_old();
    // A new file of the pair that fails later is removed again.
    fs::remove(dir / "Teki.dat");
    platform::Set_File_Fault([this](FileStep s, const std::string& p) {
        return s == FileStep::Rename && p == path("Waza.dat") ? EDQUOT : 0;
    });
    EXPECT_FALSE(replace(error));
    EXPECT_EQ(names(), std::set<std::string>{"Waza.dat"});
}

TEST_F(PairTest, APutBackThatFailsTooSaysWhereTheOldContentIs) {
    platform::Set_File_Fault([this](FileStep s, const std::string& p) {
        return (s == FileStep::Rename && p == path("Waza.dat")) || s == FileStep::Restore ? EIO : 0;
    });
    std::string error;
    bool changed = false;
    EXPECT_FALSE(replace(error, &changed));
    EXPECT_TRUE(changed);
    EXPECT_NE(error.find("could not be put back"), std::string::npos) << error;
    size_t kept = error.find("its old content is kept as ");
    ASSERT_NE(kept, std::string::npos) << error;
    std::string backup = error.substr(kept + std::string("its old content is kept as ").size());
    EXPECT_EQ(platform::Read_File(backup), "old enemies") << "the only copy of the old file stays";
}

TEST_F(PairTest, ADirectorySquattingTheSecondNameIsRefusedBeforeAnythingIsWritten) {
    fs::remove(dir / "Waza.dat");
    fs::create_directories(dir / "Waza.dat" / "inside");
    std::string error;
    EXPECT_FALSE(replace(error));
    EXPECT_NE(error.find("Waza.dat is a directory"), std::string::npos) << error;
    EXPECT_EQ(read("Teki.dat"), "old enemies");
    EXPECT_EQ(names(), (std::set<std::string>{"Teki.dat", "Waza.dat"}));
}

// ------------------------------------------------------------ locks

TEST_F(FilesTest, AHeldFolderIsBusyForAnotherRunAndFreeAgainWhenItEnds) {
    // Another run: a lock of the same file through another open file, as a second process has.
    std::string why;
    ASSERT_EQ(platform::Hold_Folder(dir.string(), why), platform::FolderHold::Held) << why;
    EXPECT_EQ(platform::Hold_Folder(dir.string() + "/.", why), platform::FolderHold::Held)
        << "the same folder by another name";
    int other = ::open(path(".veldran.lock").c_str(), O_RDONLY);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the lock is a real one";
    platform::Release_Folders();
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(platform::Hold_Folder(dir.string(), why), platform::FolderHold::Busy);
    EXPECT_EQ(why, "another VELDRAN is running in " + dir.string());
    ::close(other);  // that run ends
    EXPECT_EQ(platform::Hold_Folder(dir.string(), why), platform::FolderHold::Held);
    EXPECT_EQ(platform::Hold_Folder(path("no such folder"), why), platform::FolderHold::Unlockable);
}

TEST_F(FilesTest, AWriteLockWaitsForAnotherWriteAndGivesUpAfterItsTime) {
    {
        platform::WriteLock first(dir.string(), 0);
        ASSERT_TRUE(first.Held()) << first.Why();
        int other = ::open(path(".veldran-write.lock").c_str(), O_RDONLY);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
    }
    int other = ::open(path(".veldran-write.lock").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "let go when it went";
    pid_t pid = ::fork();
    if (pid == 0) {  // the other write ends after 150 ms
        ::usleep(150000);
        _exit(0);
    }
    ::close(other);  // the child holds it alone now
    platform::WriteLock busy(dir.string(), 20);
    EXPECT_FALSE(busy.Held());
    EXPECT_EQ(busy.Why(), "another VELDRAN is changing the files in " + dir.string());
    platform::WriteLock waited(dir.string(), 5000);
    EXPECT_TRUE(waited.Held()) << waited.Why();
    ::waitpid(pid, nullptr, 0);
}

}  // namespace
