// Prefab instances: the prefab's root object built in a scope of its own, then the instance's own
// keys applied over it, with overrides reaching into the prefab and the prefabs it includes.
#include "platform/core/object.h"
#include "platform/scene/scene_loader_impl.h"

namespace platform::scene {

// A prefab file, read once per load. Reports nothing itself: the caller says where it was used.
SceneLoader::Impl::Source* SceneLoader::Impl::prefab(const std::string& file, std::string& why,
                                                     std::string& key) {
    // A null result means the path itself was refused, with the reason in `why` and `key` left as
    // it was. Trouble with the file's content comes back as a Source whose `ok` is false and whose
    // `error` tells what is wrong.
    std::filesystem::path full;
    if (!folder.resolve(file, full, why)) {
        return nullptr;
    }
    // The resolved path is the key, so two spellings that resolve to the same path share one
    // Source. buildInstance() also compares these keys on prefabStack to find cycles.
    key = full.string();
    if (auto it = prefabs.find(key); it != prefabs.end()) {
        return it->second;
    }
    Source* src = readSource(file, full);
    if (src->ok) {
        const JsonValue& d = src->doc->root();
        const JsonValue* flag = d.find("prefab");
        const JsonValue* root = d.find("root");
        if (!d.isObject() || !flag || !flag->isBool() || !flag->boolean()) {
            src->ok = false;
            src->error = SceneError{ErrorKind::BadValue,
                                    file,
                                    "",
                                    0,
                                    0,
                                    "expected a prefab file {\"prefab\": true, \"root\": {...}}"};
        } else if (!root || !root->isObject()) {
            src->ok = false;
            src->error =
                SceneError{ErrorKind::BadValue, file, "/root", 0, 0, "expected the prefab's root object"};
        } else {
            // A Source holds one error, so the search stops at the first unknown key.
            for (const JsonValue& m : d) {
                if (m.key() != "prefab" && m.key() != "root") {
                    src->ok = false;
                    src->error = SceneError{ErrorKind::BadValue,
                                            file,
                                            Where{}.child(m.key()).pointer(),
                                            0,
                                            0,
                                            "unknown key \"" + std::string(m.key()) +
                                                "\"; a prefab file has \"prefab\" and \"root\""};
                    break;
                }
            }
        }
    }
    // Failed sources are kept too: a second use of a broken prefab gets the same error without
    // another read or check.
    prefabs.emplace(key, src);
    return src;
}

// The name an object of a file will have, for override paths; empty when it has none yet.
std::string SceneLoader::Impl::nameOf(const JsonValue& j) {
    if (!j.isObject()) {
        return {};
    }
    if (const JsonValue* n = j.find("name"); n && n->isString()) {
        return std::string(n->string());
    }
    if (const JsonValue* p = j.find("prefab"); p && p->isString()) {
        std::string why;
        std::string key;
        Source* src = prefab(std::string(p->string()), why, key);
        if (src && src->ok) {
            // `ok` vouches for the chained lookup: prefab() sets it to false unless "root" exists
            // and is an object.
            if (const JsonValue* n = src->doc->root().find("root")->find("name"); n && n->isString()) {
                return std::string(n->string());
            }
        }
    }
    return {};
}

void SceneLoader::Impl::readOverrides(const JsonValue& v, const Where& at, const Ctx& c,
                                      OverrideTable& table) {
    if (!v.isObject()) {
        expected(c, at, "{\"child/path\": {\"Type\": {\"field\": value}}}", v);
        return;
    }
    // The three levels are path, component type and field. A malformed entry is reported and
    // skipped, and its siblings are still read.
    for (const JsonValue& p : v) {
        Where pw = at.child(p.key());
        if (!p.isObject()) {
            expected(c, pw, "{\"Type\": {\"field\": value}}", p);
            continue;
        }
        for (const JsonValue& t : p) {
            Where tw = pw.child(t.key());
            if (!t.isObject()) {
                expected(c, tw, "{\"field\": value}", t);
                continue;
            }
            for (const JsonValue& f : t) {
                auto entry = std::make_shared<Override>();
                // Points into the parsed document instead of copying the value, so that document
                // must outlive the override.
                entry->value = &f;
                // File, pointer and scope are those of the file that wrote the override, not of
                // the prefab it reaches into, so a problem can be traced to where the value
                // stands.
                entry->file = *c.file;
                entry->pointer = tw.child(f.key()).pointer();
                entry->scope = c.scope;
                auto& byField = table.byPath[std::string(p.key())][std::string(t.key())];
                // emplace() leaves an existing entry alone, so a field already set from further
                // out keeps that value, and the new override is dropped without joining
                // `overrides`.
                if (byField.emplace(std::string(f.key()), entry).second) {
                    overrides.push_back(entry);
                }
            }
        }
    }
}

// Builds the prefab's root through buildObject() with a fresh override table, then applies the
// instance's own keys to the result. `table` holds the overrides of the enclosing prefab, if there
// is one, and `rel` is this object's path in the terms of that table.
Object* SceneLoader::Impl::buildInstance(const JsonValue& j, const Where& at, const Ctx& c, Object* parent,
                                         OverrideTable* table, const std::string& rel, int depth) {
    const JsonValue& pv = *j.find("prefab");
    Where pw = at.child("prefab");
    if (!pv.isString()) {
        expected(c, pw, "the path of a prefab under assets/", pv);
        return nullptr;
    }
    std::string file(pv.string());
    std::string why;
    std::string key;
    Source* src = prefab(file, why, key);
    if (!src) {
        fail(ErrorKind::BadPath, c, pw, why);
        return nullptr;
    }
    if (src->error.kind == ErrorKind::Io && !src->ok) {
        fail(ErrorKind::MissingPrefab, c, pw, "the prefab \"" + file + "\" does not exist");
        return nullptr;
    }
    if (!src->ok) {
        // Reported as stored, so the message points into the prefab file and not at this instance.
        report(src->error);
        return nullptr;
    }
    // The stack holds the prefabs being built right now, so using one of them again would never
    // end. With a, b and c on the stack and b requested, the message reads "b.json -> c.json ->
    // b.json"; a is left out because it is not part of the loop.
    for (size_t i = 0; i < prefabStack.size(); ++i) {
        if (prefabStack[i] == key) {
            std::string chain;
            for (size_t k = i; k < prefabStack.size(); ++k) {
                chain += std::filesystem::path(prefabStack[k]).filename().string() + " -> ";
            }
            fail(ErrorKind::PrefabCycle, c, pw,
                 "prefab cycle: " + chain + std::filesystem::path(key).filename().string());
            return nullptr;
        }
    }
    if (prefabStack.size() >= loader::kMaxDepth / 2) {
        fail(ErrorKind::TooDeep, c, pw,
             "prefabs nested more than " + std::to_string(loader::kMaxDepth / 2) + " deep");
        return nullptr;
    }

    Scope* inner = newScope(c.scope);
    OverrideTable innerTable;
    if (table) {
        // Outer paths are made relative to this instance. With `rel` "Panel", the path "Panel"
        // becomes "", "Panel/Icon" becomes "Icon", and "Panels/Icon" is skipped because the
        // character after the prefix is not '/'.
        for (auto& [path, byType] : table->byPath) {
            std::string rebased;
            if (rel.empty()) {
                rebased = path;
            } else if (path == rel) {
                rebased.clear();
            } else if (path.size() > rel.size() && path.compare(0, rel.size(), rel) == 0 &&
                       path[rel.size()] == '/') {
                rebased = path.substr(rel.size() + 1);
            } else {
                continue;
            }
            innerTable.byPath[rebased] = byType;
        }
    }
    // Must come after the outer entries are copied in: readOverrides() does not replace what is
    // there, which is how the outermost override wins.
    if (const JsonValue* ov = j.find("overrides")) {
        readOverrides(*ov, at.child("overrides"), c, innerTable);
    }

    // Pushed before the build so that nested instances see this prefab, and popped before the null
    // check so that a failed build leaves the stack balanced.
    prefabStack.push_back(key);
    Where fileRoot;
    // Inside the prefab, errors name its own file, pointers start again at "/root" and ids go to
    // the inner scope.
    Ctx pc{&src->file, inner};
    Object* o = buildObject(*src->doc->root().find("root"), fileRoot.child("root"), pc, parent, &innerTable,
                            "", depth + 1);
    prefabStack.pop_back();
    if (!o) {
        return nullptr;
    }
    bool ok = true;
    if (const JsonValue* n = j.find("name")) {
        if (n->isString()) {
            o->setName(std::string(n->string()));
        } else {
            ok = expected(c, at.child("name"), "a name string", *n);
        }
    }
    // The call stands before `&& ok` so that each step runs even after an earlier one failed.
    // These keys belong to the instance, hence the outer context, `table` and `rel`.
    ok = readTransform(j, at, c, *o) && ok;
    ok = readComponents(j, at, c, *o, table, rel) && ok;
    ok = readChildren(j, at, c, *o, table, rel, depth) && ok;
    if (const JsonValue* id = j.find("id")) {
        // The id belongs to the file that places the instance, so it is registered in the outer
        // context, with the prefab's scope handed along.
        ok = registerId(*id, at.child("id"), c, o, inner) && ok;
    }
    // When collecting all errors, a faulty object is still returned so that the caller can carry
    // on with it.
    return ok || collectAll ? o : nullptr;
}

}  // namespace platform::scene
