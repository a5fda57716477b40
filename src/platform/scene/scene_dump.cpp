/*
 * Turns the live objects of a world into JSON in two forms: a description of the current state,
 * and a scene file. Both go through the roots, recurse into children and skip whatever is
 * destroyed. Component fields come from a FieldWriter, whose callback decides how a reference to
 * an object is written: as a path in the description, as a generated id in the scene file. The
 * scene form numbers the objects first, because those ids must be settled before any reference is
 * written.
 */
#include "platform/scene/scene_dump.h"

#include <cmath>
#include <map>
#include <set>

#include "platform/core/world.h"
#include "platform/scene/field_writer.h"

namespace platform::scene {
namespace {

using json = nlohmann::json;

// Transforms are computed; a fixed number of decimals keeps dumps of the same scene equal.
double rounded(float v, double unit) {
    // Rounds to the nearest multiple of `unit`: 1.23456 with 1e-4 gives about 1.2346.
    double r = std::round(static_cast<double>(v) / unit) * unit;
    // A tiny negative such as -0.00001 rounds to -0.0, which equals 0 but prints with a sign; this
    // turns it into plain zero.
    return r == 0 ? 0.0 : r;
}

json vec(Vec3 v, double unit) {
    return json::array({rounded(v.x, unit), rounded(v.y, unit), rounded(v.z, unit)});
}

// The text of the object's label: a component of type "Label" with a string field "text".
const std::string* labelText(const Object& o) {
    for (const auto& c : o.components()) {
        const TypeInfo* t = c->type();
        if (c->destroyed() || !t || t->name != "Label") {
            continue;
        }
        const FieldInfo* f = t->field("text");
        if (f && f->type->kind == Kind::String) {
            // Points at the component's own string, so it is valid only while that component lives
            // and its text is unchanged.
            return static_cast<const std::string*>(f->access(t->cast(c.get())));
        }
    }
    return nullptr;
}

// Walks the root list by index while `fn` runs, so `fn` must not add, remove or reorder roots.
template <class Fn>
void eachRoot(const World& world, Fn&& fn) {
    for (int i = 0; i < world.rootCount(); ++i) {
        Object* r = world.root(i);
        if (!r->destroyed()) {
            fn(*r);
        }
    }
}

json dumpObject(const Object& o, bool withFields, const FieldWriter& writer) {
    json out = json::object();
    out["name"] = o.name();
    out["path"] = o.path();
    out["tag"] = o.tag();
    out["active"] = o.activeInHierarchy();
    out["position"] = vec(o.position(), 1e-4);
    json types = json::array();
    json fields = json::array();
    for (const auto& c : o.components()) {
        if (c->destroyed()) {
            continue;
        }
        // Names and fields are pushed in step, so entry i of "fields" belongs to entry i of
        // "components".
        types.push_back(c->typeName());
        if (withFields) {
            fields.push_back(writer.fields(*c));
        }
    }
    out["components"] = std::move(types);
    if (const std::string* text = labelText(o)) {
        out["text"] = *text;
    }
    if (withFields) {
        out["activeSelf"] = o.activeSelf();
        out["localPosition"] = vec(o.localPosition(), 1e-4);
        out["rotation"] = vec(o.localEulerAngles(), 1e-3);
        out["scale"] = vec(o.localScale(), 1e-4);
        out["fields"] = std::move(fields);
    }
    json children = json::array();
    for (int i = 0; i < o.childCount(); ++i) {
        Object* child = o.child(i);
        if (!child->destroyed()) {
            children.push_back(dumpObject(*child, withFields, writer));
        }
    }
    out["children"] = std::move(children);
    return out;
}

// A component's fields normally stand beside its "type" key. A field that is itself called "type"
// or "fields" would clash there, so such a component gets a separate "fields" object.
bool needsNestedFields(const TypeInfo& type) {
    return type.field("type") != nullptr || type.field("fields") != nullptr;
}

json fileObject(const Object& o, const FieldWriter& writer, const std::map<const Object*, int>& index,
                const std::set<const Object*>& referenced) {
    json out = json::object();
    // at() throws for an object without a number, so sceneToJson() must have numbered everything
    // that is written here.
    if (referenced.count(&o)) {
        out["id"] = "o" + std::to_string(index.at(&o));
    }
    out["name"] = o.name();
    if (o.tag() != "Untagged") {
        out["tag"] = o.tag();
    }
    if (!o.activeSelf()) {
        out["active"] = false;
    }
    Vec3 p = o.localPosition();
    Vec3 r = o.localEulerAngles();
    Vec3 s = o.localScale();
    // Values equal to the defaults are left out. The others are written unrounded, unlike in
    // dumpObject(), so that loading does not shift the object.
    if (!(p == Vec3{})) {
        out["position"] = json::array({p.x, p.y, p.z});
    }
    if (!(r == Vec3{})) {
        out["rotation"] = json::array({r.x, r.y, r.z});
    }
    if (!(s == Vec3{1, 1, 1})) {
        out["scale"] = json::array({s.x, s.y, s.z});
    }
    json comps = json::array();
    for (const auto& c : o.components()) {
        if (c->destroyed() || !c->type()) {
            continue;
        }
        json fields = writer.fields(*c);
        json one = json::object();
        one["type"] = c->typeName();
        // A type that declares its own "enabled" field leaves that key to the writer's fields.
        if (!c->enabled() && !c->type()->field("enabled")) {
            one["enabled"] = false;
        }
        if (needsNestedFields(*c->type())) {
            one["fields"] = std::move(fields);
        } else {
            // update() overwrites equal keys, which is why needsNestedFields() is asked first.
            one.update(fields);
        }
        comps.push_back(std::move(one));
    }
    if (!comps.empty()) {
        out["components"] = std::move(comps);
    }
    json children = json::array();
    for (int i = 0; i < o.childCount(); ++i) {
        Object* child = o.child(i);
        if (!child->destroyed()) {
            children.push_back(fileObject(*child, writer, index, referenced));
        }
    }
    if (!children.empty()) {
        out["children"] = std::move(children);
    }
    return out;
}

}  // namespace

json dumpWorld(const World& world, bool withFields) {
    FieldWriter writer([](const Object& o) { return o.path(); });
    json out = json::object();
    out["scenes"] = world.sceneName().empty() ? json::array() : json::array({world.sceneName()});
    json objects = json::array();
    eachRoot(world, [&](Object& r) { objects.push_back(dumpObject(r, withFields, writer)); });
    out["objects"] = std::move(objects);
    return out;
}

json sceneToJson(const World& world, const std::string& sceneName) {
    std::map<const Object*, int> index;
    eachRoot(world, [&](Object& r) {
        r.walk(true, [&](Object& o) {
            // The size is read before the insertion, so numbering starts at 1 and the first object
            // is "o1".
            index.emplace(&o, static_cast<int>(index.size()) + 1);
            return true;
        });
    });
    // Written twice: the first pass finds which objects are referenced and so need an id.
    std::set<const Object*> referenced;
    // A target outside the numbered objects has no id to name, so its path is written instead.
    FieldWriter writer([&](const Object& o) {
        referenced.insert(&o);
        auto it = index.find(&o);
        return it == index.end() ? o.path() : "o" + std::to_string(it->second);
    });
    json objects;
    // If the fifth object refers to the first, the first is already written without an id when the
    // reference turns up. The second pass starts with the full set and adds "o1" there; the
    // numbers stay the same, so references match.
    for (int pass = 0; pass < 2; ++pass) {
        objects = json::array();
        eachRoot(world, [&](Object& r) { objects.push_back(fileObject(r, writer, index, referenced)); });
    }
    json out = json::object();
    out["scene"] = sceneName;
    out["objects"] = std::move(objects);
    return out;
}

}  // namespace platform::scene
