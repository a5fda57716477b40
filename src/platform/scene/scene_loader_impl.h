#pragma once

// The scene loader's own parts, shared by the files that implement it: reading files
// (scene_loader.cpp), field values (field_reader.cpp), objects and components (object_builder.cpp),
// prefab instances (prefab_builder.cpp) and references and bindings (reference_resolver.cpp).

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/reflect.h"
#include "platform/scene/json_tree.h"
#include "platform/scene/project_settings.h"
#include "platform/scene/scene_loader.h"

namespace platform {
class Behaviour;
class Event;
}  // namespace platform

namespace platform::scene::loader {

// Deeper than any level needs; it keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 64;

// A place in a file as a chain of keys, turned into a JSON pointer only when a message or a
// pending reference needs it.
struct Where {
    const Where* up = nullptr;
    std::string_view key;
    size_t index = 0;
    bool isIndex = false;

    Where child(std::string_view k) const { return Where{this, k, 0, false}; }
    Where item(size_t i) const { return Where{this, {}, i, true}; }

    std::string pointer() const;
};

// How a message names a value it did not expect: "\"ten\"", "a list of 2", "an object".
std::string found(const JsonValue& v);
bool isReference(const JsonValue& v);

// Hashes strings and the views that look them up alike.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

template <class T>
using StringMap = std::unordered_map<std::string, T, StringHash, std::equal_to<>>;

// Ids of one file instance: the scene, or one instance of a prefab. Lookups fall back to the
// including file.
struct Scope {
    Scope* outer = nullptr;
    StringMap<Object*> ids;
    StringMap<Scope*> instances;
};

struct Ctx {
    const std::string* file = nullptr;
    Scope* scope = nullptr;
};

struct Source {
    std::string file;
    std::filesystem::path full;
    std::shared_ptr<const JsonTree> doc;  // shared with the folder's parsed files
    bool ok = false;
    SceneError error;
};

// A field value set at the place of use of a prefab.
struct Override {
    const JsonValue* value = nullptr;
    std::string file;
    std::string pointer;
    Scope* scope = nullptr;
    bool used = false;
};

using FieldOverrides = std::map<std::string, std::shared_ptr<Override>, std::less<>>;

// The overrides that reach one prefab instance: child path from its root, then component type,
// then field. The including files' overrides come first and win.
struct OverrideTable {
    std::map<std::string, std::map<std::string, FieldOverrides, std::less<>>, std::less<>> byPath;
    std::set<std::pair<const Object*, std::string>, std::less<>> consumed;
};

// A reference or binding, resolved once every object exists. The reference text and the
// binding's argument stay in their parsed file, which the loader keeps until it is destroyed.
struct Pending {
    enum class What { Object, Component, Binding } what = What::Object;
    void* field = nullptr;
    const TypeDesc* desc = nullptr;
    size_t binding = 0;
    std::string_view ref;
    const JsonValue* arg = nullptr;
    Scope* scope = nullptr;
    const std::string* file = nullptr;
    std::string pointer;
};

}  // namespace platform::scene::loader

namespace platform::scene {

struct SceneLoader::Impl {
    using Where = loader::Where;
    using Ctx = loader::Ctx;
    using Scope = loader::Scope;
    using Source = loader::Source;
    using Pending = loader::Pending;
    using Override = loader::Override;
    using OverrideTable = loader::OverrideTable;
    using FieldOverrides = loader::FieldOverrides;

    World* world;
    AssetsFolder folder;
    bool collectAll = false;
    bool ignoreUnknownRefs = false;
    bool stop = false;
    int64_t maxObjects = ProjectSettings{}.maxSceneObjects;
    int64_t builtObjects = 0;
    std::string loadedFile;  // the scene or prefab file this loader was asked for
    std::vector<SceneError> errors;
    nlohmann::json settings = nlohmann::json::object();
    std::deque<Scope> scopes;
    std::vector<std::unique_ptr<Source>> sources;
    std::map<std::string, Source*> prefabs;  // by canonical path
    std::vector<std::string> prefabStack;    // canonical paths of the prefabs being built
    std::vector<Pending> pending;
    std::vector<std::shared_ptr<Override>> overrides;

    Impl(World* w, AssetsFolder f) : world(w), folder(std::move(f)) {}

    bool fail(ErrorKind kind, const std::string& file, std::string pointer, std::string message);
    bool fail(ErrorKind kind, const Ctx& c, const Where& at, std::string message);
    bool expected(const Ctx& c, const Where& at, const std::string& what, const JsonValue& v);
    void report(const SceneError& e);
    Scope* newScope(Scope* outer);

    // Files (scene_loader.cpp)
    Source* parse(std::string_view text, const std::string& file);
    Source* readSource(const std::string& file, const std::filesystem::path& full);
    bool loadScene(Source* src, const std::string& sceneName, Object* parent);

    // Field values (field_reader.cpp)
    bool readValue(const TypeDesc& d, void* p, const JsonValue& v, const Where& at, const Ctx& c);
    bool readFloats(const JsonValue& v, size_t n, float* out, const Where& at, const Ctx& c,
                    const char* what);
    bool readFloat(const JsonValue& v, float& out, const Where& at, const Ctx& c);
    bool readInt(const JsonValue& v, int32_t& out, const Where& at, const Ctx& c);
    bool readColor(const JsonValue& v, Color& out, const Where& at, const Ctx& c);
    bool readEnum(const TypeDesc& d, void* p, const JsonValue& v, const Where& at, const Ctx& c);
    bool readAsset(const TypeDesc& d, void* p, const JsonValue& v, const Where& at, const Ctx& c);
    bool readRecord(const std::vector<FieldInfo>& fields, const std::string& typeName, void* owner,
                    const JsonValue& v, const Where& at, const Ctx& c);
    bool readEvent(Event& e, const JsonValue& v, const Where& at, const Ctx& c);
    void defer(Pending::What what, void* field, const TypeDesc* desc, const JsonValue& v, const Where& at,
               const Ctx& c);

    // Objects and components (object_builder.cpp)
    Object* buildObject(const JsonValue& j, const Where& at, const Ctx& c, Object* parent,
                        OverrideTable* table, const std::string& rel, int depth);
    bool checkKeys(const JsonValue& j, const Where& at, const Ctx& c, bool instance);
    bool registerId(const JsonValue& v, const Where& at, const Ctx& c, Object* o, Scope* instance);
    bool readTransform(const JsonValue& j, const Where& at, const Ctx& c, Object& o);
    bool readComponents(const JsonValue& j, const Where& at, const Ctx& c, Object& o, OverrideTable* table,
                        const std::string& rel);
    bool readComponent(const JsonValue& cj, const Where& at, const Ctx& c, Object& o, OverrideTable* table,
                       const std::string& rel);
    bool readComponentFields(const JsonValue& cj, const Where& at, const Ctx& c, const TypeInfo& type,
                             Behaviour& b, const FieldOverrides* over, bool top);
    bool applyOverrides(const FieldOverrides& over, const TypeInfo& type, std::string_view typeName,
                        void* self);
    bool readChildren(const JsonValue& j, const Where& at, const Ctx& c, Object& o, OverrideTable* table,
                      const std::string& rel, int depth);

    // Prefab instances (prefab_builder.cpp)
    Source* prefab(const std::string& file, std::string& why, std::string& key);
    std::string nameOf(const JsonValue& j);
    Object* buildInstance(const JsonValue& j, const Where& at, const Ctx& c, Object* parent,
                          OverrideTable* table, const std::string& rel, int depth);
    void readOverrides(const JsonValue& v, const Where& at, const Ctx& c, OverrideTable& table);

    // References and bindings (reference_resolver.cpp)
    bool finish();
    Object* resolve(std::string_view ref, Scope* scope, const std::string& file, const std::string& pointer,
                    std::string_view& type);
    const TypeInfo* namedType(std::string_view type, const std::string& file, const std::string& pointer);
    Behaviour* componentOn(Object& o, const TypeInfo& t, const std::string& file, const std::string& pointer);
    bool argument(const JsonValue& v, const MethodInfo& m, const std::string& typeName, Scope* scope,
                  const std::string& file, const std::string& pointer, Value& out);
    void resolveBinding(const Pending& p);
    void resolveReference(const Pending& p);
};

}  // namespace platform::scene
