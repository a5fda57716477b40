#pragma once

#include <cstddef>
#include <string_view>

#include "platform/store/nrbf_types.h"

namespace platform::nrbf {

struct ReadLimits {
    // Records nested inside the member values or elements of other records, e.g. a class record
    // written inline as a member value; the standard writer nests strings only (depth 2).
    int maxNesting = 64;
    // Longest chain of objects that reach each other through references, root first.
    int maxReferenceDepth = 1000;
    // Member values and non-null array elements in all (16 bytes each in memory), so that a
    // stream of one-byte null records cannot make the graph many times larger than the stream.
    std::size_t maxValues = std::size_t{1} << 22;
    // Objects in all (each some 150 bytes in memory, its record as little as 6 bytes).
    std::size_t maxObjects = std::size_t{1} << 18;
};

// Reads a whole stream, from its header to its MessageEnd record, into a record graph. Safe on
// any input: every count and length is checked against the bytes that remain before anything is
// allocated for it, runs of nulls are kept as runs, nesting is bounded, and the graph is refused
// unless every reference, metadata id and library id names something in the stream and no
// references lead in a cycle. Bytes after the MessageEnd record are ignored, as the standard
// reader does. Errors carry the byte where the problem was found.
Result<Graph> read(std::string_view bytes, const ReadLimits& limits = {});

}  // namespace platform::nrbf
