/*
 * Tops up SDL's audio queue on update with newly mixed stereo floats, enough to keep about
 * kAheadSeconds waiting. Until open succeeds, device_ is 0 and update does nothing. After that,
 * the queue's length decides how many frames are mixed.
 */
#include "app/desktop/sdl_audio_backend.h"

#include <algorithm>

namespace app::desktop {

SdlAudioBackend::~SdlAudioBackend() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
    }
}

bool SdlAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound (") + SDL_GetError() + ")";
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        return false;
    }
    // Only the frequency may differ from the request, so the mixer is rebuilt at the device's rate
    // before playback starts.
    mixer_ = AudioMixer(got.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::update(const std::vector<platform::PlayingSound>& sounds) {
    if (!device_) {
        return;
    }
    int rate = mixer_.sampleRate();
    auto queuedFrames = static_cast<int>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)));
    // At 48000 Hz the target is 2880 + 800 frames: with 3000 queued, 680 are mixed.
    int ahead = static_cast<int>(kAheadSeconds * rate);
    // After a stall the queue ran dry: start again from the model's positions, no catching up.
    int frames = std::clamp(ahead + rate / 60 - queuedFrames, 0, rate / 4);
    if (frames == 0) {
        return;
    }
    block_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    mixer_.mix(sounds, frames, block_.data());
    for (float& s : block_) {
        s = std::clamp(s, -1.0f, 1.0f);
    }
    // SDL copies the samples, so block_ can be refilled on the next update.
    SDL_QueueAudio(device_, block_.data(), static_cast<Uint32>(block_.size() * sizeof(float)));
}

}  // namespace app::desktop
