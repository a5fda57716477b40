/*
 * Makes the audio components known to the type registry and ties the audio clip's asset kind to
 * its loader, so that AssetLibrary::load can find it.
 */
#include "platform/audio/register_types.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/reflect.h"

namespace platform {

void registerAudioTypes() {
    types().add<AudioSource>();
    types().add<AudioListener>();
    // Registering the kind again just replaces its entry in the loader map.
    registerAssetLoader(AudioClip::kAssetKind,
                        [](AssetLibrary& from, const std::string& path, std::string& error) {
                            return std::shared_ptr<Asset>(loadAudioClip(from, path, error));
                        });
}

}  // namespace platform
