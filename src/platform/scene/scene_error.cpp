/*
 * Turns scene errors into text for people: a short phrase for each kind, and one line that joins
 * file, place and message.
 */
#include "platform/scene/scene_error.h"

namespace platform::scene {

const char* errorKindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Syntax:
            return "syntax";
        case ErrorKind::Io:
            return "io";
        case ErrorKind::BadPath:
            return "bad path";
        case ErrorKind::BadValue:
            return "bad value";
        case ErrorKind::UnknownType:
            return "unknown type";
        case ErrorKind::UnknownField:
            return "unknown field";
        case ErrorKind::UnknownEnumValue:
            return "unknown enumeration value";
        case ErrorKind::UnknownReference:
            return "unknown reference";
        case ErrorKind::MissingComponent:
            return "missing component";
        case ErrorKind::UnknownOperation:
            return "unknown operation";
        case ErrorKind::MissingPrefab:
            return "missing prefab";
        case ErrorKind::MissingAsset:
            return "missing asset";
        case ErrorKind::PrefabCycle:
            return "prefab cycle";
        case ErrorKind::DuplicateId:
            return "duplicate id";
        case ErrorKind::TooDeep:
            return "too deep";
        case ErrorKind::TooLarge:
            return "too large";
    }
    // Reached only by a value outside the enumeration, such as one cast from an integer.
    return "error";
}

std::string SceneError::text() const {
    std::string out = file;
    // A parse failure has a line and column but no document to point into. TooDeep can also arise
    // without a line; line is then 0 and the pointer is used. With neither, the result is just
    // "file: message".
    if ((kind == ErrorKind::Syntax || kind == ErrorKind::TooDeep) && line > 0) {
        out += " at line " + std::to_string(line) + ", column " + std::to_string(column);
    } else if (!pointer.empty()) {
        out += " at " + pointer;
    }
    return out + ": " + message;
}

}  // namespace platform::scene
