#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Looks through the bytes of a SQLite write-ahead log for committed changes that SQLite will
// drop without a word: it stops reading the log at the first frame whose checksum fails, so a
// damaged frame hides every transaction committed after it. A log that merely ends in an
// unfinished transaction (a crash mid-write) loses nothing committed and is not reported.
// Returns a sentence saying where the damage lies and what is lost, or nullopt.
std::optional<std::string> walDamage(std::string_view wal);

}  // namespace platform
