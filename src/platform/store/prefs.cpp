#include "platform/store/prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/store/data_folder.h"
#include "platform/store/wal_check.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so a database of some other program in its place counts as a wrong
// schema instead of being read as preferences.
constexpr int kApplicationId = 0x4E595046;  // "NYPF"
constexpr int kSchemaVersion = 1;

// The value column has no declared type, so SQLite keeps each value's own kind (integer or text)
// instead of converting "12" to 12.
constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1314476102;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1314476102);

// The files SQLite may keep beside the store; they belong to it and move with it.
constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::string quoted(std::string_view key) {
    return "\"" + std::string(key) + "\"";
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(stmt_); }
    bool ok() const { return rc_ == SQLITE_OK; }
    int rc() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() {
        rc_ = sqlite3_step(stmt_);
        return rc_;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// What went wrong while opening a store file.
struct Failure {
    int rc = SQLITE_OK;
    std::string why;
    bool wrongSchema = false;
};

// Damage is a property of the file; anything else (locked by another copy of the game, a full
// disk, a read-only folder) leaves the file where it is.
bool isDamage(const Failure& f, bool fileExists) {
    int primary = f.rc & 0xff;
    return f.wrongSchema || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ||
           (primary == SQLITE_CANTOPEN && fileExists);
}

// Looked at before SQLite opens the file, so that a file that is no database at all is set aside
// exactly as it was found, with whatever lies beside it.
bool hasDatabaseHeader(const std::string& file) {
    static constexpr char kMagic[] = "SQLite format 3";  // with its terminating zero: 16 bytes
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in) {
        // Not readable as a file (a folder, no permission): SQLite reports what it is.
        return true;
    }
    char head[sizeof kMagic] = {};
    std::size_t n = std::fread(head, 1, sizeof head, in);
    std::fclose(in);
    return n == 0 || (n == sizeof head && std::memcmp(head, kMagic, sizeof head) == 0);
}

std::optional<std::int64_t> pragmaInt(sqlite3* db, const char* sql, Failure* failure) {
    Statement st(db, sql);
    if (st.ok() && st.step() == SQLITE_ROW) {
        return sqlite3_column_int64(st.get(), 0);
    }
    *failure = {st.rc(), std::string(sql) + ": " + sqlite3_errmsg(db)};
    return std::nullopt;
}

// Reads every row of the table into `loaded`; entries of other kinds are counted in `skipped`.
// Returns SQLITE_DONE, or the error that stopped the read.
int readRows(sqlite3* db, std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>>& loaded,
             int& skipped) {
    Statement rows(db, "SELECT key, value FROM prefs");
    if (!rows.ok()) {
        return rows.rc();
    }
    while (rows.step() == SQLITE_ROW) {
        sqlite3_stmt* r = rows.get();
        if (sqlite3_column_type(r, 0) != SQLITE_TEXT) {
            ++skipped;
            continue;
        }
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(r, 0)),
                        static_cast<std::size_t>(sqlite3_column_bytes(r, 0)));
        int type = sqlite3_column_type(r, 1);
        std::int64_t number = sqlite3_column_int64(r, 1);
        if (type == SQLITE_INTEGER && number >= std::numeric_limits<std::int32_t>::min() &&
            number <= std::numeric_limits<std::int32_t>::max()) {
            loaded.emplace(std::move(key), static_cast<std::int32_t>(number));
        } else if (type == SQLITE_TEXT) {
            const unsigned char* text = sqlite3_column_text(r, 1);
            loaded.emplace(std::move(key), std::string(reinterpret_cast<const char*>(text),
                                                       static_cast<std::size_t>(sqlite3_column_bytes(r, 1))));
        } else {
            ++skipped;
        }
    }
    return rows.rc();
}

// A file URI for SQLite: the characters that would end the path are escaped.
std::string fileUri(const std::string& file, const char* query) {
    std::string uri = "file:";
    for (unsigned char ch : file) {
        if (ch == '%' || ch == '?' || ch == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", ch);
            uri += escaped;
        } else {
            uri += static_cast<char>(ch);
        }
    }
    return uri + "?" + query;
}

// A companion that is a folder, a link or anything but a plain file would make SQLite refuse the
// sound store beside it; only the companion is set aside.
void setAsideBadCompanions(const fs::path& file) {
    for (const char* suffix : kCompanionSuffixes) {
        fs::path companion = file.string() + suffix;
        std::error_code ec;
        fs::file_status status = fs::symlink_status(companion, ec);
        if (!fs::exists(status) || fs::is_regular_file(status)) {
            continue;
        }
        std::string why;
        if (std::optional<std::string> aside = setAside(companion, &why)) {
            log::warn("store", "beside the preference store, " + companion.string() +
                                   " is not a plain file; set aside as " + *aside + ", the store is kept");
        } else {
            log::warn("store", "beside the preference store, " + companion.string() +
                                   " is not a plain file and cannot be set aside (" + why + ")");
        }
    }
}

// SQLite stops reading its log at a damaged frame and drops what was committed after it without a
// word: that is said, and the log as found is kept beside the store for whoever can recover it.
void reportDamagedLog(const fs::path& file) {
    const fs::path wal = file.string() + "-wal";
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(wal, ec)) ||
        fs::file_size(wal, ec) > DataFolder::kMaxReadBytes) {
        return;
    }
    std::ifstream in(wal, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::optional<std::string> damage = walDamage(bytes);
    if (!damage) {
        return;
    }
    std::string why;
    std::optional<std::string> copy = copyAside(wal, bytes, &why);
    log::warn(
        "store",
        "the preference store's log " + wal.string() + " is damaged: " + *damage + "; those values are lost" +
            (copy ? "; the log as found is kept as " + *copy : " (no copy could be kept: " + why + ")"));
}

}  // namespace

Prefs::Prefs() = default;

Prefs::~Prefs() {
    detach();
}

void Prefs::detach() {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::unique_ptr<Prefs> Prefs::open(const DataFolder& folder) {
    auto store = std::make_unique<Prefs>();
    fs::path file = folder.path() / kFileName;
    std::error_code ec;
    if (!folder.writable()) {
        // A folder opened for reading: its values are read as they are, nothing is set aside or
        // written, and the store is never created there.
        if (fs::exists(file, ec) && !store->readOnly(file.string())) {
            log::warn("store", "cannot read the preference store " + file.string() +
                                   " in a folder that cannot be written");
        }
        return store;
    }
    store->file_ = file.string();
    store->backed_ = true;
    setAsideBadCompanions(file);
    reportDamagedLog(file);
    std::string why;
    bool damaged = false;
    if (store->attach(file.string(), &why, &damaged)) {
        return store;
    }
    if (damaged) {
        std::string asideWhy;
        std::optional<std::string> aside = setAside(file, &asideWhy, kCompanionSuffixes);
        if (!aside) {
            log::warn("store", "the preference store " + file.string() + " is damaged (" + why +
                                   ") and cannot be set aside (" + asideWhy + ")");
            // Never written over: a store that may hold the player's values stays as it is.
            store->file_.clear();
        } else {
            log::warn("store", "the preference store " + file.string() + " is damaged (" + why +
                                   "); set aside as " + *aside + ", starting with an empty store");
            if (store->attach(file.string(), &why, &damaged)) {
                return store;
            }
        }
    } else if (store->readOnly(file.string())) {
        // A full disk or a read-only folder: the stored values still count.
        log::warn("store",
                  "cannot write the preference store " + file.string() + " (" + why +
                      "); its values are read, and changes are kept in memory and written at the next "
                      "change that succeeds");
        store->writeFailing_ = true;
        return store;
    }
    log::warn("store", "cannot use the preference store " + file.string() + " (" + why +
                           "); preferences are kept in memory for this run only");
    store->writeFailing_ = true;
    return store;
}

bool Prefs::readOnly(const std::string& file) {
    // Read-only first, which still reads a log left beside the store; immutable when even the
    // shared-memory file cannot be made (a full disk).
    for (const char* query : {"mode=ro", "immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(fileUri(file, query).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        std::map<std::string, Value, std::less<>> loaded;
        int skipped = 0;
        bool ok = rc == SQLITE_OK && readRows(db, loaded, skipped) == SQLITE_DONE;
        sqlite3_close_v2(db);
        if (ok) {
            cache_ = std::move(loaded);
            return true;
        }
    }
    return false;
}

bool Prefs::attach(const std::string& file, std::string* why, bool* damaged) {
    std::error_code ec;
    bool fileExists = fs::exists(fs::symlink_status(file, ec));
    Failure failure;
    auto fail = [&](sqlite3* db) {
        sqlite3_close_v2(db);
        *why = failure.why;
        *damaged = isDamage(failure, fileExists);
        return false;
    };

    if (fileExists && !hasDatabaseHeader(file)) {
        failure = {SQLITE_NOTADB, "file is not a database"};
        return fail(nullptr);
    }

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        failure = {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
        return fail(db);
    }
    sqlite3_extended_result_codes(db, 1);
    // Another copy of the game may hold the file for a moment.
    sqlite3_busy_timeout(db, 1000);
    // Until the file is known to be sound, closing it must not fold the log into it and delete it.
    int persistLog = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);

    // Nothing is written before the file is known to be ours: a database of another program, or
    // of a later version of the game, is set aside exactly as it was found. The first statement
    // reads the file header, so a file that is not a database fails here.
    {
        Statement check(db, "PRAGMA quick_check");
        if (!check.ok() || check.step() != SQLITE_ROW) {
            failure = {check.rc(), sqlite3_errmsg(db)};
            return fail(db);
        }
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        std::string text = verdict ? reinterpret_cast<const char*>(verdict) : "";
        if (text != "ok") {
            // The check lists every damaged page under a heading; the first finding is enough.
            if (text.rfind("***", 0) == 0 && text.find('\n') != std::string::npos) {
                text.erase(0, text.find('\n') + 1);
            }
            text = text.substr(0, std::min(text.find('\n'), std::size_t{160}));
            failure = {SQLITE_CORRUPT, "integrity check: " + text};
            return fail(db);
        }
    }

    std::optional<std::int64_t> appId = pragmaInt(db, "PRAGMA application_id", &failure);
    std::optional<std::int64_t> version =
        appId ? pragmaInt(db, "PRAGMA user_version", &failure) : std::nullopt;
    std::optional<std::int64_t> objects =
        version ? pragmaInt(db, "SELECT count(*) FROM sqlite_schema", &failure) : std::nullopt;
    if (!objects) {
        return fail(db);
    }
    bool fresh = *appId == 0 && *version == 0 && *objects == 0;
    if (!fresh && (*appId != kApplicationId || *version != kSchemaVersion)) {
        failure = {SQLITE_OK,
                   "wrong schema: application id " + std::to_string(*appId) + ", version " +
                       std::to_string(*version),
                   true};
        return fail(db);
    }
    std::map<std::string, Value, std::less<>> loaded;
    int skipped = 0;
    if (!fresh) {
        int read = readRows(db, loaded, skipped);
        if (read != SQLITE_DONE) {
            // A table that cannot be prepared is another layout; a read that stops midway is damage.
            bool layout = (read & 0xff) == SQLITE_ERROR;
            failure = {read, (layout ? std::string("wrong schema: ") : std::string()) + sqlite3_errmsg(db),
                       layout};
            return fail(db);
        }
    }

    {
        Statement mode(db, "PRAGMA journal_mode = WAL");
        if (!mode.ok() || mode.step() != SQLITE_ROW) {
            failure = {mode.rc(), sqlite3_errmsg(db)};
            return fail(db);
        }
    }
    // WAL with synchronous=NORMAL already keeps every committed write through a crash of the
    // process: the commit is in the operating system's cache when the step returns. FULL also
    // flushes the log at each commit, so a write that returned survives a power cut or a crash of
    // the device as well; the game writes a few values per level, so the flush is affordable.
    if ((rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        failure = {rc, sqlite3_errmsg(db)};
        return fail(db);
    }
    if (fresh) {
        if ((rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr)) != SQLITE_OK) {
            failure = {rc, std::string("cannot create the table: ") + sqlite3_errmsg(db)};
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return fail(db);
        }
    }

    sqlite3_stmt* upsert = nullptr;
    rc = sqlite3_prepare_v3(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                            SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    if (rc != SQLITE_OK) {
        failure = {rc, std::string("wrong schema: ") + sqlite3_errmsg(db), true};
        return fail(db);
    }
    if (skipped > 0) {
        log::warn("store", "the preference store " + file +
                               " holds entries that are neither a 32-bit integer nor a " + "string (" +
                               std::to_string(skipped) + "); they are ignored");
    }
    persistLog = 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistLog);
    db_ = db;
    upsert_ = upsert;
    cache_ = std::move(loaded);
    return true;
}

std::int32_t Prefs::getInt(std::string_view key, std::int32_t def) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        return def;
    }
    const std::int32_t* value = std::get_if<std::int32_t>(&it->second);
    return value ? *value : def;
}

std::string Prefs::getString(std::string_view key, std::string_view def) const {
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second)) {
            return *value;
        }
    }
    return std::string(def);
}

bool Prefs::setInt(std::string_view key, std::int32_t value) {
    return write(key, value);
}

bool Prefs::setString(std::string_view key, std::string_view value) {
    return write(key, std::string(value));
}

bool Prefs::has(std::string_view key) const {
    return cache_.find(key) != cache_.end();
}

bool Prefs::write(std::string_view key, Value value) {
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second == value && backed_ && db_ && unsaved_.empty()) {
        return true;  // stored already
    }
    if (it != cache_.end()) {
        it->second = std::move(value);
    } else {
        it = cache_.emplace(std::string(key), std::move(value)).first;
    }
    if (!backed_) {
        return true;
    }
    unsaved_.insert(it->first);
    std::string why;
    if (commitUnsaved(why)) {
        return true;
    }
    noteWriteFailure(key, why, true);
    return false;
}

bool Prefs::setAll(std::initializer_list<Change> changes, OnFailure onFailure) {
    // What each key held before, to put back when the transaction fails.
    struct Before {
        std::string key;
        std::optional<Value> value;
        bool unsaved = false;
    };
    std::vector<Before> before;
    for (const Change& change : changes) {
        auto it = cache_.find(change.key);
        before.push_back({std::string(change.key),
                          it == cache_.end() ? std::nullopt : std::optional<Value>(it->second),
                          unsaved_.count(change.key) > 0});
        if (it != cache_.end()) {
            it->second = change.value;
        } else {
            it = cache_.emplace(std::string(change.key), change.value).first;
        }
        if (backed_) {
            unsaved_.insert(it->first);
        }
    }
    if (!backed_) {
        return true;
    }
    std::string why;
    if (commitUnsaved(why)) {
        return true;
    }
    if (onFailure == OnFailure::Keep) {
        noteWriteFailure(before.empty() ? std::string_view() : std::string_view(before.front().key), why,
                         true);
        return false;
    }
    // In reverse, so a key named twice gets its first value back.
    for (auto b = before.rbegin(); b != before.rend(); ++b) {
        if (b->value) {
            cache_[b->key] = *b->value;
        } else {
            cache_.erase(b->key);
        }
        if (!b->unsaved) {
            unsaved_.erase(b->key);
        }
    }
    noteWriteFailure(before.empty() ? std::string_view() : std::string_view(before.front().key), why, false);
    return false;
}

bool Prefs::commitUnsaved(std::string& why) {
    if (!db_ && !file_.empty()) {
        // The store could not be opened for writing before (a full disk, say): try again, and put
        // the values changed meanwhile over what the file holds.
        std::map<std::string, Value, std::less<>> memory = cache_;
        bool damaged = false;
        if (attach(file_, &why, &damaged)) {
            for (const std::string& k : unsaved_) {
                cache_[k] = memory[k];
            }
        }
    }
    bool ok = false;
    if (db_) {
        // Every value not yet stored goes in one transaction: all of them or none.
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (auto k = unsaved_.begin(); rc == SQLITE_OK && k != unsaved_.end(); ++k) {
            const Value& v = cache_.find(*k)->second;
            sqlite3_bind_text64(upsert_, 1, k->c_str(), k->size(), SQLITE_STATIC, SQLITE_UTF8);
            if (const std::int32_t* number = std::get_if<std::int32_t>(&v)) {
                sqlite3_bind_int(upsert_, 2, *number);
            } else {
                const std::string& text = std::get<std::string>(v);
                sqlite3_bind_text64(upsert_, 2, text.c_str(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
            int step = sqlite3_step(upsert_);
            // Reset before going on: a statement left mid-way would hold the write lock.
            sqlite3_reset(upsert_);
            sqlite3_clear_bindings(upsert_);
            rc = step == SQLITE_DONE ? SQLITE_OK : step;
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        }
        ok = rc == SQLITE_OK;
        if (!ok) {
            why = sqlite3_errstr(rc);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    } else if (file_.empty()) {
        why = "the store file is damaged and could not be set aside";
    }
    if (ok) {
        unsaved_.clear();
        writeFailing_ = false;
        writeError_.clear();
        noteDurableWrite();
    }
    return ok;
}

void Prefs::noteWriteFailure(std::string_view key, const std::string& why, bool kept) {
    writeError_ = "cannot write " + quoted(key) + " to the preference store " + file_ + " (" + why + ")";
    if (!kept) {
        // A change of several keys is taken back whole; it is reported every time.
        log::warn("store", writeError_ + "; the change is taken back");
    } else if (!writeFailing_) {
        log::warn("store", writeError_ + "; it is kept in memory and written again at the next change");
    }
    writeFailing_ = true;
}

std::vector<Prefs::Entry> Prefs::list() const {
    std::vector<Entry> entries;
    entries.reserve(cache_.size());
    for (const auto& [key, value] : cache_) {
        Entry e;
        e.key = key;
        if (const std::int32_t* number = std::get_if<std::int32_t>(&value)) {
            e.kind = Kind::Int;
            e.intValue = *number;
        } else {
            e.kind = Kind::String;
            e.stringValue = std::get<std::string>(value);
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

Prefs& prefs(World& world) {
    return world.service<Prefs>();
}

void setPrefs(World& world, std::shared_ptr<Prefs> store) {
    world.setService<Prefs>(std::move(store));
}

}  // namespace platform
