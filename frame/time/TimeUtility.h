// Duration formatting for the lives displays, and a reader of the time a web
// server reports in its "date" header (nothing in the game depends on it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/tasks/Task.h"

class TimeUtility {
public:
    // "mm:ss", or "hh:mm:ss" when the hours part is above 0; whole days are
    // dropped and negative parts show as 00.
    static std::string FormatTimeInSecondsString(double time);
    // Decimal text padded on the left with "0" to at least two characters.
    static std::string PaddedTimeString(int32_t timeValue);

    // GETs the configured server's home page and answers the whole seconds
    // since 1970 of its "date" header; 0 after a network or HTTP error. A
    // missing or malformed header fails the task.
    static engine::Task<double> GetServerTimeInSeconds();

    // The page whose "date" header is read; a setting.
    static const std::string& ServerTimeUrl();
    static void SetServerTimeUrl(std::string url);

    // "ddd, dd MMM yyyy HH:mm:ss 'GMT'" exactly, as universal time; nullopt
    // when the text does not match or names an impossible date.
    static std::optional<int64_t> ParseHttpDate(std::string_view text);
};
