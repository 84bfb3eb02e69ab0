// Stand-in for the mobile attribution SDK, as far as the game reads it: the
// advertising identifiers. iOS hands its identifier over at once; Android's
// comes later, on the main thread, or never. The sources can be replaced so a
// test can play either phone; a desktop build never asks.
#pragma once

#include <functional>
#include <string>

namespace engine {

class Attribution {
public:
    using IdCallback = std::function<void(const std::string& advertisingId)>;
    // Answers `callback` on the main thread, at once, later or never.
    using IdSource = std::function<void(IdCallback callback)>;

    static std::string IosAdvertisingId();
    // Asks for the Google advertising identifier; the answer comes as the
    // source gives it (by default an empty identifier on the next frame).
    static void GetGoogleAdId(IdCallback callback);

    static void SetIosAdvertisingId(std::string id);
    static void SetGoogleAdIdSource(IdSource source);
    // Back to the defaults.
    static void Reset();
};

}  // namespace engine
