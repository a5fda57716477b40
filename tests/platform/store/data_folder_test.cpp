/*
 * Checks where the data folder is placed, which file names it accepts, and that saves replace a
 * file whole or not at all. The tests run on real files in a temporary folder, with the two
 * environment variables set per case where they matter. Results are checked three ways: the
 * returned value, the error's kind, path or message, and what is left on disk, including stray
 * temporary files. Two tests use real processes, one killed while writing and one already gone, to
 * see what an interrupted save leaves behind.
 */
#include "platform/store/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "platform/store/data_folder_test_util.h"
#include "support/native_only.h"

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::FileError;
using platform::FileErrorKind;
using storetest::namesIn;
using storetest::ScopedEnv;
using storetest::TempFolder;

namespace {

// Every test here owns HOME and XDG_DATA_HOME and gives them back afterwards.
class DataFolderEnv : public ::testing::Test {
protected:
    TempFolder temp;
    // Both variables start out unset, so the machine's own settings cannot decide where a folder
    // goes.
    ScopedEnv home{"HOME", nullptr};
    ScopedEnv xdg{"XDG_DATA_HOME", nullptr};
};

TEST_F(DataFolderEnv, ResolvesInOrderAndCreatesTheFolderWithParents) {
    const std::string root = temp.path().string();
    const std::string homeDir = root + "/home";
    const std::string xdgDir = root + "/xdg/data";
    struct Case {
        const char* name;
        std::string explicitDir;
        const char* xdgValue;  // nullptr: unset
        const char* homeValue;
        std::string expected;
    };
    // An explicit folder wins and is used as given, with no "nitroyard" added. Next comes an
    // absolute XDG_DATA_HOME, then HOME with .local/share; both get "nitroyard" appended. An empty
    // or relative XDG_DATA_HOME counts as unset, so "relative/data" leads to the folder under
    // HOME.
    const Case cases[] = {
        {"explicit wins", root + "/given/deep/dir", xdgDir.c_str(), homeDir.c_str(),
         root + "/given/deep/dir"},
        {"explicit is normalised", root + "/given/./x/../y", xdgDir.c_str(), homeDir.c_str(),
         root + "/given/y"},
        {"XDG_DATA_HOME", "", xdgDir.c_str(), homeDir.c_str(), xdgDir + "/nitroyard"},
        {"empty XDG_DATA_HOME", "", "", homeDir.c_str(), homeDir + "/.local/share/nitroyard"},
        {"relative XDG_DATA_HOME is ignored", "", "relative/data", homeDir.c_str(),
         homeDir + "/.local/share/nitroyard"},
        {"unset XDG_DATA_HOME", "", nullptr, homeDir.c_str(), homeDir + "/.local/share/nitroyard"},
        {"no HOME needed with XDG_DATA_HOME", "", xdgDir.c_str(), nullptr, xdgDir + "/nitroyard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xdg.set(c.xdgValue);
        home.set(c.homeValue);
        FileError error;
        std::optional<DataFolder> folder = DataFolder::open(c.explicitDir, &error);
        ASSERT_TRUE(folder) << error.message;
        EXPECT_EQ(folder->path(), fs::path(c.expected));
        EXPECT_TRUE(fs::is_directory(c.expected));
        // Opening an existing folder again is fine and changes nothing.
        EXPECT_TRUE(DataFolder::open(c.explicitDir));
    }
}

TEST_F(DataFolderEnv, NowhereToPutItSaysHowToChooseOne) {
    FileError error;
    // No explicit folder and neither variable set: there is no fallback such as the working
    // folder, and the message names the option that helps.
    EXPECT_FALSE(DataFolder::open("", &error));
    EXPECT_EQ(error.kind, FileErrorKind::NoFolder);
    EXPECT_NE(error.message.find("--data-dir"), std::string::npos) << error.message;
}

TEST_F(DataFolderEnv, FolderThatCannotBeCreatedOrWrittenIsAClearError) {
    const fs::path blocker = temp.path() / "blocker";
    storetest::writeRaw(blocker, "a file where a folder should be");
    struct Case {
        const char* name;
        fs::path dir;
    };
    // One path needs a folder below a plain file, the other is that file itself. Neither may be
    // solved by removing the file, which the last check of this test confirms.
    std::vector<Case> cases = {
        {"below a file", blocker / "nitroyard"},
        {"is a file", blocker},
    };
    // The superuser writes anywhere, so a read-only folder only refuses other users.
    const fs::path readOnly = temp.path() / "read-only";
    if (::geteuid() != 0) {
        fs::create_directory(readOnly);
        fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
        cases.push_back({"below a read-only folder", readOnly / "nitroyard"});
        cases.push_back({"read-only itself", readOnly});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileError error;
        EXPECT_FALSE(DataFolder::open(c.dir, &error));
        EXPECT_EQ(error.kind, FileErrorKind::NoFolder);
        // The error names the folder that was asked for, not the parent that stood in the way.
        EXPECT_EQ(error.path, c.dir);
        EXPECT_NE(error.message.find(c.dir.string()), std::string::npos) << error.message;
    }
    std::error_code ec;
    // For the superuser the read-only folder was never made; passing an error code keeps this call
    // from throwing then.
    fs::permissions(readOnly, fs::perms::owner_all, ec);
    EXPECT_EQ(storetest::readAll(blocker), "a file where a folder should be");
}

class DataFolderFiles : public ::testing::Test {
protected:
    void SetUp() override {
        FileError error;
        std::optional<DataFolder> opened = DataFolder::open(temp.path() / "data", &error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // optional without checking it.
        ASSERT_TRUE(opened) << error.message;
        folder.emplace(*opened);
    }

    TempFolder temp;
    std::optional<DataFolder> folder;
};

TEST_F(DataFolderFiles, NamesThatLeadOutOfTheFolderAreRefused) {
    // Sits beside the data folder, exactly where "../escape" would lead, so a name that got
    // through would read or overwrite a real file.
    const fs::path outside = temp.path() / "escape";
    storetest::writeRaw(outside, "outside");
    const std::string absolute = outside.string();
    // The last name is given with its length, 7, because a plain literal would end at the zero
    // byte and become the acceptable "esc".
    const std::string_view bad[] = {
        "",          ".",        "..",
        "../escape", "sub/file", "/etc/passwd",
        absolute,    "a\\b",     std::string_view("esc\0ape", 7),
    };
    for (std::string_view name : bad) {
        SCOPED_TRACE(std::string(name));
        EXPECT_FALSE(DataFolder::isPlainName(name));
        EXPECT_FALSE(folder->exists(name));
        FileError error;
        EXPECT_FALSE(folder->readFile(name, &error));
        EXPECT_EQ(error.kind, FileErrorKind::BadName);
        EXPECT_FALSE(folder->writeFileAtomic(name, "overwritten", &error));
        EXPECT_EQ(error.kind, FileErrorKind::BadName);
        EXPECT_FALSE(folder->file(name));
    }
    EXPECT_EQ(storetest::readAll(outside), "outside");
    // The refused writes left nothing in the folder either.
    EXPECT_TRUE(namesIn(folder->path()).empty());

    // Dots are fine at the start or in the middle; just "." and ".." as whole names are refused.
    // Each file holds its own name, so reading the wrong one would show.
    for (std::string_view good : {"vehiclesInfo.dat", "..hidden", "a..b", ".prefs", "log.txt"}) {
        SCOPED_TRACE(std::string(good));
        EXPECT_TRUE(DataFolder::isPlainName(good));
        ASSERT_TRUE(folder->writeFileAtomic(good, good));
        EXPECT_TRUE(folder->exists(good));
        EXPECT_EQ(folder->readFile(good), std::string(good));
        EXPECT_EQ(folder->file(good), folder->path() / good);
    }
}

TEST_F(DataFolderFiles, ReadGivesTheBytesOrSaysWhy) {
    // 18 bytes with two zeros, a 0xff and a CR LF pair: a read that stopped at a zero or converted
    // line ends would not match. The length is needed, as the literal starts with a zero.
    const std::string binary("\0\x01\xff\r\n record \0 end", 18);
    ASSERT_TRUE(folder->writeFileAtomic("vehiclesInfo.dat", binary));
    EXPECT_EQ(folder->readFile("vehiclesInfo.dat"), binary);

    FileError error;
    EXPECT_FALSE(folder->exists("missing.dat"));
    EXPECT_FALSE(folder->readFile("missing.dat", &error));
    EXPECT_EQ(error.kind, FileErrorKind::NotFound);
    EXPECT_EQ(error.path, folder->path() / "missing.dat");

    // Something of that name exists but cannot be read as a file, so the kind is ReadFailed and
    // not NotFound.
    fs::create_directory(folder->path() / "folder.dat");
    EXPECT_FALSE(folder->readFile("folder.dat", &error));
    EXPECT_EQ(error.kind, FileErrorKind::ReadFailed);
    EXPECT_NE(error.message.find("folder.dat"), std::string::npos) << error.message;
}

TEST(WriteFileAtomic, ReplacesContentAndLeavesNoTemporaryFile) {
    TempFolder temp;
    const fs::path target = temp.path() / "vehiclesInfo.dat";
    // The sizes run 5, 300000, 0 and 4, so a write that failed to shorten the file would leave old
    // bytes behind.
    for (std::string content :
         {std::string("first"), std::string(300000, 'x'), std::string(), std::string("last")}) {
        SCOPED_TRACE(content.size());
        std::string why;
        ASSERT_TRUE(platform::writeFileAtomic(target, content, &why)) << why;
        EXPECT_EQ(storetest::readAll(target), content);
        EXPECT_EQ(namesIn(temp.path()), std::set<std::string>{"vehiclesInfo.dat"});
    }
}

TEST(WriteFileAtomic, ReplacedFileKeepsItsPermissions) {
    TempFolder temp;
    const fs::path target = temp.path() / "save.dat";
    ASSERT_TRUE(platform::writeFileAtomic(target, "old", nullptr));
    // Owner read and write alone. A save that swaps in a new file has to carry these over, or the
    // file could become readable to others.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(platform::writeFileAtomic(target, "new", nullptr));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST(WriteFileAtomic, FailureSaysWhyAndLeavesNoTemporaryFile) {
    TempFolder temp;
    const fs::path folderInTheWay = temp.path() / "save.dat";
    fs::create_directory(folderInTheWay);
    // With a file inside, the folder can be neither replaced nor removed as if it were empty.
    storetest::writeRaw(folderInTheWay / "inside", "kept");
    struct Case {
        const char* name;
        fs::path target;
    };
    // The second target shows that writeFileAtomic does not create missing parents, unlike
    // DataFolder::open.
    const Case cases[] = {
        {"a folder is in the way", folderInTheWay},
        {"missing folder", temp.path() / "missing" / "save.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(platform::writeFileAtomic(c.target, "bytes", &why));
        EXPECT_NE(why.find(c.target.string()), std::string::npos) << why;
        EXPECT_EQ(namesIn(temp.path()), std::set<std::string>{"save.dat"});
    }
    EXPECT_EQ(storetest::readAll(folderInTheWay / "inside"), "kept");
}

// Writers that overwrite in place would leave a mix of two contents, or a short file, when
// killed mid-write; the replaced file must always hold one whole version.
TEST(WriteFileAtomic, KilledWriterLeavesOldOrNewContentNeverAMix) {
    NY_NATIVE_ONLY("a writer killed mid-way");
    TempFolder temp;
    const fs::path target = temp.path() / "vehiclesInfo.dat";
    // Successive versions differ in both size and letter: version 6 is 380066 times 'g', version 7
    // is 200000 times 'h'. Overwriting the one with the other in place would leave a tail of 'g'
    // or a short file.
    auto version = [](int i) {
        return std::string(static_cast<std::size_t>(200000 + (i % 7) * 30011), 'a' + (i % 26));
    };
    ASSERT_TRUE(platform::writeFileAtomic(target, version(0), nullptr));
    for (std::size_t killAfter : {1u, 5u, 23u}) {
        SCOPED_TRACE(killAfter);
        bool killed = false;
        std::vector<std::string> done = storetest::killMidStream(
            [&](const std::function<void(const std::string&)>& report) {
                for (int i = 1; i < 100000; ++i) {
                    // Leaves with _exit, which skips the test program's own exit handlers.
                    if (!platform::writeFileAtomic(target, version(i), nullptr)) {
                        ::_exit(5);
                    }
                    // Reported after the write has returned, so the last number received names a
                    // version that was completely in place.
                    report(std::to_string(i));
                }
            },
            killAfter, &killed);
        EXPECT_TRUE(killed);
        // More reports than asked for may arrive before the kill takes effect, hence at least and
        // not exactly.
        ASSERT_GE(done.size(), killAfter);
        std::string content = storetest::readAll(target);
        int last = std::stoi(done.back());
        // The last reported write or the one after it, which may have been renamed before the kill.
        bool whole = content == version(last) || content == version(last + 1);
        EXPECT_TRUE(whole) << "size " << content.size() << " first byte " << content.substr(0, 1);
    }
}

// What saves killed midway leave behind goes when the folder opens; what a running game may be
// writing stays.
TEST(DataFolderOpen, RemovesTemporaryFilesOfSavesThatWereCutShort) {
    NY_NATIVE_ONLY("a process that is gone");
    TempFolder temp;
    fs::path dir = temp.path() / "data";
    fs::create_directories(dir);
    // Forks a child that exits at once and then reaps it, so its process id belongs to nobody.
    // Without the wait it would linger as a zombie and could still pass for a running process.
    pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const std::string me = std::to_string(::getpid());
    // The parent is a process other than this one that is sure to be running, which makes it a
    // live writer.
    const std::string parent = std::to_string(::getppid());
    // A temporary name is a dot, the file name, ".tmp-", the writer's process id and a number.
    // Such a file goes if its writer is gone or if it is old, even with the writer running. Other
    // names stay at any age, as does ".notes.tmp-x-1", whose "x" is no process id.
    struct Case {
        std::string name;
        bool old;
        bool kept;
    } cases[] = {
        {".vehiclesInfo.dat.tmp-" + std::to_string(gone) + "-0", false, false},  // its writer is gone
        {".vehiclesInfo.dat.tmp-" + parent + "-3", true, false},                 // an hour old
        {".vehiclesInfo.dat.tmp-" + parent + "-4", false, true},                 // a running writer
        {".vehiclesInfo.dat.tmp-" + me + "-5", false, true},
        {"vehiclesInfo.dat", true, true},
        {".notes.tmp-x-1", true, true},  // not one of ours
    };
    for (const Case& c : cases) {
        storetest::writeRaw(dir / c.name, "bytes");
        if (c.old) {
            // Two hours back, clearly past the age limit, so the outcome does not hang on a few
            // seconds.
            fs::last_write_time(dir / c.name, fs::file_time_type::clock::now() - std::chrono::hours(2));
        }
    }
    ASSERT_TRUE(DataFolder::open(dir));
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(dir / c.name), c.kept) << c.name;
    }
}

}  // namespace
