/*
 * Reads scene, prefab and record text into parsed sources, walks their trees to build objects or
 * fill a value, and records each problem as a SceneError. The public SceneLoader methods are thin
 * wrappers around Impl that turn exceptions raised while loading into errors. Impl owns the
 * sources and scopes, because later steps keep pointers and views into them. A scene or prefab
 * load must be followed by finish(), while a record load calls it itself. Errors add up over the
 * loader's life, so an early problem also fails later loads.
 */
#include "platform/scene/scene_loader.h"

#include "platform/core/object.h"
#include "platform/scene/scene_loader_impl.h"

namespace platform::scene {
namespace loader {

namespace {

// Gives an upper bound, not the exact length: 20 digits hold the largest 64-bit index, and
// escaping at worst doubles a key. The key "a/b" reserves 7 bytes and writes the 5 of "/a~1b".
size_t pointerLength(const Where& w) {
    if (!w.up) {
        return 0;
    }
    return pointerLength(*w.up) + 1 + (w.isIndex ? 20 : w.key.size() * 2);
}

// Recurses to the root before writing, so the outermost key comes first. The root has no parent
// and adds nothing, which makes its pointer the empty string. Item 2 of "objects" gives
// "/objects/2".
void appendPointer(const Where& w, std::string& out) {
    if (!w.up) {
        return;
    }
    appendPointer(*w.up, out);
    out += '/';
    if (w.isIndex) {
        out += std::to_string(w.index);
        return;
    }
    std::string_view key = w.key;
    // JSON pointers escape '~' as "~0" and '/' as "~1". Working in a single pass keeps the '~' of
    // an escape just written from being escaped again.
    for (size_t at = key.find_first_of("~/"); at != std::string_view::npos; at = key.find_first_of("~/")) {
        out.append(key.substr(0, at));
        out += key[at] == '~' ? "~0" : "~1";
        key.remove_prefix(at + 1);
    }
    out.append(key);
}

}  // namespace

std::string Where::pointer() const {
    // One string, sized once: a pointer is kept for every reference and binding of a file.
    std::string out;
    out.reserve(pointerLength(*this));
    appendPointer(*this, out);
    return out;
}

std::string found(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null:
            return "null";
        case JsonValue::Type::Bool:
            return v.boolean() ? "true" : "false";
        case JsonValue::Type::String: {
            std::string_view s = v.string();
            // Longer strings are only named, so a message cannot swell with the file's own text.
            return s.size() <= 40 ? "\"" + std::string(s) + "\"" : "a string";
        }
        case JsonValue::Type::Int:
        case JsonValue::Type::Unsigned:
        case JsonValue::Type::Float:
            return v.dump();
        case JsonValue::Type::Array:
            return v.empty() ? "an empty list" : "a list of " + std::to_string(v.size());
        case JsonValue::Type::Object:
            return "an object";
    }
    return "a value";
}

// A lone "@" is plain text, since a reference needs at least one character after it. The size test
// comes first, so an empty string is never indexed.
bool isReference(const JsonValue& v) {
    return v.isString() && v.string().size() > 1 && v.string()[0] == '@';
}

}  // namespace loader

namespace {

using loader::Where;

int lineOf(std::string_view text, size_t byte, int& column) {
    int line = 1;
    size_t lineStart = 0;
    // An offset past the end is taken as the end of the text.
    size_t end = std::min(byte, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    column = static_cast<int>(end - lineStart) + 1;
    if (column < 1) {
        column = 1;
    }
    return line;
}

// Cuts the library's prefix with its position, because the error carries line and column in fields
// of its own. The example below becomes "syntax error while ...", and a text of another form comes
// back whole.
std::string parseMessage(const std::string& what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error while ..."
    size_t at = what.find(": ");
    size_t head = what.find("parse error");
    if (head != std::string::npos && at != std::string::npos && at > head) {
        return what.substr(at + 2);
    }
    return what;
}

}  // namespace

// Returns false in every case, so a caller can record a problem and fail in one statement. Unless
// all problems are collected, it also raises `stop`, which ends the loop over a scene's objects.
bool SceneLoader::Impl::fail(ErrorKind kind, const std::string& file, std::string pointer,
                             std::string message) {
    SceneError e;
    e.kind = kind;
    e.file = file;
    e.pointer = std::move(pointer);
    e.message = std::move(message);
    errors.push_back(std::move(e));
    if (!collectAll) {
        stop = true;
    }
    return false;
}

bool SceneLoader::Impl::fail(ErrorKind kind, const Ctx& c, const Where& at, std::string message) {
    return fail(kind, *c.file, at.pointer(), std::move(message));
}

// With "a list of objects" and the value 3 the message reads "expected a list of objects, found
// 3".
bool SceneLoader::Impl::expected(const Ctx& c, const Where& at, const std::string& what, const JsonValue& v) {
    return fail(ErrorKind::BadValue, c, at, "expected " + what + ", found " + loader::found(v));
}

void SceneLoader::Impl::report(const SceneError& e) {
    errors.push_back(e);
    if (!collectAll) {
        stop = true;
    }
}

// The scopes sit in a deque because adding at its end leaves earlier elements in place. Contexts
// and pending references hold plain Scope pointers that must outlive further calls.
SceneLoader::Impl::Scope* SceneLoader::Impl::newScope(Scope* outer) {
    scopes.emplace_back();
    scopes.back().outer = outer;
    return &scopes.back();
}

// Returns a source even when the text is bad, so callers must look at `ok` before they use the
// tree. Each source is allocated on its own, so its address and file name stay put while the list
// grows.
SceneLoader::Impl::Source* SceneLoader::Impl::parse(std::string_view text, const std::string& file) {
    auto src = std::make_unique<Source>();
    src->file = file;
    std::string what;
    size_t byte = 0;
    auto tree = std::make_shared<JsonTree>();
    if (tree->parse(text, what, byte)) {
        src->ok = true;
    } else {
        src->error.kind = tree->tooDeep() ? ErrorKind::TooDeep : ErrorKind::Syntax;
        src->error.file = file;
        // The reported byte is taken as counting from 1, so 5 becomes offset 4. A 0 stays 0, as
        // subtracting from it would wrap to a huge size.
        src->error.line = lineOf(text, byte > 0 ? byte - 1 : 0, src->error.column);
        src->error.message = tree->tooDeep() ? what : "syntax error: " + parseMessage(what);
    }
    src->doc = std::move(tree);
    sources.push_back(std::move(src));
    return sources.back().get();
}

SceneLoader::Impl::Source* SceneLoader::Impl::readSource(const std::string& file,
                                                         const std::filesystem::path& full) {
    // A file parsed before shares its tree, but each use gets its own source with the name it was
    // asked for by.
    if (std::shared_ptr<const JsonTree> known = folder.parsed().find(full)) {
        auto src = std::make_unique<Source>();
        src->file = file;
        src->full = full;
        src->doc = std::move(known);
        src->ok = true;
        sources.push_back(std::move(src));
        return sources.back().get();
    }
    std::string text;
    std::string why;
    if (!readTextFile(full, text, &why)) {
        auto src = std::make_unique<Source>();
        src->file = file;
        src->full = full;
        std::error_code ec;
        std::uintmax_t size = std::filesystem::file_size(full, ec);
        // The read has already failed, and the size only chooses the kind of error. The error_code
        // form does not throw for a missing file, and a failed size query gives Io.
        src->error.kind = !ec && size > kMaxAssetFileBytes ? ErrorKind::TooLarge : ErrorKind::Io;
        src->error.file = file;
        src->error.message = why;
        sources.push_back(std::move(src));
        return sources.back().get();
    }
    Source* src = parse(text, file);
    src->full = full;
    // Only good trees are kept, because a hit in the lookup above is marked ok without further
    // checks.
    if (src->ok) {
        folder.parsed().keep(full, src->doc);
    }
    return src;
}

bool SceneLoader::Impl::loadScene(Source* src, const std::string& sceneName, Object* parent) {
    if (!src->ok) {
        report(src->error);
        return false;
    }
    const JsonValue& d = src->doc->root();
    Where root;
    Scope* scope = newScope(nullptr);
    Ctx c{&src->file, scope};
    if (!d.isObject()) {
        return expected(c, root, "a scene {\"scene\": name, \"settings\": {...}, \"objects\": [...]}", d);
    }
    bool ok = true;
    // All three keys are optional, so a misspelt "objcts" would otherwise pass as a scene without
    // objects.
    for (const JsonValue& m : d) {
        if (m.key() != "scene" && m.key() != "settings" && m.key() != "objects") {
            ok = fail(ErrorKind::BadValue, c, root.child(m.key()),
                      "unknown key \"" + std::string(m.key()) +
                          "\"; a scene has \"scene\", \"settings\" and \"objects\"");
        }
    }
    if (const JsonValue* n = d.find("scene")) {
        // An empty `sceneName` skips the comparison, but the value must still be a string.
        if (!n->isString()) {
            ok = expected(c, root.child("scene"), "the scene's name", *n);
        } else if (!sceneName.empty() && n->string() != sceneName) {
            ok = expected(c, root.child("scene"), "\"" + sceneName + "\", the name of the file", *n);
        }
    }
    // Cleared first, so a scene without settings does not show those of an earlier load.
    settings = nlohmann::json::object();
    if (const JsonValue* s = d.find("settings")) {
        if (s->isObject()) {
            settings = s->toJson();
        } else {
            ok = expected(c, root.child("settings"), "an object of scene settings", *s);
        }
    }
    if (const JsonValue* objects = d.find("objects")) {
        Where ow = root.child("objects");
        if (!objects->isArray()) {
            ok = expected(c, ow, "a list of objects", *objects);
        } else {
            for (size_t i = 0; i < objects->size() && !stop; ++i) {
                const JsonValue& o = (*objects)[i];
                // The build stands left of `&& ok` so that it runs even after an earlier object
                // failed. The other way round, collecting all problems would end at the first bad
                // object.
                ok = buildObject(o, ow.item(i), c, parent, nullptr, nameOf(o), 0) != nullptr && ok;
            }
        }
    }
    // The list can hold problems that no return value above carried, so both are tested.
    return ok && errors.empty();
}

SceneLoader::SceneLoader(World& world, AssetsFolder folder)
    : impl_(std::make_unique<Impl>(&world, std::move(folder))) {}
SceneLoader::SceneLoader(AssetsFolder folder) : impl_(std::make_unique<Impl>(nullptr, std::move(folder))) {}
SceneLoader::~SceneLoader() = default;

void SceneLoader::setCollectAll(bool on) {
    impl_->collectAll = on;
}
void SceneLoader::setIgnoreUnknownReferences(bool on) {
    impl_->ignoreUnknownRefs = on;
}
void SceneLoader::setMaxObjects(int64_t count) {
    impl_->maxObjects = count;
}

bool SceneLoader::loadScene(const std::string& file, const std::string& sceneName, Object* parent) {
    std::filesystem::path full;
    std::string why;
    impl_->loadedFile = file;
    // A refused path is reported with the folder's own reason, and no file is opened.
    if (!impl_->folder.resolve(file, full, why)) {
        return impl_->fail(ErrorKind::BadPath, file, "", why);
    }
    try {
        return impl_->loadScene(impl_->readSource(file, full), sceneName, parent);
    } catch (const std::exception& e) {
        // An exception becomes an ordinary error, so callers have only the result and errors() to
        // check.
        return impl_->fail(ErrorKind::Io, file, "", std::string("the file cannot be loaded: ") + e.what());
    }
}

// Here `file` is just the name used in messages. The text is parsed directly, so the folder's
// parsed files neither supply it nor keep it.
bool SceneLoader::loadSceneText(std::string_view text, const std::string& file, const std::string& sceneName,
                                Object* parent) {
    impl_->loadedFile = file;
    try {
        return impl_->loadScene(impl_->parse(text, file), sceneName, parent);
    } catch (const std::exception& e) {
        return impl_->fail(ErrorKind::Io, file, "", std::string("the file cannot be loaded: ") + e.what());
    }
}

Object* SceneLoader::loadPrefab(const std::string& file, Object* parent) {
    impl_->loadedFile = file;
    try {
        std::string why;
        std::string key;
        Impl::Source* src = impl_->prefab(file, why, key);
        // Null means the path itself was refused, while a source that is not ok means the file
        // could not be read or parsed.
        if (!src) {
            impl_->fail(ErrorKind::BadPath, file, "", why);
            return nullptr;
        }
        if (!src->ok) {
            // An unreadable file is reported as a missing prefab. Other kinds keep their own
            // error, with the line and column of a syntax problem.
            if (src->error.kind == ErrorKind::Io) {
                impl_->fail(ErrorKind::MissingPrefab, file, "", "the prefab does not exist");
            } else {
                impl_->report(src->error);
            }
            return nullptr;
        }
        // An instance of the prefab with nothing of its own, read as if a file wrote it.
        auto use = std::make_unique<Impl::Source>();
        use->file = src->file;
        auto tree = std::make_shared<JsonTree>();
        // For "prefabs/door.json" this makes {"prefab": "prefabs/door.json"}, so a prefab loaded
        // by code takes the same route through buildObject as one named in a file.
        tree->makeObject("prefab", file);
        use->doc = std::move(tree);
        // The loader must own this tree before building starts, since pending references may hold
        // views into it until finish().
        impl_->sources.push_back(std::move(use));
        Impl::Ctx c{&src->file, impl_->newScope(nullptr)};
        return impl_->buildObject(impl_->sources.back()->doc->root(), Where{}, c, parent, nullptr, "", 0);
    } catch (const std::exception& e) {
        impl_->fail(ErrorKind::Io, file, "", std::string("the prefab cannot be loaded: ") + e.what());
        return nullptr;
    }
}

bool SceneLoader::loadRecordText(std::string_view text, const std::string& file, const TypeDesc& desc,
                                 void* value) {
    try {
        Impl::Source* src = impl_->parse(text, file);
        if (!src->ok) {
            impl_->report(src->error);
            return false;
        }
        Impl::Ctx c{&src->file, impl_->newScope(nullptr)};
        // No separate finish() is needed after a record, and it is skipped when reading the value
        // failed.
        return impl_->readValue(desc, value, src->doc->root(), Where{}, c) && finish();
    } catch (const std::exception& e) {
        return impl_->fail(ErrorKind::Io, file, "", std::string("the file cannot be loaded: ") + e.what());
    }
}

bool SceneLoader::finish() {
    try {
        return impl_->finish();
    } catch (const std::exception& e) {
        // The failure belongs to no single place, so file and pointer stay empty.
        impl_->fail(ErrorKind::Io, "", "", std::string("references cannot be resolved: ") + e.what());
        return false;
    }
}

const std::vector<SceneError>& SceneLoader::errors() const {
    return impl_->errors;
}
const nlohmann::json& SceneLoader::settings() const {
    return impl_->settings;
}

}  // namespace platform::scene
