/*
 * Turns durations into clock-style text, and fetches a server's time by parsing the date header of
 * an HTTP response. The parser checks the fixed layout first, then reads names and digits, then
 * lets the chrono calendar refuse impossible dates. The address lives in one function-local
 * static, which the getter, the setter and the request share.
 */
#include "frame/time/TimeUtility.h"

#include <array>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/log/Log.h"
#include "engine/net/Http.h"

namespace {

std::string& ServerTimeUrlSetting() {
    static std::string url = "https://www.example.com/";
    return url;
}

constexpr std::array<std::string_view, 7> kDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Takes exactly `count` ASCII digits, so signs and blanks, which std::stoi would let through, are
// refused. After a failure `out` may hold part of a number, so callers must drop it.
bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

// The match is case-sensitive and the position is the value: "Sun" gives 0, as chrono's C encoding
// does, and "Nov" gives 10.
int IndexOf(auto const& names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

std::string TimeUtility::PaddedTimeString(int32_t timeValue) {
    std::string text = std::to_string(timeValue);
    // A minus sign counts as a character: 5 becomes "05", while -5 stays "-5".
    if (text.size() < 2) text.insert(0, 2 - text.size(), '0');
    return text;
}

std::string TimeUtility::FormatTimeInSecondsString(double time) {
    // Rounded to the millisecond, halves away from zero; each part is then
    // truncated towards zero, so a negative duration has no positive part.
    const long long millis = std::llround(time * 1000.0);
    // 3725.4 s is 3725400 ms, then 3725 s, with parts 1, 2 and 5: "01:02:05". 59.9996 s rounds up
    // to 60000 ms and shows as "01:00".
    const long long totalSeconds = millis / 1000;
    auto part = [](long long value) { return static_cast<int32_t>(value < 0 ? 0 : value); };
    const int32_t hours = part((totalSeconds / 3600) % 24);
    const int32_t minutes = part((totalSeconds / 60) % 60);
    const int32_t seconds = part(totalSeconds % 60);
    std::string result;
    if (hours > 0) result = PaddedTimeString(hours) + ":";
    return result + PaddedTimeString(minutes) + ":" + PaddedTimeString(seconds);
}

std::optional<int64_t> TimeUtility::ParseHttpDate(std::string_view text) {
    // "Sun, 06 Nov 1994 08:49:37 GMT": fixed widths, 29 characters.
    if (text.size() != 29) return std::nullopt;
    // The length check above keeps these fixed positions inside the text.
    if (text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' || text[19] != ':' ||
        text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    const int weekday = IndexOf(kDayNames, text.substr(0, 3));
    const int month = IndexOf(kMonthNames, text.substr(8, 3));
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (weekday < 0 || month < 0 || !ReadDigits(text, 5, 2, day) || !ReadDigits(text, 12, 4, year) ||
        !ReadDigits(text, 17, 2, hour) || !ReadDigits(text, 20, 2, minute) || !ReadDigits(text, 23, 2, second))
        return std::nullopt;
    // A leap second, written as 60, is refused as well.
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month + 1)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // Catches what two digits alone allow, such as day 00 or 31 April, before the conversion to a
    // day count.
    if (!date.ok()) return std::nullopt;
    const sys_days days{date};
    // The day name must agree with the date, as an exact parse requires.
    if (std::chrono::weekday(days).c_encoding() != static_cast<unsigned>(weekday)) return std::nullopt;
    // For the sample above, 9075 days make 784080000 s and 08:49:37 adds 31777 s: 784111777.
    return static_cast<int64_t>(days.time_since_epoch() / seconds(1)) + hour * 3600 + minute * 60 + second;
}

const std::string& TimeUtility::ServerTimeUrl() { return ServerTimeUrlSetting(); }
void TimeUtility::SetServerTimeUrl(std::string url) { ServerTimeUrlSetting() = std::move(url); }

engine::Task<double> TimeUtility::GetServerTimeInSeconds() {
    auto request = engine::Http::Get(ServerTimeUrl());
    co_await engine::WaitFor(*request);
    const engine::HttpResponse& response = request->Response();
    if (!response.IsSuccess()) {
        engine::Log::Error("Time request error: {0}", response.error);
        co_return 0.0;
    }
    const std::string* header = response.Header("date");
    if (!header) throw std::runtime_error("String was not recognized as a valid DateTime: the \"date\" header is missing.");
    const auto seconds = ParseHttpDate(*header);
    if (!seconds) throw std::runtime_error("String '" + *header + "' was not recognized as a valid DateTime.");
    co_return static_cast<double>(*seconds);
}
