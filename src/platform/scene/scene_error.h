#pragma once

#include <string>

namespace platform::scene {

// What went wrong in a scene, prefab or project file.
enum class ErrorKind {
    Syntax,            // not valid JSON
    Io,                // the file cannot be read
    BadPath,           // an asset or prefab path that is absolute, uses ".." or leads out of assets/
    BadValue,          // a value of the wrong kind, or a key that does not belong there
    UnknownType,       // a component type that is not registered
    UnknownField,      // a field the component or record does not declare
    UnknownEnumValue,  // an enumeration name or value that does not exist
    UnknownReference,  // an "@id" that no object of the file carries
    MissingComponent,  // "@id:Type" (or a component field) on an object without that component
    UnknownOperation,  // a binding that calls an operation the target does not have
    MissingPrefab,
    MissingAsset,
    PrefabCycle,
    DuplicateId,
    TooDeep,   // hierarchy or prefab nesting beyond what any level needs
    TooLarge,  // a file, or the objects one load builds, beyond the caps of the project
};

const char* errorKindName(ErrorKind kind);

// One problem of a file: where it is and what was expected there.
struct SceneError {
    ErrorKind kind = ErrorKind::BadValue;
    std::string file;     // relative to the assets folder
    std::string pointer;  // JSON pointer of the offending value; empty for the whole file
    int line = 0;         // syntax errors: 1-based line and column
    int column = 0;
    std::string message;

    // "scenes/Game Play.json at /objects/3/components/1/totalTime: expected a number, found a string"
    std::string text() const;
};

}  // namespace platform::scene
