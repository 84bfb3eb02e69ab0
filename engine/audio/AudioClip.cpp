/*
 * Turns a clip name into a cached record of its WAV file and playing time. A lookup checks the
 * cache first, then the name, then reads the file and walks its chunks to work out the length.
 * Only the length is kept from the bytes read, not the samples. Results stay in one process-wide
 * map until it is cleared, and that map owns every clip handed out.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <map>
#include <memory>

#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/scene/ContentPaths.h"

namespace engine::audio {

namespace {

// Assembles the value byte by byte, lowest first, so the result does not depend on the host's byte
// order. The caller must have checked that four bytes exist at `at`.
std::uint32_t ReadU32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t ReadU16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Misses are remembered too, so a missing clip warns once.
std::map<std::string, std::unique_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::unique_ptr<AudioClip>> cache;
    return cache;
}

}  // namespace

// Needs a PCM "fmt " chunk before the "data" chunk, since the byte rate comes from the former.
// With 88200 bytes per second, 44100 data bytes give 0.5 seconds.
double WavLength(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return -1;
    std::uint32_t byteRate = 0;
    bool pcm = false;
    // Chunks follow one another, each padded to an even size.
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = ReadU32(b, at + 4);
        const std::size_t body = at + 8;
        if (b.compare(at, 4, "fmt ") == 0) {
            if (size < 16 || body + 16 > b.size()) return -1;
            pcm = ReadU16(b, body) == 1;
            byteRate = ReadU32(b, body + 8);
        } else if (b.compare(at, 4, "data") == 0) {
            if (!pcm || byteRate == 0) return -1;
            // A truncated file plays what it holds.
            const std::size_t available = std::min<std::size_t>(size, b.size() - body);
            return static_cast<double>(available) / byteRate;
        }
        // An odd size skips one pad byte: a chunk at 12 with size 5 has its body at 20 and the
        // next chunk at 26.
        const std::size_t next = body + size + (size & 1u);
        // Stops the walk if the sum wrapped round, which would otherwise loop forever.
        if (next <= at) return -1;
        at = next;
    }
    return -1;
}

const AudioClip* AudioClips::Find(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    // A refused name is not cached, so it logs an error on each lookup.
    if (!ContentPaths::IsSafe(name)) {
        Log::Error("Audio clip name '{0}' is not allowed", name);
        return nullptr;
    }
    const auto file = ContentPaths::Root() / "sounds" / (name + ".wav");
    auto bytes = Files::ReadAll(file);
    std::unique_ptr<AudioClip> clip;
    if (!bytes) {
        Log::Warning("Audio clip '{0}' not found: {1}", name, ContentPaths::Display(file));
    } else if (const double length = WavLength(*bytes); length < 0) {
        Log::Warning("Audio clip '{0}': {1} is not a PCM WAV file", name, ContentPaths::Display(file));
    } else {
        clip = std::make_unique<AudioClip>(AudioClip{name, file, length});
    }
    // Taken before the move, which leaves `clip` null.
    const AudioClip* found = clip.get();
    cache[name] = std::move(clip);
    return found;
}

// Frees every clip, so pointers from earlier Find calls dangle afterwards.
void AudioClips::Clear() { Cache().clear(); }

}  // namespace engine::audio
