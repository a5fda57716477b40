/*
 * Takes the music's volume once at start, then on each late frame moves a share towards 1 or the
 * ducked level and writes volume times share to the source. A volume set elsewhere after the start
 * is therefore overwritten.
 */
#include "settings/music_ducking.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"

namespace settings {

void MusicDucking::onStart() {
    if (platform::AudioSource* m = music.get()) {
        volume_ = m->volume;
    }
}

void MusicDucking::onLateFrame() {
    platform::AudioSource* m = music.get();
    if (!m) {
        return;
    }
    bool shown = false;
    for (const platform::Ref<platform::Object>& panel : panels) {
        shown = shown || (panel && panel->activeInHierarchy());
    }
    // Panels pause the game: the fade runs on real time.
    const float fade = std::isfinite(fadeSeconds) ? std::max(fadeSeconds, 0.0f) : 0.3f;
    const float low = std::isfinite(duckedShare) ? std::clamp(duckedShare, 0.0f, 1.0f) : 0.35f;
    const float target = shown ? low : 1.0f;
    // The step is measured against the full range of 1: a frame of 0.03 s with a fade of 0.3 s
    // gives 0.1, so 1 falls to 0.35 in seven frames.
    const float step = fade > 0 ? world().time().unscaledDeltaTime / fade : 1.0f;
    share_ = share_ < target ? std::min(target, share_ + step) : std::max(target, share_ - step);
    m->volume = volume_ * share_;
}

platform::Reflect<MusicDucking> MusicDucking::reflect() {
    return platform::Reflect<MusicDucking>("MusicDucking")
        .field("music", &MusicDucking::music)
        .field("panels", &MusicDucking::panels)
        .field("duckedShare", &MusicDucking::duckedShare)
        .field("fadeSeconds", &MusicDucking::fadeSeconds);
}

}  // namespace settings
