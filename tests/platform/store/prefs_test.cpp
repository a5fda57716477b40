/*
 * Tests the key-value store against real files: what it returns, what survives a restart and what
 * it does with damage or a full disk. The fixture gives a test its own folder and gathers the
 * store's log lines, so a test can check both the values and how often a problem was reported.
 * Destroying a store and opening another on the same folder plays a restart. Scenarios that need a
 * crash, a size limit or another user run in a forked child, and the parent then opens the store
 * to see what reached the disk.
 */
#include "platform/store/prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <climits>
#include <functional>
#include <random>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/data_folder.h"
#include "platform/store/data_folder_test_util.h"
#include "platform/store/wal_check.h"
#include "support/native_only.h"

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::Prefs;
using storetest::TempFolder;

namespace {

// A data folder of its own, the store opened in it, and the store's log lines.
class PrefsFolder : public ::testing::Test {
protected:
    // Only lines of the category "store" are gathered, so messages from elsewhere cannot upset the
    // exact counts the tests expect.
    void SetUp() override {
        platform::log::setStderr(false);
        sink_ = platform::log::addSink([this](const platform::log::Line& line) {
            if (line.category == "store") {
                warnings.push_back(line.message);
            }
        });
        platform::FileError error;
        std::optional<DataFolder> opened = DataFolder::open(temp.path() / "data", &error);
        ASSERT_TRUE(opened) << error.message;
        folder.emplace(*opened);
    }
    // The sink captured this fixture, so it has to go before the object does.
    void TearDown() override {
        platform::log::removeSink(sink_);
        platform::log::setStderr(true);
    }

    // Each call opens the folder anew. Tests drop the earlier store first, so that it is closed
    // before the next one reads the files.
    std::unique_ptr<Prefs> open() { return Prefs::open(*folder); }
    fs::path storeFile() const { return folder->path() / Prefs::kFileName; }
    // The prefix matches a store file set aside and the companions moved along with it, such as
    // the same name plus "-wal". A companion set aside alone is called
    // "prefs.sqlite3-wal.damaged-..." and does not match.
    std::vector<std::string> setAsideFiles() const {
        std::vector<std::string> names;
        for (const std::string& name : storetest::namesIn(folder->path())) {
            if (name.rfind("prefs.sqlite3.damaged-", 0) == 0) {
                names.push_back(name);
            }
        }
        return names;
    }

    // Declared first and therefore destroyed last, after the members that refer to paths inside
    // it.
    TempFolder temp;
    std::optional<DataFolder> folder;
    std::vector<std::string> warnings;

private:
    int sink_ = 0;
};

// A store made without a folder keeps its values in memory, which is why persistent() is false at
// the end.
TEST(Prefs, MissingKeyOrOtherKindReadsAsTheDefault) {
    Prefs store;
    EXPECT_EQ(store.getInt("Level"), 0);
    EXPECT_EQ(store.getInt("Level", 1), 1);
    EXPECT_EQ(store.getString("PlayMode"), "");
    EXPECT_EQ(store.getString("PlayMode", "CarrierMode"), "CarrierMode");
    EXPECT_FALSE(store.has("Level"));

    store.setInt("Cash", 250);
    store.setString("Controls", "Tilt");
    // The key exists but holds an integer, so reading it as a string gives the default and not
    // "250".
    EXPECT_EQ(store.getString("Cash"), "");
    EXPECT_EQ(store.getString("Cash", "none"), "none");
    EXPECT_EQ(store.getInt("Controls"), 0);
    EXPECT_EQ(store.getInt("Controls", -3), -3);
    EXPECT_EQ(store.getInt("Cash", 7), 250);
    EXPECT_EQ(store.getString("Controls", "Steering"), "Tilt");

    // Keys are case-sensitive.
    EXPECT_EQ(store.getInt("cash", 7), 7);
    EXPECT_FALSE(store.has("controls"));
    EXPECT_TRUE(store.has("Cash"));
    EXPECT_FALSE(store.persistent());
}

TEST_F(PrefsFolder, WritesSurviveReopeningWithTheirKinds) {
    // The length is given because a plain literal would end at the NUL and leave just "a". As both
    // key and value it shows that neither is cut there.
    const std::string withNul("a\0b", 3);
    {
        std::unique_ptr<Prefs> store = open();
        ASSERT_TRUE(store->persistent());
        store->setInt("Cash", 1500);
        store->setInt("Level", 3);
        // Differs from "Level" in case alone, so the two must come back as separate entries, 4 and
        // -4.
        store->setInt("level", -4);
        store->setInt("Max", INT32_MAX);
        store->setInt("Min", INT32_MIN);
        store->setString("Controls", "Steering");
        store->setString("Digits", "12");
        store->setString("Empty", "");
        store->setString("Name", "Zoë 🚗");
        store->setString(withNul, withNul);
        // Setting a key again with the other kind replaces the entry. "Changed" goes from integer
        // to string and "Back" the other way, and afterwards the old kind reads as the default.
        store->setInt("Changed", 1);
        store->setString("Changed", "now a string");
        store->setString("Back", "a string");
        store->setInt("Back", 9);
        store->setInt("Level", 4);
    }
    std::unique_ptr<Prefs> store = open();
    ASSERT_TRUE(store->persistent());
    EXPECT_EQ(store->getInt("Cash"), 1500);
    EXPECT_EQ(store->getInt("Level"), 4);
    EXPECT_EQ(store->getInt("level"), -4);
    EXPECT_EQ(store->getInt("Max"), INT32_MAX);
    EXPECT_EQ(store->getInt("Min"), INT32_MIN);
    EXPECT_EQ(store->getString("Controls"), "Steering");
    // A string of digits stays a string.
    EXPECT_EQ(store->getString("Digits"), "12");
    EXPECT_EQ(store->getInt("Digits", -1), -1);
    // An empty string is a stored value: has() finds it and the default is not used.
    EXPECT_TRUE(store->has("Empty"));
    EXPECT_EQ(store->getString("Empty", "default"), "");
    EXPECT_EQ(store->getString("Name"), "Zoë 🚗");
    EXPECT_EQ(store->getString(withNul), withNul);
    EXPECT_EQ(store->getString("Changed"), "now a string");
    EXPECT_EQ(store->getInt("Changed", -1), -1);
    EXPECT_EQ(store->getInt("Back"), 9);
    EXPECT_EQ(store->getString("Back", "d"), "d");
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(PrefsFolder, ListGivesEveryEntrySortedWithItsKind) {
    {
        std::unique_ptr<Prefs> store = open();
        store->setString("WeatherMode", "Rain");
        store->setInt("Cash", 10);
        store->setInt("UnlockedLevels", 2);
    }
    // The temporary store is gone after this statement; the entries are held by value and outlive
    // it.
    std::vector<Prefs::Entry> entries = open()->list();
    ASSERT_EQ(entries.size(), 3u);
    // Written as WeatherMode, Cash, UnlockedLevels, so this order comes from sorting by key and
    // not from insertion.
    EXPECT_EQ(entries[0].key, "Cash");
    EXPECT_EQ(entries[0].kind, Prefs::Kind::Int);
    EXPECT_EQ(entries[0].intValue, 10);
    EXPECT_EQ(entries[1].key, "UnlockedLevels");
    EXPECT_EQ(entries[1].intValue, 2);
    EXPECT_EQ(entries[2].key, "WeatherMode");
    EXPECT_EQ(entries[2].kind, Prefs::Kind::String);
    EXPECT_EQ(entries[2].stringValue, "Rain");
}

// Each round kills a writer at some point of its stream; every write it reported as returned
// must be in the store afterwards, including those of earlier rounds.
TEST_F(PrefsFolder, KilledGameKeepsEveryWriteThatReturned) {
    NY_NATIVE_ONLY("a game killed mid-way");
    std::vector<std::string> reported;
    int round = 0;
    // One kill comes right after the first write, the others further into the stream. The folder
    // is kept between rounds, so later rounds also open what an earlier kill left behind.
    for (std::size_t killAfter : {1u, 40u, 150u}) {
        SCOPED_TRACE(killAfter);
        ++round;
        bool killed = false;
        std::vector<std::string> lines = storetest::killMidStream(
            [&](const std::function<void(const std::string&)>& report) {
                // Opened inside the child, because an SQLite connection must not be carried across
                // a fork.
                std::unique_ptr<Prefs> store = open();
                if (!store->persistent()) {
                    ::_exit(6);
                }
                // The bound is far beyond the largest killAfter. Should the loop end anyway, the
                // child exits normally and the check on killed fails.
                for (int i = 0; i < 1000000; ++i) {
                    // The key carries all that is needed to check it later: "r2-17" is write 17 of
                    // round 2, and 17 being odd means a string, "value 17".
                    std::string key = "r" + std::to_string(round) + "-" + std::to_string(i);
                    if (i % 2 == 0) {
                        store->setInt(key, i);
                    } else {
                        store->setString(key, "value " + std::to_string(i));
                    }
                    // Overwrites, too, must never bring back an older value.
                    store->setInt("Cash", i);
                    // Reported only after both writes have returned, so a line on the pipe vouches
                    // for the key and for Cash having reached i.
                    report(key);
                }
            },
            killAfter, &killed);
        EXPECT_TRUE(killed);
        // There can be more lines than killAfter, since the child goes on writing until the signal
        // lands and the pipe is read to its end.
        ASSERT_GE(lines.size(), killAfter);
        reported.insert(reported.end(), lines.begin(), lines.end());

        std::unique_ptr<Prefs> store = open();
        ASSERT_TRUE(store->persistent());
        // The list has grown over the rounds, so a later recovery that lost older entries would
        // show here.
        for (const std::string& key : reported) {
            int i = std::stoi(key.substr(key.find('-') + 1));
            if (i % 2 == 0) {
                ASSERT_EQ(store->getInt(key, -1), i) << key;
            } else {
                ASSERT_EQ(store->getString(key), "value " + std::to_string(i)) << key;
            }
        }
        // The child may have stored a higher Cash before it died without getting to report it, so
        // a larger number is right and a smaller one means a lost write.
        int last = std::stoi(lines.back().substr(lines.back().find('-') + 1));
        EXPECT_GE(store->getInt("Cash"), last);
    }
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

// The seed is fixed, so a run damages the files with the same bytes as the one before, and a
// failure can be repeated.
std::string randomBytes(std::size_t n) {
    std::mt19937 random(1234);
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() & 0xff);
    }
    return bytes;
}

// A database of someone else's, or of ours with a different layout.
void makeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // On success error is still null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close(db);
}

// For each kind of damage, opening must move the bad file away unchanged, log one line that names
// it, and carry on with an empty store that saves to disk.
TEST_F(PrefsFolder, DamagedStoreIsSetAsideReportedAndReplacedByAnEmptyOne) {
    // A healthy store with enough entries to span many pages, to cut short below.
    {
        std::unique_ptr<Prefs> store = open();
        for (int i = 0; i < 400; ++i) {
            store->setString("key" + std::to_string(i), std::string(200, 'v'));
        }
    }
    // Read after the store is closed, when SQLite has moved the log into the main file. The 400
    // values of 200 bytes make 80000 bytes, well above the size checked next, so half a file still
    // ends among the entries.
    const std::string healthy = storetest::readAll(storeFile());
    ASSERT_GT(healthy.size(), 20000u);

    struct Case {
        const char* name;
        // Runs inside the loop, once the old store file has been removed, and leaves the damaged
        // one in its place.
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"random bytes", [&] { storetest::writeRaw(storeFile(), randomBytes(8192)); }},
        {"random bytes with a log beside",
         [&] {
             storetest::writeRaw(storeFile(), randomBytes(4096));
             storetest::writeRaw(storeFile().string() + "-wal", randomBytes(1000));
             storetest::writeRaw(storeFile().string() + "-shm", randomBytes(32768));
         }},
        {"cut in half with a log beside",
         [&] {
             storetest::writeRaw(storeFile(), healthy.substr(0, healthy.size() / 2));
             storetest::writeRaw(storeFile().string() + "-wal", randomBytes(5000));
             storetest::writeRaw(storeFile().string() + "-shm", randomBytes(32768));
         }},
        {"text file", [&] { storetest::writeRaw(storeFile(), "Cash=100\nLevel=2\n"); }},
        {"cut inside the header", [&] { storetest::writeRaw(storeFile(), healthy.substr(0, 60)); }},
        {"cut after the first page", [&] { storetest::writeRaw(storeFile(), healthy.substr(0, 4096)); }},
        {"cut in half", [&] { storetest::writeRaw(storeFile(), healthy.substr(0, healthy.size() / 2)); }},
        {"pages overwritten",
         [&] {
             // Bytes 4096 to 12287 are replaced while the first page with its header stays sound,
             // so looking at the header alone would not find this.
             std::string bytes = healthy;
             bytes.replace(4096, 8192, randomBytes(8192));
             storetest::writeRaw(storeFile(), bytes);
         }},
        {"another program's database",
         [&] { makeDatabase(storeFile(), "CREATE TABLE scores (name TEXT, points INTEGER)"); }},
        {"our id, another layout",
         [&] {
             // The id and the version are the ones used for the store, so only the columns of the
             // table give this database away.
             makeDatabase(storeFile(),
                          "CREATE TABLE prefs (k INTEGER); PRAGMA application_id = 1314476102;"
                          "PRAGMA user_version = 1;");
         }},
        {"our id, a later version",
         [&] {
             // Here the id and the table fit and only the version differs, 2 where the previous
             // case has 1. It must be set aside and not read as if it were known.
             makeDatabase(storeFile(),
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
                          "PRAGMA application_id = 1314476102; PRAGMA user_version = 2;");
         }},
        {"a folder in its place", [&] { fs::create_directory(storeFile()); }},
    };
    // Files set aside stay in the folder from case to case, so each case must add exactly one to
    // this count.
    std::size_t setAsideBefore = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Each case starts from a store holding a value, which the damage destroys.
            std::unique_ptr<Prefs> store = open();
            store->setInt("Cash", 99);
        }
        std::error_code ec;
        // remove_all also clears a folder. Without it makeDatabase would open the existing store
        // and add its table there, and creating the folder would fail.
        fs::remove_all(storeFile(), ec);
        c.damage();
        const bool isFolder = fs::is_directory(storeFile());
        // The bytes are taken before opening, because opening moves the file away. A folder has
        // none to compare.
        const std::string damagedBytes = isFolder ? "" : storetest::readAll(storeFile());
        const bool hadLog = fs::exists(storeFile().string() + "-wal");
        const std::string logBytes = hadLog ? storetest::readAll(storeFile().string() + "-wal") : "";
        // Drops what the preparation logged, so the count below covers only the opening of the
        // damaged store.
        warnings.clear();

        std::unique_ptr<Prefs> store = open();
        ASSERT_TRUE(store->persistent());
        EXPECT_TRUE(store->list().empty());
        // One line is expected even where a log and a shared-memory file are moved together with
        // the store.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(storeFile().string()), std::string::npos) << warnings[0];

        // The damaged file is kept under its new name, which the log names.
        std::vector<std::string> aside = setAsideFiles();
        std::vector<std::string> mains;
        for (const std::string& name : aside) {
            // Companions share the store's new name with an ending added, so leaving them out
            // gives one name per damaged store.
            if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos) {
                mains.push_back(name);
            }
        }
        ASSERT_EQ(mains.size(), setAsideBefore + 1);
        setAsideBefore = mains.size();
        std::string newest;
        for (const std::string& name : mains) {
            // The comma must follow the name directly, so a name that is merely the beginning of
            // the logged one does not count.
            if (warnings[0].find(name + ",") != std::string::npos) {
                newest = name;
            }
        }
        ASSERT_FALSE(newest.empty()) << warnings[0];
        if (isFolder) {
            EXPECT_TRUE(fs::is_directory(folder->path() / newest));
        } else {
            // Compared inside EXPECT_TRUE so that a failure prints the name and not thousands of
            // binary bytes.
            EXPECT_TRUE(storetest::readAll(folder->path() / newest) == damagedBytes) << newest;
        }
        // The cases that write a log also write a shared-memory file, so both must have followed
        // the store to its new name.
        if (hadLog) {
            EXPECT_TRUE(storetest::readAll(folder->path() / (newest + "-wal")) == logBytes);
            EXPECT_TRUE(fs::exists(folder->path() / (newest + "-shm")));
        }

        // The fresh store works and keeps its values.
        store->setInt("Cash", 5);
        // Closed before the next open; a plain assignment would open the second store while the
        // first is still alive.
        store.reset();
        warnings.clear();
        store = open();
        EXPECT_EQ(store->getInt("Cash"), 5);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
}

TEST_F(PrefsFolder, StoreThatCannotBeCreatedLivesInMemoryAndSaysSoOnce) {
    // The folder disappears after it was opened and a file takes its place, so nothing can be
    // created in it (even by the superuser).
    fs::remove_all(folder->path());
    // With a plain file where the folder was, no path below it can be created, whoever runs the
    // test.
    storetest::writeRaw(folder->path(), "not a folder");

    std::unique_ptr<Prefs> store = open();
    EXPECT_FALSE(store->persistent());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("in memory"), std::string::npos) << warnings[0];
    store->setInt("Cash", 40);
    store->setString("Controls", "Buttons");
    EXPECT_EQ(store->getInt("Cash"), 40);
    EXPECT_EQ(store->getString("Controls"), "Buttons");
    // Opening gave the one warning; the two writes since then must not add more.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(storetest::readAll(folder->path()), "not a folder");
}

// A write the device refuses (here: a file size limit) keeps the value for the run, is reported
// once however many writes fail, and throws nothing. Runs in a child so the limit stays there.
TEST_F(PrefsFolder, FailedWriteIsKeptForTheRunAndReportedOnce) {
    NY_NATIVE_ONLY("a full disk (a file size limit) in a forked game");
    { open()->setInt("Cash", 1); }
    // No store is open at this point, so the child inherits no SQLite connection. It leaves
    // through _exit, which skips destructors and TearDown: the temporary folder stays for the
    // parent, and the exit status carries the result.
    pid_t pid = ::fork();
    if (pid == 0) {
        std::unique_ptr<Prefs> store = open();
        warnings.clear();
        // Set after opening, so the store starts out healthy and the refusal first meets it on a
        // write.
        storetest::fillTheDisk();
        const std::string big(1 << 20, 'x');
        store->setString("Big", big);
        store->setString("Big2", big);
        store->setInt("Cash", 2);
        // The quotes matter: "Big" with its closing quote does not match "Big2", so the single
        // line must be about the first write that failed.
        bool ok = warnings.size() == 1 && warnings[0].find("\"Big\"") != std::string::npos &&
                  store->getString("Big") == big && store->getString("Big2") == big &&
                  store->getInt("Cash") == 2;
        ::_exit(ok ? 0 : 7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit code has a meaning only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw the wrong values or log lines";
    // The refused writes were not stored; what was stored before is intact.
    std::unique_ptr<Prefs> store = open();
    EXPECT_FALSE(store->has("Big"));
    // The parent stored 1 before the fork. Whether the child's small write of 2 reached the disk
    // is left open, and both values pass.
    EXPECT_GE(store->getInt("Cash"), 1);
}

// A full disk at the start of a run: the stored values still read as stored, a refused write
// says so, and once the disk has room the next write stores every change of the run.
TEST_F(PrefsFolder, FullDiskKeepsTheStoredValuesAndWritesTheChangesOnceItCan) {
    NY_NATIVE_ONLY("a full disk (a file size limit) in a forked game");
    {
        std::unique_ptr<Prefs> store = open();
        store->setInt("Cash", 1500);
        store->setString("Controls", "Tilt");
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        // The limit comes before the open here, so opening itself has to manage without growing a
        // file.
        const rlim_t unlimited = storetest::fillTheDisk();
        std::unique_ptr<Prefs> store = open();
        int failures = 0;
        // Each of these lines adds 1 if anything in it is wrong and 0 otherwise, so a sum of 0
        // means that every step held.
        failures += store->getInt("Cash") != 1500 || store->getString("Controls") != "Tilt";
        // A refused setInt returns false and writeError() names the key, yet the line after it
        // still reads the new value, 1200.
        failures += store->setInt("Cash", 1200) || store->writeError().find("\"Cash\"") == std::string::npos;
        failures += store->getInt("Cash") != 1200;
        storetest::makeRoom(unlimited);
        // Writes only Level, but the pending Cash must go to disk with it, and the success clears
        // the error.
        failures += !store->setInt("Level", 3) || !store->writeError().empty();
        ::_exit(failures == 0 ? 0 : 7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw a missing value or a wrong result";
    std::unique_ptr<Prefs> store = open();
    // The child's own write of 1200 was refused, so this value can only have come along with the
    // write of Level.
    EXPECT_EQ(store->getInt("Cash"), 1200);
    EXPECT_EQ(store->getInt("Level"), 3);
    EXPECT_EQ(store->getString("Controls"), "Tilt");
    // A full disk is no damage, so opening under the limit must not have moved the store away.
    EXPECT_TRUE(setAsideFiles().empty());
}

// A change of several keys (a purchase: the cash and its record) that the device refuses is taken
// back whole, in memory too, and no later write stores any part of it.
TEST_F(PrefsFolder, ChangeOfSeveralKeysIsStoredWholeOrNotAtAll) {
    NY_NATIVE_ONLY("a full disk (a file size limit) in a forked game");
    {
        std::unique_ptr<Prefs> store = open();
        ASSERT_TRUE(store->setAll({{"Cash", 1500}, {"Pending", std::string("")}}));
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        std::unique_ptr<Prefs> store = open();
        const rlim_t unlimited = storetest::fillTheDisk();
        int failures = 0;
        // The megabyte in Pending cannot be written, and TakeBack then undoes the whole set: Cash
        // goes back from 500 to 1500, Pending is empty again and New does not exist.
        failures += store->setAll({{"Cash", 500}, {"Pending", std::string(1 << 20, 'r')}, {"New", 1}},
                                  Prefs::OnFailure::TakeBack);
        failures +=
            store->getInt("Cash") != 1500 || !store->getString("Pending").empty() || store->has("New");
        failures += store->writeError().find("\"Cash\"") == std::string::npos;
        storetest::makeRoom(unlimited);
        // The disk has room now, so anything left over from the refused set would be stored along
        // with Level and show up in the parent.
        failures += !store->setInt("Level", 2);
        ::_exit(failures == 0 ? 0 : 7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw part of the refused change";
    std::unique_ptr<Prefs> store = open();
    EXPECT_EQ(store->getInt("Cash"), 1500);
    EXPECT_EQ(store->getString("Pending"), "");
    EXPECT_FALSE(store->has("New"));
    EXPECT_EQ(store->getInt("Level"), 2);
}

// Reading commands open a folder they cannot write: the values are read, nothing is created.
TEST_F(PrefsFolder, FolderOpenedForReadingReadsTheStoreAndWritesNothing) {
    NY_NATIVE_ONLY("a forked game run as another user");
    { open()->setInt("Cash", 77); }
    ::chmod(temp.path().c_str(), 0755);
    ::chmod(folder->path().c_str(), 0555);
    ::chmod(storeFile().c_str(), 0444);
    // The modes set above let another user pass through the temporary folder and read the store,
    // but create or change nothing. In the child the group is given up before the user, because
    // afterwards the right to change it is gone.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The superuser writes everywhere; as another user the folder is read-only.
        if (::getuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(5);
        }
        std::optional<DataFolder> reading =
            DataFolder::open(folder->path(), nullptr, DataFolder::Access::Read);
        // Checked first, since a folder that still counts as writable would make the reading below
        // prove nothing.
        if (!reading || reading->writable()) {
            ::_exit(6);
        }
        std::unique_ptr<Prefs> store = Prefs::open(*reading);
        ::_exit(store->getInt("Cash") == 77 ? 0 : 7);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::chmod(folder->path().c_str(), 0755);
    // The folder is writable again by now, without which its files could not be deleted at the end
    // of the test.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "5: no other user, 6: the folder was not opened read-only, 7: wrong value";
    // SQLite normally creates this file even to read a store that uses a log, so its absence shows
    // that the read left nothing behind.
    EXPECT_FALSE(fs::exists(storeFile().string() + "-shm"));
}

// The log of a run killed with its last changes still in it (no close, so no checkpoint).
void logOfAKilledRun(const std::function<std::unique_ptr<Prefs>()>& open) {
    // Ending the child with _exit skips the store's destructor, so the log is neither moved into
    // the main file nor deleted.
    pid_t pid = ::fork();
    if (pid == 0) {
        std::unique_ptr<Prefs> store = open();
        // Two separate commits: if damage hides the second one, 12346 is still there to be read.
        store->setInt("Cash", 12346);
        store->setInt("Cash", 99999);
        ::_exit(0);
    }
    ::waitpid(pid, nullptr, 0);
}

// Offsets inside an SQLite log: a header of 32 bytes, then frames of a 24-byte header and one page
// each. With pages of 4096 bytes frame 1 starts at 32 + 4120 = 4152.
struct LogShape {
    std::size_t pageSize = 0;
    std::size_t frames = 0;
    std::size_t frameAt(std::size_t n) const { return 32 + n * (24 + pageSize); }  // 0-based
};

// The page size is stored high byte first, so 0x10 0x00 gives 4096; the casts keep bytes from 0x80
// up from turning negative. The division drops an unfinished frame at the end. Needs at least the
// 32 header bytes, as the subtraction is unsigned.
LogShape shapeOf(const std::string& bytes) {
    LogShape s;
    s.pageSize = static_cast<unsigned char>(bytes[10]) << 8 | static_cast<unsigned char>(bytes[11]);
    s.frames = (bytes.size() - 32) / (24 + s.pageSize);
    return s;
}

// SQLite drops a damaged log's committed changes without a word: the store says so and keeps the
// log as it was found beside it.
TEST_F(PrefsFolder, DamagedLogIsReportedAndKept) {
    NY_NATIVE_ONLY("a forked game killed mid-way");
    logOfAKilledRun([this] { return open(); });
    const fs::path wal = storeFile().string() + "-wal";
    std::string bytes = storetest::readAll(wal);
    ASSERT_GT(bytes.size(), 32u);
    const LogShape shape = shapeOf(bytes);
    // With two frames or more, damaging the last one leaves an earlier commit to fall back on.
    ASSERT_GE(shape.frames, 2u);
    // Skips the frame's header and changes one byte within its page, so the stored checksum no
    // longer fits the content.
    bytes[shape.frameAt(shape.frames - 1) + 24 + 100] ^= 0x5a;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the store opens it.
    std::ofstream(wal, std::ios::binary | std::ios::trunc) << bytes;

    std::unique_ptr<Prefs> store = open();
    // The commit of 99999 sat in the damaged frame, so the value from the one before is read.
    EXPECT_EQ(store->getInt("Cash"), 12346);
    ASSERT_EQ(warnings.size(), 1u);
    const std::string n = std::to_string(shape.frames);
    // The damaged frame is the last, so both numbers are the frame count; with 3 frames the text
    // reads "frame 3 of 3". The one change lost is the second setInt.
    EXPECT_NE(warnings[0].find("log " + wal.string() + " is damaged: frame " + n + " of " + n +
                               " is damaged, and 1 committed change after it cannot be read"),
              std::string::npos)
        << warnings[0];
    bool kept = false;
    for (const std::string& name : storetest::namesIn(folder->path())) {
        // The content is compared as well as the name, because SQLite may rewrite the log on
        // opening and the copy has to be from before that.
        kept = kept || (name.rfind("prefs.sqlite3-wal.damaged-", 0) == 0 &&
                        storetest::readAll(folder->path() / name) == bytes);
    }
    EXPECT_TRUE(kept) << "the damaged log was not kept as found";
}

// Only what was committed counts: a log cut off mid-frame (a crash while writing) loses nothing.
TEST_F(PrefsFolder, LogDamageIsOnlyWhatHidesACommit) {
    NY_NATIVE_ONLY("a forked game killed mid-way");
    logOfAKilledRun([this] { return open(); });
    const std::string whole = storetest::readAll(storeFile().string() + "-wal");
    const LogShape shape = shapeOf(whole);
    ASSERT_GE(shape.frames, 2u);
    struct Case {
        const char* name;
        std::string bytes;
        bool damaged;
    } cases[] = {
        {"intact", whole, false},
        {"last frame cut in half", whole.substr(0, shape.frameAt(shape.frames - 1) + shape.pageSize / 2),
         false},
        {"empty", "", false},
        {"first frame's page", whole, true},
        {"header checksum", whole, true},
    };
    // The index refers to the order of the cases above. The byte lies in the first page, at 32 +
    // 24 + 7 = 63. Checksums run on from frame to frame, so this hides the commits behind it as
    // well.
    cases[3].bytes[shape.frameAt(0) + 24 + 7] ^= 1;
    // Bytes 24 to 31 of the log header are its checksum; once it is wrong, none of the frames can
    // be used.
    cases[4].bytes[25] ^= 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Works on the bytes alone and opens no store. The half frame passes because it looks like
        // a write that never finished, and therefore never committed.
        EXPECT_EQ(platform::walDamage(c.bytes).has_value(), c.damaged);
    }
}

// A log or shared-memory file that is no plain file makes SQLite refuse the store beside it; only
// that companion is set aside, and the store keeps its values.
TEST_F(PrefsFolder, BadCompanionIsSetAsideAndTheStoreKept) {
    const std::string wal = storeFile().string() + "-wal";
    const std::string shm = storeFile().string() + "-shm";
    struct Case {
        const char* name;
        std::string companion;
        std::function<void()> make;
    } cases[] = {
        {"a folder as the log", wal, [&] { fs::create_directory(wal); }},
        {"a link as the shared memory", shm, [&] { fs::create_symlink(temp.path() / "elsewhere", shm); }},
        {"a link to a folder as the log", wal, [&] { fs::create_directory_symlink(temp.path(), wal); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        { open()->setInt("Cash", 77); }
        // The store above is closed again, and SQLite deletes its log and shared memory on
        // closing, so the name is free.
        c.make();
        warnings.clear();
        std::unique_ptr<Prefs> store = open();
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->getInt("Cash"), 77);
        // This looks for the store's own file name; the companion's differs and is checked in the
        // message below.
        EXPECT_TRUE(setAsideFiles().empty()) << "the sound store was set aside";
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("set aside as " + fs::path(c.companion).filename().string() + ".damaged-"),
                  std::string::npos)
            << warnings[0];
        // The name is free again, so SQLite can create a proper companion there and the write goes
        // through.
        EXPECT_TRUE(store->setInt("Cash", 78));
    }
}

// A world reads and writes the store it was handed; without one it has an empty store of its own,
// so two worlds (two tests) never see each other's values.
TEST(Prefs, EachWorldHasItsOwnStoreUntilTheGameHandsItOne) {
    platform::World world;
    platform::World other;
    platform::prefs(world).setInt("Level", 2);
    EXPECT_EQ(platform::prefs(world).getInt("Level"), 2);
    EXPECT_FALSE(platform::prefs(world).persistent());
    EXPECT_FALSE(platform::prefs(other).has("Level"));

    auto mine = std::make_shared<Prefs>();
    mine->setString("State", "LevelSelection");
    platform::setPrefs(world, mine);
    // Compares addresses: the world uses the very object it was handed and not a copy.
    EXPECT_EQ(&platform::prefs(world), mine.get());
    EXPECT_EQ(platform::prefs(world).getString("State"), "LevelSelection");
    // Level was set in the world's own store before the handover, and its values are not carried
    // into the new one.
    EXPECT_FALSE(platform::prefs(world).has("Level"));

    // Null takes the handed store away. The world then falls back on one of its own, which shows
    // nothing of what was written to mine.
    platform::setPrefs(world, nullptr);
    EXPECT_NE(&platform::prefs(world), mine.get());
    EXPECT_FALSE(platform::prefs(world).has("State"));
    EXPECT_EQ(mine->getString("State"), "LevelSelection") << "the store handed over stays its owner's";
}

}  // namespace
