/*
 * Records the player's vehicle in a career time attack and replays the best earlier run beside it
 * as a see-through car. onStart decides whether the mode applies, fingerprints the course, loads
 * the stored run and builds the ghost; onFixedStep samples poses and checkpoints; onLateFrame
 * moves the ghost and closes the recording once the controller has ended the level. Everything is
 * matched by step_, the count of fixed steps driven, so the ghost is shown at the same point of
 * its run as the player.
 */
#include "gameplay/ghost_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "objectives/check_point_manager.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/data_folder.h"
#include "platform/ui/label.h"
#include "progress/progress.h"

namespace gameplay {
namespace {

// A ghost file is a few tens of kilobytes; anything this big is not one.
constexpr std::uintmax_t kMaxGhostBytes = 8u << 20;

const platform::Color kAhead{0.45f, 1.0f, 0.55f, 1};
const platform::Color kBehind{1.0f, 0.45f, 0.4f, 1};

}  // namespace

uint64_t GhostRun::courseOf(const platform::Object& level) {
    // The hash depends on the order of the values and of the colliders. Changing what is added
    // here, or its order, makes the ghosts already stored look as if they were driven on another
    // course.
    Fingerprint f;
    for (platform::Collider* c : level.getComponentsInChildren<platform::Collider>(true)) {
        const platform::Object& o = c->object();
        f.add(o.position());
        const platform::Quat q = o.rotation();
        f.add(platform::Vec3{q.x, q.y, q.z});
        f.add(q.w);
        f.add(o.lossyScale());
        f.add(c->center);
        f.add(c->isTrigger ? 1.0f : 0.0f);
        if (auto* box = dynamic_cast<platform::BoxCollider*>(c)) {
            f.add(box->size);
        }
    }
    return f.value();
}

void GhostRun::onStart() {
    if (splitPanel) {
        splitPanel->setActive(false);
    }
    GameManager* gm = GameManager::Instance();
    progress::Progress stored(world());
    LevelManager* level = gm->levelManager.get();
    // The other callbacks return at once while this is false. When it is true, a level and a
    // vehicle were present at the start, which the lines below depend on.
    active_ = stored.timeAttack() && stored.careerMode() && level && gm->vehicle && gm->levelNo >= 1;
    if (!active_) {
        return;
    }
    // The level and the course are filled in before loadBest, which compares the file's values
    // with them.
    recording_.level = gm->levelNo;
    recording_.vehicle = gm->vehicleNo;
    recording_.course = courseOf(level->object());
    // At least 1, because onFixedStep takes the step number modulo this.
    recording_.stride = std::clamp(stride, 1, 60);
    recording_.stepSeconds = world().time().fixedDeltaTime;
    if (!platform::persistentDataPath().empty()) {
        loadBest(platform::persistentDataPath() + "/" + ghostFileName(gm->levelNo));
    }
    if (best_) {
        // The ghost takes the shape of the vehicle its run was driven with, which may not be the
        // player's. A number outside the list or an empty slot falls back to the player's vehicle.
        const int32_t n = best_->vehicle;
        const bool known = n >= 1 && n <= static_cast<int32_t>(gm->Vehicles.size()) && gm->Vehicles[n - 1];
        buildGhost(known ? *gm->Vehicles[static_cast<size_t>(n - 1)] : *gm->vehicle);
    }
}

void GhostRun::loadBest(const std::string& path) {
    std::error_code ec;
    // No file simply means no best run yet, so nothing is logged.
    if (!std::filesystem::exists(path, ec)) {
        return;
    }
    const std::string name = std::filesystem::path(path).filename().string();
    std::string bytes;
    std::string why;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    // The size is tested before reading, so an oversized file is never taken into memory.
    if (ec || size > kMaxGhostBytes || !in) {
        why = ec                      ? ec.message()
              : size > kMaxGhostBytes ? "it is far too big for a ghost"
                                      : "it cannot be opened";
    } else {
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A reason found above skips the decoding, and decodeGhost gives one when it fails. From here
    // on, no run always comes with a reason to log.
    std::optional<GhostRecord> run = why.empty() ? decodeGhost(bytes, why) : std::nullopt;
    // An intact file may still not fit: it may hold another level's run, or the colliders may have
    // changed since.
    if (run && (run->level != recording_.level || run->course != recording_.course)) {
        run.reset();
        why = "it was driven on another version of level " + std::to_string(recording_.level);
    }
    if (run) {
        best_ = std::move(run);
        return;
    }
    // Closed before it is moved, since Windows can refuse to rename an open file. Moving it also
    // frees the name, which finish() uses for a new best run.
    in.close();
    std::string aside;
    if (auto moved = platform::setAside(path, &aside)) {
        platform::log::warn("ghost", name + " is set aside as " + *moved + ": " + why);
    } else {
        platform::log::warn("ghost", name + " is not used (" + why + ") and cannot be set aside: " + aside);
    }
}

void GhostRun::buildGhost(const platform::Object& model) {
    platform::Object* car = world().createObject("Ghost Car", &object());
    const platform::Quat toModel = model.rotation().inverse();
    for (platform::MeshRenderer* r : model.getComponentsInChildren<platform::MeshRenderer>(true)) {
        const platform::Object& part = r->object();
        // Activity is judged from the model down, because a vehicle from the list that is not
        // being played may itself be inactive.
        if (!part.activeBelow(model)) {
            continue;
        }
        platform::Object* copy = world().createObject(part.name(), car);
        // The inverse rotation turns the world offset into the model's own frame, so a part 1 m
        // ahead of the car stays 1 m ahead whichever way it faces. Each copy hangs directly on the
        // ghost, hence the lossy scale, which carries the scale of the parents left out.
        copy->setLocalPosition(toModel * (part.position() - model.position()));
        copy->setLocalRotation(toModel * part.rotation());
        copy->setLocalScale(part.lossyScale());
        // Only the renderers are copied, without colliders, so the ghost can drive through the
        // player and the course.
        auto* drawn = copy->addComponent<platform::MeshRenderer>();
        drawn->shape = r->shape;
        drawn->size = r->size;
        drawn->segments = r->segments;
        drawn->arcDegrees = r->arcDegrees;
        drawn->mesh = r->mesh;
        // Unlit copies of the car's materials: the ghost glows the same in sun, shade and night,
        // a see-through silhouette rather than a second car.
        auto glow = r->material ? std::make_shared<platform::Material>(*r->material)
                                : std::make_shared<platform::Material>();
        // Changed on a copy, as the vehicle's own material would otherwise turn unlit too.
        glow->shader = platform::Shader::Unlit;
        drawn->material = std::move(glow);
        // The limits on alpha keep the ghost from vanishing or becoming opaque, whatever tint is
        // set.
        drawn->color = {tint.r, tint.g, tint.b, std::clamp(tint.a, 0.05f, 0.95f)};
        drawn->castShadows = false;
        drawn->receiveShadows = false;
    }
    const GhostRecord::Pose start = best_->poseAt(0);
    car->setPositionAndRotation(start.position, start.rotation);
    ghost_ = car;
}

void GhostRun::onFixedStep() {
    if (!active_ || done_) {
        return;
    }
    GameManager* gm = GameManager::Instance();
    platform::Object* car = gm->vehicle.get();
    if (gm->UpdatePause || !car) {
        return;
    }
    // Steps 0, 3, 6 and so on are kept at a stride of 3, so poses[i] belongs to step i * stride,
    // as poseAt expects.
    if (step_ % recording_.stride == 0) {
        recording_.poses.push_back({car->position(), car->rotation()});
    }
    auto* checkpoints =
        gm->levelManager ? gm->levelManager->object().getComponent<objectives::CheckPointManager>() : nullptr;
    // A loop, because the count may rise by more than one between two steps; each new checkpoint
    // then gets the same step.
    while (checkpoints &&
           static_cast<int32_t>(recording_.checkpointSteps.size()) < checkpoints->collectedCheckPoint) {
        const size_t k = recording_.checkpointSteps.size();
        recording_.checkpointSteps.push_back(step_);
        if (best_ && k < best_->checkpointSteps.size()) {
            // Negative means ahead of the ghost: step 300 against its 330, at 1/60 s a step, gives
            // -0.5 s.
            showSplit(recording_.seconds(step_ - best_->checkpointSteps[k]));
        }
    }
    // Raised last, so the first step is 0 and, at the end, step_ is the number of steps driven,
    // which finish() stores.
    step_ = platform::math::saturatingAdd(step_, 1);
}

void GhostRun::onLateFrame() {
    if (!active_) {
        return;
    }
    // finish() sets done_, so it runs once, and onFixedStep records nothing afterwards.
    if (!done_ && GameManager::Instance()->UpdatePause) {
        finish();
    }
    if (platform::Object* car = ghost_.get()) {
        // Past its finish the ghost waits on the line.
        const GhostRecord::Pose p = best_->poseAt(std::min(step_, best_->finishStep));
        car->setPositionAndRotation(p.position, p.rotation);
    }
    if (splitLeft_ > 0) {
        // Unscaled time lets the panel run out even while the game's time is stopped.
        splitLeft_ -= world().time().unscaledDeltaTime;
        if (splitLeft_ <= 0 && splitPanel) {
            splitPanel->setActive(false);
        }
    }
}

void GhostRun::showSplit(float seconds) {
    if (splitText) {
        // Level with the ghost to the hundredth reads "0.00", in white.
        const double hundredths = std::round(static_cast<double>(seconds) * 100.0);
        // The sign comes from the rounded value: -0.004 s rounds to zero hundredths and gets no
        // minus.
        const char* sign = hundredths > 0 ? "+" : hundredths < 0 ? "-" : "";
        char text[32];
        std::snprintf(text, sizeof text, "%s%.2f", sign, std::fabs(hundredths) / 100.0);
        splitText->text = text;
        splitText->color = hundredths > 0 ? kBehind : hundredths < 0 ? kAhead : platform::Color{1, 1, 1, 1};
    }
    if (splitPanel) {
        splitPanel->setActive(true);
    }
    // A NaN would pass through std::clamp, so it is replaced by 3 s. The result must be above
    // zero, since onLateFrame hides the panel only while counting down from a positive value.
    splitLeft_ = std::isfinite(splitSeconds) ? std::clamp(splitSeconds, 0.1f, 60.0f) : 3.0f;
}

int32_t GhostRun::scoreWith(int32_t level, int32_t hundredths) {
    // The mode's score: the whole seconds left on the clock in each level's best time attack win,
    // added up over the career.
    GameManager* gm = GameManager::Instance();
    progress::Progress stored(world());
    int32_t score = 0;
    for (size_t i = 0; i < gm->Levels.size(); ++i) {
        const int32_t n = static_cast<int32_t>(i) + 1;
        platform::Object* o = gm->Levels[i].get();
        LevelManager* lm = o ? o->getComponent<LevelManager>() : nullptr;
        // The run just finished is passed in, because finish() stores it only after the score has
        // been worked out.
        const int32_t best = n == level ? hundredths : stored.timeAttackBest(n);
        if (lm && best >= 0) {
            // A total time of 120 s and a best of 8345 hundredths leave 36.55 s, which scores 36.
            // A best beyond the level's time adds 0, and a negative best means there is none.
            const double left = static_cast<double>(lm->totalTime) - best / 100.0;
            score = platform::math::saturatingAdd(score,
                                                  std::max(0, platform::math::clampToInt(std::floor(left))));
        }
    }
    return score;
}

void GhostRun::finish() {
    // Set before the early returns, so a lost level closes the recording too.
    done_ = true;
    GameManager* gm = GameManager::Instance();
    if (!gm->levelManager || gm->levelManager->levelStatus != LevelManager::Complete) {
        return;
    }
    recording_.finishStep = step_;
    // Empty when the level ended before a single fixed step was recorded.
    if (recording_.poses.empty()) {
        return;
    }
    // 4985 steps of 1/60 s are 83.083 s, stored as 8308.
    const int32_t hundredths =
        platform::math::clampToInt(std::round(static_cast<double>(recording_.seconds(step_)) * 100.0));
    // Compared in whole steps, so there is no rounding; a tie keeps the older ghost.
    const bool fasterGhost = !best_ || step_ < best_->finishStep;
    if (fasterGhost && !platform::persistentDataPath().empty()) {
        const std::string path = platform::persistentDataPath() + "/" + ghostFileName(recording_.level);
        std::string why;
        if (platform::writeFileAtomic(path, encodeGhost(recording_), &why)) {
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.2f", hundredths / 100.0);
            platform::log::info(
                "ghost", "level " + std::to_string(recording_.level) + ": a new best run, " + seconds + " s");
        } else {
            // A failed write loses only the ghost: the time and the score are still recorded
            // below.
            platform::log::warn("ghost", "the new best run cannot be kept: " + why);
        }
    }
    progress::Progress stored(world());
    stored.recordTimeAttack(recording_.level, hundredths, scoreWith(recording_.level, hundredths));
}

platform::Reflect<GhostRun> GhostRun::reflect() {
    return platform::Reflect<GhostRun>("GhostRun")
        .field("splitPanel", &GhostRun::splitPanel)
        .field("splitText", &GhostRun::splitText)
        .field("splitSeconds", &GhostRun::splitSeconds)
        .field("tint", &GhostRun::tint)
        .field("stride", &GhostRun::stride);
}

}  // namespace gameplay
