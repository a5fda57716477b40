/*
 * Plays a single win show of banner, fanfare and confetti. onStart builds the confetti pool
 * hidden; onLateFrame polls won() until it holds, calls begin() once, then moves banner and pieces
 * on until shownSeconds() is reached. age_ times the banner, while each piece has its own age and
 * life. The clock is unscaled time, so the show runs even when game time is slowed or stopped.
 */
#include "gameplay/finish_celebration.h"

#include <algorithm>
#include <cmath>

#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace gameplay {
namespace {

using platform::Vec2;

constexpr int kMostPieces = 96;
constexpr float kGravity = 1100;     // canvas units/s²
constexpr float kFlutterFall = 220;  // canvas units/s: paper falls no faster
// Speed decays as exp(-0.8 t), so about 45 % is left after a second.
constexpr float kDrag = 0.8f;        // 1/s
constexpr float kPopSeconds = 0.35f;
constexpr float kPopScale = 2.2f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kLongestFrame = 0.1f;  // s: a long frame does not throw the pieces off screen
const platform::Color kColours[] = {
    {1, 0.84f, 0.15f, 1}, {0.95f, 0.25f, 0.3f, 1}, {0.25f, 0.6f, 1, 1},   {0.3f, 0.85f, 0.4f, 1},
    {1, 1, 1, 1},         {1, 0.55f, 0.15f, 1},    {0.9f, 0.4f, 0.85f, 1}};

// The size of a rectangle in canvas units, or the reference size when it is not on screen.
Vec2 areaSize(platform::Object* area) {
    auto* rect = area ? area->getComponent<platform::RectTransform>() : nullptr;
    Vec2 size = rect ? rect->size() : Vec2{};
    return size.x > 0 && size.y > 0 ? size : Vec2{1280, 720};
}

}  // namespace

// The 1 s minimum leaves room for both the 0.35 s pop and the 0.5 s fade.
float FinishCelebration::shownSeconds() const {
    return std::isfinite(showSeconds) ? std::clamp(showSeconds, 1.0f, 10.0f) : 2.8f;
}

void FinishCelebration::onStart() {
    if (banner) {
        banner->setActive(false);
    }
    // Without a confetti parent the pool stays empty, and the banner and fanfare still play.
    if (!confetti) {
        return;
    }
    int count = std::clamp(confettiPieces, 0, kMostPieces);
    pieces_.resize(static_cast<size_t>(count));
    for (size_t i = 0; i < pieces_.size(); ++i) {
        platform::Object* o = world().createObject("Confetti", confetti.get());
        auto* rect = o->addComponent<platform::RectTransform>();
        rect->sizeDelta = {9 + 7 * random_.value(), 15 + 9 * random_.value()};
        auto* image = o->addComponent<platform::Image>();
        image->color = kColours[i % std::size(kColours)];
        // Pieces fly across the whole area and must not catch the pointer meant for what lies
        // under them.
        image->pointerTarget = false;
        o->setActive(false);
        pieces_[i].object = o;
    }
}

bool FinishCelebration::won() const {
    const GameManager* gm = gameManager.get();
    // `levelComplete` is an objective's request: a free run whose time ran out ends complete
    // without it, and a failure or a time-up ends with another status.
    return gm && gm->UpdatePause && gm->levelComplete && gm->levelManager &&
           gm->levelManager->levelStatus == LevelManager::Complete;
}

int FinishCelebration::liveConfetti() const {
    int n = 0;
    for (const Piece& p : pieces_) {
        // The object's active flag marks a piece as in flight, the same test animateConfetti uses.
        n += p.object && p.object->activeSelf() ? 1 : 0;
    }
    return n;
}

void FinishCelebration::onLateFrame() {
    if (!started_) {
        if (won()) {
            begin();
        }
        // begin() has already set up the look at age 0, so time starts to count on the next frame.
        return;
    }
    if (age_ >= shownSeconds()) {
        return;
    }
    // One capped step drives age_ and the pieces alike: after a 0.5 s stall both move on by 0.1 s
    // and stay in step.
    float dt = std::min(world().time().unscaledDeltaTime, kLongestFrame);
    age_ += dt;
    animateBanner();
    animateConfetti(dt);
}

void FinishCelebration::begin() {
    started_ = true;
    age_ = 0;
    if (fanfare) {
        fanfare->Play();
    }
    if (banner) {
        banner->setActive(true);
    }
    // Sets scale 2.2 and, with a canvas group, alpha 0 at once, so the banner does not flash up in
    // its scene look.
    animateBanner();
    Vec2 area = areaSize(confetti.get());
    // The burst comes from the banner's middle, in the confetti rectangle's units.
    Vec2 burst{0, area.y * 0.2f};
    auto* bannerRect = banner ? banner->getComponent<platform::RectTransform>() : nullptr;
    auto* areaRect = confetti ? confetti->getComponent<platform::RectTransform>() : nullptr;
    auto* canvas = confetti ? confetti->getComponentInParent<platform::Canvas>() : nullptr;
    if (bannerRect && areaRect && canvas && canvas->scaleFactor() > 0) {
        auto from = bannerRect->screenCenter();
        auto centre = areaRect->screenCenter();
        if (from && centre) {
            // Screen centres differ in pixels; dividing by the scale factor gives canvas units. If
            // a part is missing, the burst stays a fifth of the area's height above the middle.
            burst = (*from - *centre) * (1 / canvas->scaleFactor());
        }
    }
    float life = shownSeconds();
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        // Pieces are dealt out in turn to left cannon, right cannon and burst, so 96 pieces make
        // 32 each.
        int kind = static_cast<int>(i % 3);
        if (kind < 2) {
            // Two cannons at the bottom corners fire up and inwards.
            float side = kind == 0 ? -1.0f : 1.0f;
            // Measured from straight up, 8 to 38 degrees; the minus on side below turns it
            // inwards.
            float angle = (8 + 30 * random_.value()) * platform::kDegToRad;
            // Scales with the area's height so the shots climb in proportion: 900 to 1224 units/s
            // at 720.
            float speed = area.y * (1.25f + 0.45f * random_.value());
            // Starts 10 units below the bottom edge, so pieces enter from outside: at 1280 x 720
            // the left cannon is at (-610, -370).
            p.at = {side * (area.x * 0.5f - 30), -area.y * 0.5f - 10};
            p.velocity = {-side * std::sin(angle) * speed, std::cos(angle) * speed};
        } else {
            float angle = random_.value() * 2 * platform::kPi;
            float speed = 250 + 400 * random_.value();
            p.at = burst;
            // The extra 150 upwards makes the ring rise before it falls.
            p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed + 150};
        }
        p.turn = random_.value() * 360;
        p.turnSpeed = (random_.value() * 2 - 1) * 540;
        p.flip = random_.value() * 6.3f;
        p.flipSpeed = 6 + 8 * random_.value();
        p.age = 0;
        // No life exceeds the show's length. Pieces age by the same steps as age_, so the last
        // update hides those still in flight; a longer life would leave them frozen on screen.
        p.life = life * (0.6f + 0.4f * random_.value());
        p.object->setActive(true);
    }
    // A step of 0 puts the pieces at their starting places without moving them.
    animateConfetti(0);
}

void FinishCelebration::animateBanner() {
    platform::Object* b = banner.get();
    if (!b) {
        return;
    }
    float shown = shownSeconds();
    // onLateFrame makes no further call once this age is reached, so the banner has to be hidden
    // here.
    if (age_ >= shown) {
        b->setActive(false);
        return;
    }
    // Pops in from large with a small overshoot, holds, then swells a little as it fades.
    float pop = std::min(1.0f, age_ / kPopSeconds);
    // Runs from 0 to 1 and passes 1 on the way: at pop 0.5 it is 1.0875, which gives a scale of
    // about 0.9 before it settles at 1.
    float back = 1 + 2.7f * std::pow(pop - 1, 3.0f) + 1.7f * std::pow(pop - 1, 2.0f);
    float scale = kPopScale + (1 - kPopScale) * back;
    float left = shown - age_;
    // The smallest of the three wins: fade in over 0.175 s, hold at 1, fade out over the last 0.5
    // s.
    float alpha = std::min({1.0f, age_ / (kPopSeconds * 0.5f), left / kFadeSeconds});
    if (left < kFadeSeconds) {
        scale *= 1 + 0.15f * (1 - left / kFadeSeconds);
    }
    b->setLocalScale({scale, scale, 1});
    if (auto* group = b->getComponent<platform::CanvasGroup>()) {
        group->alpha = std::max(alpha, 0.0f);
    }
}

void FinishCelebration::animateConfetti(float dt) {
    // The exponential makes the drag over a second the same at any frame rate.
    float keep = std::exp(-kDrag * dt);
    for (Piece& p : pieces_) {
        if (!p.object || !p.object->activeSelf()) {
            continue;
        }
        p.age += dt;
        if (p.age >= p.life) {
            p.object->setActive(false);
            continue;
        }
        p.velocity = p.velocity * keep;
        // Only the fall is limited; the upward launch keeps its full speed.
        p.velocity.y = std::max(p.velocity.y - kGravity * dt, -kFlutterFall);
        p.flip += p.flipSpeed * dt;
        p.turn += p.turnSpeed * dt;
        // Paper sways from side to side as it tumbles down.
        p.at = p.at + p.velocity * dt + Vec2{std::sin(p.flip * 0.5f) * 40 * dt, 0};
        auto* rect = p.object->getComponent<platform::RectTransform>();
        rect->anchoredPosition = p.at;
        rect->setEulerAngles({0, 0, p.turn});
        // Narrowing the width by the cosine looks like a sheet turning over; the 0.15 floor keeps
        // it visible edge on.
        p.object->setLocalScale({std::max(std::fabs(std::cos(p.flip)), 0.15f), 1, 1});
        auto* image = p.object->getComponent<platform::Image>();
        image->color.a = std::min(1.0f, (p.life - p.age) / kFadeSeconds);
    }
}

platform::Reflect<FinishCelebration> FinishCelebration::reflect() {
    return platform::Reflect<FinishCelebration>("FinishCelebration")
        .field("gameManager", &FinishCelebration::gameManager)
        .field("banner", &FinishCelebration::banner)
        .field("confetti", &FinishCelebration::confetti)
        .field("fanfare", &FinishCelebration::fanfare)
        .field("confettiPieces", &FinishCelebration::confettiPieces)
        .field("showSeconds", &FinishCelebration::showSeconds);
}

}  // namespace gameplay
