// The state behind Audio and AudioSource: the device (or its absence), the
// sources that are scheduled or playing, the music and the record.
// Engine-internal.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Object.h"

namespace engine::audio {
class AudioSource;
struct AudioClip;
}  // namespace engine::audio

namespace engine::audio::detail {

struct Mixer {
    // Starts a clip on a device channel; -1 when silent or no channel is free.
    static int PlayOnChannel(const AudioClip& clip, bool loop, float effectiveVolume, AudioSource* owner);
    static void HaltChannel(int channel, const AudioSource* owner);
    static void SetChannelVolume(int channel, const AudioSource* owner, float effectiveVolume);
    static void Track(AudioSource* source);
    static void Note(AudioRecordEntry entry);
};

}  // namespace engine::audio::detail
