#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class DataFolder;

// The preference store: 32-bit integers and strings by case-sensitive key. Reads come from a
// cache; every write goes through to prefs.sqlite3 in the data folder before it returns, so a
// value once written survives a crash of the game at any later moment. A damaged store file is
// set aside and replaced by an empty one; when no file can be used at all the store lives in
// memory for the run. Nothing here throws or fails to its caller: problems go to the log.
class Prefs {
public:
    enum class Kind { Int, String };

    struct Entry {
        std::string key;
        Kind kind = Kind::Int;
        std::int32_t intValue = 0;  // when kind is Int
        std::string stringValue;    // when kind is String
    };

    static constexpr const char* kFileName = "prefs.sqlite3";

    // An empty store in memory only, for tests and tools that run without a data folder.
    Prefs();
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Opens (or creates) the store of the folder. Always returns a working store. In a folder
    // that cannot be written the stored values are read and changes stay in memory.
    static std::unique_ptr<Prefs> open(const DataFolder& folder);

    // A key that is missing or holds the other kind reads as `def`.
    std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
    std::string getString(std::string_view key, std::string_view def = "") const;

    // Replaces the key's value, of either kind; written to the file before returning. False when
    // the file refused the write (a full disk): the value stays in memory, every later read sees
    // it, and the next write tries to store it again; writeError() says why.
    bool setInt(std::string_view key, std::int32_t value);
    bool setString(std::string_view key, std::string_view value);
    const std::string& writeError() const { return writeError_; }

    // A value of either kind, for writes of several keys at once.
    using Value = std::variant<std::int32_t, std::string>;
    struct Change {
        std::string_view key;
        Value value;
    };
    // What a change of several keys that the file refused leaves behind.
    enum class OnFailure {
        Keep,      // as a single write: kept in memory and stored (all together) by a later write
        TakeBack,  // the store, in memory too, is as it was before the call (a purchase)
    };
    // Writes every change in one transaction, so the file holds all of them or none. False with
    // writeError() when the file refused the write.
    bool setAll(std::initializer_list<Change> changes, OnFailure onFailure = OnFailure::Keep);

    bool has(std::string_view key) const;

    // Every entry, sorted by key.
    std::vector<Entry> list() const;

    // False when the store lives in memory only and forgets everything at the end of the run.
    bool persistent() const { return db_ != nullptr; }

private:
    bool attach(const std::string& file, std::string* why, bool* damaged);
    // Reads the values of a store that cannot be opened for writing.
    bool readOnly(const std::string& file);
    void detach();
    bool write(std::string_view key, Value value);
    // Writes every value of unsaved_ in one transaction; false with the reason in `why`.
    bool commitUnsaved(std::string& why);
    // `kept`: the value stays in memory to be written again.
    void noteWriteFailure(std::string_view key, const std::string& why, bool kept);

    std::map<std::string, Value, std::less<>> cache_;
    std::set<std::string, std::less<>> unsaved_;  // keys whose values the file does not hold yet
    std::string file_;                            // the store file; empty when it must not be touched
    bool backed_ = false;  // writes are meant to reach a file (false: a store in memory by design)
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool writeFailing_ = false;  // a failed write is logged once until writes succeed again
    std::string writeError_;
};

class World;

// The store a world's components read and write: the one the game handed it, else an empty store
// in memory of the world's own (so each test's world starts from nothing).
Prefs& prefs(World& world);
// Hands `store` to the world; nullptr gives it a fresh store in memory.
void setPrefs(World& world, std::shared_ptr<Prefs> store);

}  // namespace platform
