/*
 * Provides the component and asset types that test scenes are built from, and records what happens
 * to them. Each type lists its members by name in reflect(), and registerTestTypes enters the
 * types in a process-wide registry, which has to happen before a scene that uses them is loaded.
 * Target writes its hooks and operations to the shared journal, while Kinds gathers fields of many
 * types for the loader to fill. Tests then read the journal and the fields directly.
 */
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/scene/assets_folder.h"

// Components and assets that the scene fixtures use.
namespace scenetest {

using platform::Ref;

// A stand-in for a sprite asset; the loader accepts files that exist under the assets folder.
struct FakeSprite : platform::Asset {
    // The same string is passed to registerAssetLoader in registerTestTypes, so change both
    // together.
    static constexpr const char* kAssetKind = "sprite";
};

// Every call and hook the fixtures see, in order.
inline std::vector<std::string>& journal() {
    // One list for the process, created on first use and never emptied by itself. Callers get a
    // reference and must clear it, or lines from an earlier test stay in front.
    static std::vector<std::string> lines;
    return lines;
}

// Its journal lines have the form label, dot, call: SetScore(7) on a target labelled "manager"
// adds "manager.SetScore 7".
class Target final : public platform::Behaviour {
public:
    // Empty until a load sets it. A hook that ran too early would therefore log ".onCreate" with
    // no name in front.
    std::string label;

    void Pause() { journal().push_back(label + ".Pause"); }
    void SetScore(int32_t v) { journal().push_back(label + ".SetScore " + std::to_string(v)); }
    void Say(std::string s) { journal().push_back(label + ".Say " + s); }
    // A null object is logged as "null" instead of being dereferenced, so an unresolved argument
    // shows up in the journal.
    void Aim(platform::Object* o) { journal().push_back(label + ".Aim " + (o ? o->name() : "null")); }

    // Scene files and event bindings reach members through these strings. Renaming one breaks the
    // fixtures that use it, even though the code still compiles.
    static auto reflect() {
        return platform::Reflect<Target>("Target")
            .field("label", &Target::label)
            .method("Pause", &Target::Pause)
            .method("SetScore", &Target::SetScore)
            .method("Say", &Target::Say)
            .method("Aim", &Target::Aim);
    }

protected:
    void onCreate() override { journal().push_back(label + ".onCreate"); }
    void onStart() override { journal().push_back(label + ".onStart"); }
};

// A role: a field may name it, and any component that takes it fits.
class Numbered : public platform::Behaviour {
public:
    // Pure virtual, so no plain Numbered can exist. A field of this type holds a derived component
    // such as Other, and the call reaches that component's own number().
    virtual int32_t number() const = 0;
    static auto reflect() { return platform::Reflect<Numbered>("Numbered"); }
};

class Other final : public Numbered {
public:
    int32_t n = 0;
    int32_t number() const override { return n; }
    static auto reflect() { return platform::Reflect<Other>("Other").field("n", &Other::n); }
};

// A component with a field named like the key of the component's type.
class Collectable final : public platform::Behaviour {
public:
    enum CollectableType { Coin, Gem };
    // A friend defined inside the class is found only through its argument's type. That works
    // because the enum is a member of this class, so the function has to stay here.
    friend auto reflectEnum(CollectableType) {
        return platform::Enum<CollectableType>("CollectableType").value("Coin", Coin).value("Gem", Gem);
    }
    // Starts as Coin, so a test that expects Gem fails if the field was never set.
    CollectableType type = Coin;
    static auto reflect() {
        return platform::Reflect<Collectable>("Collectable").field("type", &Collectable::type);
    }
};

class Label final : public platform::Behaviour {
public:
    std::string text;
    static auto reflect() { return platform::Reflect<Label>("Label").field("text", &Label::text); }
};

// A plain struct, not a component, but reflected in the same way. Kinds holds it by value, through
// a shared pointer and in a vector, so its owner reference has to be resolved at several depths.
struct Stats {
    int32_t level = 0;
    float speed = 0;
    Ref<platform::Object> owner;
    std::vector<std::string> tags;
    static auto reflect() {
        return platform::Reflect<Stats>("Stats")
            .field("level", &Stats::level)
            .field("speed", &Stats::speed)
            .field("owner", &Stats::owner)
            .field("tags", &Stats::tags);
    }
};

// One field of every kind a scene file can set.
class Kinds final : public platform::Behaviour {
public:
    enum class Status { Complete = 0, Fail = 1, TimeUp = 2 };
    friend auto reflectEnum(Status) {
        return platform::Enum<Status>("Status")
            .value("Complete", Status::Complete)
            .value("Fail", Status::Fail)
            .value("TimeUp", Status::TimeUp);
    }

    // The initial values differ from what the tests expect, for example false against true and 0
    // against INT32_MIN. A field that the loader skips therefore cannot pass by chance.
    bool flag = false;
    int32_t count = 0;
    float ratio = 0;
    std::string title;
    Status status = Status::Complete;
    Status statusByValue = Status::Complete;
    platform::Vec2 size{};
    platform::Vec3 offset{};
    platform::Color tint{};
    platform::Color hexTint{};
    Ref<platform::Object> other;
    Ref<Target> target;
    Ref<Target> namedTarget;
    // Three sprites for three outcomes: the tests expect a file's path in icon, some sprite in
    // generated, and null in none.
    std::shared_ptr<FakeSprite> icon;
    std::shared_ptr<FakeSprite> generated;
    std::shared_ptr<FakeSprite> none;
    Stats stats;
    // Null by default, so loading has to create the Stats before it can fill them.
    std::shared_ptr<Stats> sharedStats;
    std::vector<int32_t> numbers;
    std::array<platform::Vec3, 2> corners{};
    std::vector<Stats> table;
    std::vector<Ref<Target>> targets;
    Ref<Numbered> numbered;
    platform::Event onClick;

    // A member can be set by name only if it is listed here, so a new field needs both its
    // declaration and a line in this chain.
    static auto reflect() {
        return platform::Reflect<Kinds>("Kinds")
            .field("flag", &Kinds::flag)
            .field("count", &Kinds::count)
            .field("ratio", &Kinds::ratio)
            .field("title", &Kinds::title)
            .field("status", &Kinds::status)
            .field("statusByValue", &Kinds::statusByValue)
            .field("size", &Kinds::size)
            .field("offset", &Kinds::offset)
            .field("tint", &Kinds::tint)
            .field("hexTint", &Kinds::hexTint)
            .field("other", &Kinds::other)
            .field("target", &Kinds::target)
            .field("namedTarget", &Kinds::namedTarget)
            .field("icon", &Kinds::icon)
            .field("generated", &Kinds::generated)
            .field("none", &Kinds::none)
            .field("stats", &Kinds::stats)
            .field("sharedStats", &Kinds::sharedStats)
            .field("numbers", &Kinds::numbers)
            .field("corners", &Kinds::corners)
            .field("table", &Kinds::table)
            .field("targets", &Kinds::targets)
            .field("numbered", &Kinds::numbered)
            .field("onClick", &Kinds::onClick);
    }
};

// Registers the components and the fake sprite loader.
inline void registerTestTypes() {
    // Runs again for each SceneWorld in the same process, so adding a type that is already
    // registered must do no harm.
    platform::types().add<Target>();
    platform::types().add<Numbered>();
    platform::types().add<Other>();
    platform::types().add<Collectable>();
    platform::types().add<Label>();
    platform::types().add<Kinds>();
    platform::registerAssetLoader("sprite",
                                  [](platform::AssetLibrary& from, const std::string& path,
                                     std::string& error) -> std::shared_ptr<platform::Asset> {
                                      // Searching backwards from position 0 can match only at the
                                      // start, so this tests for a prefix. "generated:coin"
                                      // matches and gets a sprite with no file behind it, but
                                      // "sprites/generated:coin" goes on to be read.
                                      if (path.rfind("generated:", 0) == 0) {
                                          return std::make_shared<FakeSprite>();
                                      }
                                      std::vector<uint8_t> bytes;
                                      // The bytes are dropped after reading, since it only matters
                                      // that the file can be read. On failure the null result goes
                                      // with the error string that was handed to read.
                                      if (!from.read(path, bytes, error)) {
                                          return nullptr;
                                      }
                                      return std::make_shared<FakeSprite>();
                                  });
}

}  // namespace scenetest
