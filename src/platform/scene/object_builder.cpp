// Objects of a file with their transform, components and children, as the world's own objects.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/scene/scene_loader_impl.h"

namespace platform::scene {
namespace {

// A reference is written "@id" or "@id:Type", so an id holding '@' or ':' could not be told from
// that syntax.
bool validId(std::string_view id) {
    return !id.empty() && id.find_first_of("/:@") == std::string_view::npos;
}

}  // namespace

bool SceneLoader::Impl::registerId(const JsonValue& v, const Where& at, const Ctx& c, Object* o,
                                   Scope* instance) {
    if (!v.isString() || !validId(v.string())) {
        return expected(c, at, "an id without '/', ':' or '@'", v);
    }
    std::string_view id = v.string();
    // The emplace does not overwrite, so on a duplicate the first object keeps the id and the
    // later one is reported. Ids need to be unique only within one scope.
    if (!c.scope->ids.emplace(std::string(id), o).second) {
        return fail(ErrorKind::DuplicateId, c, at,
                    "the id \"" + std::string(id) + "\" is already used in this file");
    }
    // Null for a plain object, as buildObject passes it. An instance is recorded only once its id
    // has been accepted.
    if (instance) {
        c.scope->instances.emplace(std::string(id), instance);
    }
    return true;
}

// The fields of a component: its keys beside "type", or the keys of its "fields" object, which
// also reaches fields named "type" or "fields".
bool SceneLoader::Impl::readComponentFields(const JsonValue& cj, const Where& at, const Ctx& c,
                                            const TypeInfo& type, Behaviour& b, const FieldOverrides* over,
                                            bool top) {
    // Field access works on the pointer that the type's own cast gives, not on the Behaviour
    // pointer.
    void* self = type.cast(&b);
    bool ok = true;
    for (const JsonValue* it = cj.begin(); it != cj.end() && !stop; ++it) {
        std::string_view key = it->key();
        Where fw = at.child(key);
        // Beside the fields these two keys describe the component itself; inside the "fields"
        // object they are ordinary field names, so top is false there.
        if (top && (key == "type" || key == "fields")) {
            continue;
        }
        const FieldInfo* f = type.field(key);
        // The component's own switch is meant only when the type declares no field named
        // "enabled"; a declared field takes precedence and is read like the others.
        if (key == "enabled" && !f) {
            if (!it->isBool()) {
                ok = expected(c, fw, "true or false", *it);
                continue;
            }
            b.setEnabled(it->boolean());
            continue;
        }
        if (!f) {
            ok = fail(ErrorKind::UnknownField, c, fw,
                      type.name + " has no field \"" + std::string(key) + "\"");
            continue;
        }
        // Reading the value anyway could queue a reference that, resolved later, would replace an
        // override of null. The test comes after the lookup, so an unknown key is still reported,
        // while the skipped value is not checked.
        if (over && over->find(key) != over->end()) {
            continue;  // the place of use sets this field
        }
        ok = readValue(*f->type, f->access(self), *it, fw, c) && ok;
    }
    return ok;
}

// Runs after the component's own fields are read. Each value is read with the file and scope of
// the entry, so that its ids are looked up, and its errors reported, where the override was
// written and not in the prefab.
bool SceneLoader::Impl::applyOverrides(const FieldOverrides& over, const TypeInfo& type,
                                       std::string_view typeName, void* self) {
    bool ok = true;
    for (auto& [field, entry] : over) {
        if (stop) {
            break;
        }
        // Marked before the field is looked up, so an entry that names an unknown field counts as
        // used as well and gets only the error below.
        entry->used = true;
        Ctx oc{&entry->file, entry->scope};
        // The value is read as a file of its own, then its pointer is put in front.
        Where root;
        const FieldInfo* f = type.field(field);
        if (!f) {
            ok = fail(ErrorKind::UnknownField, entry->file, entry->pointer,
                      std::string(typeName) + " has no field \"" + field + "\"");
            continue;
        }
        // The old sizes mark which errors and queued references this read adds, as earlier ones
        // already have full pointers and must not be prefixed again. With an entry at "/a/b", an
        // added pointer "/2" becomes "/a/b/2". This has to happen after a failed read too.
        size_t errorsBefore = errors.size();
        size_t pendingBefore = pending.size();
        ok = readValue(*f->type, f->access(self), *entry->value, root, oc) && ok;
        for (size_t i = errorsBefore; i < errors.size(); ++i) {
            errors[i].pointer = entry->pointer + errors[i].pointer;
        }
        for (size_t i = pendingBefore; i < pending.size(); ++i) {
            pending[i].pointer = entry->pointer + pending[i].pointer;
        }
    }
    return ok;
}

bool SceneLoader::Impl::readComponent(const JsonValue& cj, const Where& at, const Ctx& c, Object& o,
                                      OverrideTable* table, const std::string& rel) {
    if (!cj.isObject()) {
        return expected(c, at, "a component {\"type\": \"Name\", ...fields}", cj);
    }
    const JsonValue* typeName = cj.find("type");
    if (!typeName || !typeName->isString()) {
        return typeName ? expected(c, at.child("type"), "the name of a component type", *typeName)
                        : fail(ErrorKind::BadValue, c, at, "expected the component's \"type\"");
    }
    std::string_view name = typeName->string();
    const TypeInfo* type = types().find(name);
    if (!type) {
        return fail(ErrorKind::UnknownType, c, at.child("type"),
                    "expected a component type, \"" + std::string(name) + "\" is unknown");
    }
    // A type without create is known but cannot be added on its own, so it gets a message
    // different from that of an unknown name.
    if (!type->create) {
        return fail(ErrorKind::UnknownType, c, at.child("type"),
                    "expected a component type, \"" + std::string(name) +
                        "\" is a role that components take, not one a scene can add");
    }
    // The component joins the object before its fields are read, because the reads write straight
    // into it. Bad fields therefore do not undo the addition.
    Behaviour* b = o.addComponent(*type);
    void* self = type->cast(b);

    FieldOverrides* over = nullptr;
    // The pair of object and type name can be inserted only once, so an override goes to the first
    // component of that type on the object. With two components of one type, the second insertion
    // fails, over stays null and the file's own values stand.
    if (table && table->consumed.emplace(&o, std::string(name)).second) {
        if (auto p = table->byPath.find(rel); p != table->byPath.end()) {
            if (auto t = p->second.find(name); t != p->second.end()) {
                over = &t->second;
            }
        }
    }

    bool ok = true;
    // Order decides which value wins: keys beside "type" first, then the "fields" object, then the
    // overrides. A field given in both of the first two places ends with the value from "fields".
    ok = readComponentFields(cj, at, c, *type, *b, over, true) && ok;
    if (const JsonValue* nested = cj.find("fields")) {
        if (nested->isObject()) {
            ok = readComponentFields(*nested, at.child("fields"), c, *type, *b, over, false) && ok;
        } else {
            ok = expected(c, at.child("fields"), "an object of fields", *nested);
        }
    }
    if (over) {
        ok = applyOverrides(*over, *type, name, self) && ok;
    }
    return ok;
}

// Every key is optional, and a missing one leaves what the object has. The keys are checked
// independently, so a bad position does not keep the rotation from being applied. A vector is set
// only after all three numbers were read, which also lets f be shared.
bool SceneLoader::Impl::readTransform(const JsonValue& j, const Where& at, const Ctx& c, Object& o) {
    bool ok = true;
    float f[3];
    if (const JsonValue* v = j.find("position")) {
        if (readFloats(*v, 3, f, at.child("position"), c, "a position [x, y, z]")) {
            o.setLocalPosition(Vec3{f[0], f[1], f[2]});
        } else {
            ok = false;
        }
    }
    if (const JsonValue* v = j.find("rotation")) {
        if (readFloats(*v, 3, f, at.child("rotation"), c, "Euler angles [x, y, z] in degrees")) {
            o.setLocalEulerAngles(Vec3{f[0], f[1], f[2]});
        } else {
            ok = false;
        }
    }
    if (const JsonValue* v = j.find("scale")) {
        if (readFloats(*v, 3, f, at.child("scale"), c, "a scale [x, y, z]")) {
            o.setLocalScale(Vec3{f[0], f[1], f[2]});
        } else {
            ok = false;
        }
    }
    if (const JsonValue* v = j.find("tag")) {
        if (v->isString()) {
            o.setTag(std::string(v->string()));
        } else {
            ok = expected(c, at.child("tag"), "a tag string", *v);
        }
    }
    if (const JsonValue* v = j.find("active")) {
        if (v->isBool()) {
            o.setActive(v->boolean());
        } else {
            ok = expected(c, at.child("active"), "true or false", *v);
        }
    }
    return ok;
}

bool SceneLoader::Impl::readChildren(const JsonValue& j, const Where& at, const Ctx& c, Object& o,
                                     OverrideTable* table, const std::string& rel, int depth) {
    const JsonValue* children = j.find("children");
    if (!children) {
        return true;
    }
    Where cw = at.child("children");
    if (!children->isArray()) {
        return expected(c, cw, "a list of child objects", *children);
    }
    bool ok = true;
    for (size_t i = 0; i < children->size() && !stop; ++i) {
        const JsonValue& child = (*children)[i];
        std::string name = nameOf(child);
        // The path of names below the starting object is how overrides find their target. The
        // start itself has an empty path, so its child is "Turret" and not "/Turret", and a child
        // of that is "Turret/Barrel".
        std::string childRel = rel.empty() ? name : rel + "/" + name;
        ok = buildObject(child, cw.item(i), c, &o, table, childRel, depth + 1) != nullptr && ok;
    }
    return ok;
}

bool SceneLoader::Impl::readComponents(const JsonValue& j, const Where& at, const Ctx& c, Object& o,
                                       OverrideTable* table, const std::string& rel) {
    const JsonValue* comps = j.find("components");
    if (!comps) {
        return true;
    }
    Where cw = at.child("components");
    if (!comps->isArray()) {
        return expected(c, cw, "a list of components", *comps);
    }
    bool ok = true;
    // List order matters when a type occurs twice, since readComponent gives the override to the
    // first one it meets.
    for (size_t i = 0; i < comps->size() && !stop; ++i) {
        ok = readComponent((*comps)[i], cw.item(i), c, o, table, rel) && ok;
    }
    return ok;
}

bool SceneLoader::Impl::checkKeys(const JsonValue& j, const Where& at, const Ctx& c, bool instance) {
    // The transparent comparator std::less<> lets count take a string_view without building a
    // string for each key.
    static const std::set<std::string, std::less<>> common = {
        "id", "name", "tag", "active", "position", "rotation", "scale", "components", "children"};
    bool ok = true;
    for (const JsonValue& m : j) {
        std::string_view k = m.key();
        if (common.count(k) || (instance && (k == "prefab" || k == "overrides"))) {
            continue;
        }
        std::string hint = k == "overrides" ? "; only a prefab instance has \"overrides\"" : "";
        ok = fail(ErrorKind::BadValue, c, at.child(k),
                  "unknown key \"" + std::string(k) + "\" of an object" + hint);
    }
    return ok;
}

// Builds one object and, through readChildren, everything below it. The cheap checks come first,
// so nothing is created for a value of the wrong form. Null means failure, and the reason has been
// reported unless stop was already set on entry.
Object* SceneLoader::Impl::buildObject(const JsonValue& j, const Where& at, const Ctx& c, Object* parent,
                                       OverrideTable* table, const std::string& rel, int depth) {
    if (stop) {
        return nullptr;
    }
    if (!j.isObject()) {
        expected(c, at, "an object {\"name\": ...}", j);
        return nullptr;
    }
    // Without a world there is nowhere to create objects, so a file read that way must not contain
    // any.
    if (!world) {
        fail(ErrorKind::BadValue, c, at, "expected no objects in this file");
        return nullptr;
    }
    // Bounds the recursion through readChildren. A depth equal to kMaxDepth is still accepted; the
    // next level is refused.
    if (depth > loader::kMaxDepth) {
        fail(ErrorKind::TooDeep, c, at,
             "objects nested more than " + std::to_string(loader::kMaxDepth) + " deep");
        return nullptr;
    }
    // The mere presence of "prefab" decides, whatever its value, so a malformed one is treated as
    // an instance and not as a plain object with an unknown key.
    bool instance = j.find("prefab") != nullptr;
    bool ok = checkKeys(j, at, c, instance);
    // When all errors are wanted, unknown keys do not end the work, so that faults deeper in the
    // object are found in the same pass.
    if (!ok && !collectAll) {
        return nullptr;
    }
    if (instance) {
        return buildInstance(j, at, c, parent, table, rel, depth);
    }
    const JsonValue* name = j.find("name");
    if (!name || !name->isString()) {
        if (name) {
            expected(c, at.child("name"), "a name string", *name);
        } else {
            fail(ErrorKind::BadValue, c, at, "expected the object's \"name\"");
        }
        return nullptr;
    }
    // Counted before creation, so the object past the cap is never made: with a cap of 100 the
    // hundredth object passes, as 100 > 100 is false, and the next one is refused.
    if (++builtObjects > maxObjects) {
        // The file being loaded is what the player or the author named; the object past the cap
        // may lie in any prefab it includes.
        fail(ErrorKind::TooLarge, loadedFile, "",
             "builds more than " + std::to_string(maxObjects) +
                 " objects (maxSceneObjects of project.json; " + *c.file + " at " + at.pointer() +
                 " is one too many): do prefabs include each other many times over?");
        // Going on would only repeat the message for every object left.
        stop = true;
        return nullptr;
    }
    // Created before the id is read, because registerId stores the object's pointer under it.
    Object* o = world->createObject(std::string(name->string()), parent);
    if (const JsonValue* id = j.find("id")) {
        ok = registerId(*id, at.child("id"), c, o, nullptr) && ok;
    }
    ok = readTransform(j, at, c, *o) && ok;
    ok = readComponents(j, at, c, *o, table, rel) && ok;
    ok = readChildren(j, at, c, *o, table, rel, depth) && ok;
    // With collectAll a faulty object is still returned, so readChildren counts it as built. The
    // faults are then found in the list of errors and not in the returned pointer.
    return ok || collectAll ? o : nullptr;
}

}  // namespace platform::scene
