// Sound clips by name: "TileSwap" is content/sounds/TileSwap.wav. A clip is
// read once and kept; its length comes from the file itself, so a silent run
// times its sounds exactly as a run with a device does.
#pragma once

#include <filesystem>
#include <string>

namespace engine::audio {

struct AudioClip {
    std::string name;
    std::filesystem::path file;
    double length = 0;  // seconds
};

class AudioClips {
public:
    // The clip of that name, or null after a warning (missing or not a PCM
    // WAV file) or an error (a name that would leave the sounds folder).
    static const AudioClip* Find(const std::string& name);
    static void Clear();
};

// Seconds of sound in a RIFF/WAVE file's bytes, or a negative number when the
// bytes are not a PCM WAV file.
double WavLength(const std::string& bytes);

}  // namespace engine::audio
