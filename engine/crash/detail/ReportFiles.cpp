/*
 * Names, lists and prunes report files and builds the JSON of their parts. File names sort by
 * time, so ListReports only has to sort paths, and PruneReports can delete from the front of that
 * list. Breadcrumbs have two builders, one appending text directly and one making a Json value,
 * which must agree on field names and time format. A per-thread flag marks the client's own
 * threads.
 */
#include "engine/crash/detail/ReportFiles.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <system_error>

#include "engine/io/Files.h"

namespace engine::crash::detail {

namespace {

// Each thread starts with false and can mark only itself.
thread_local bool t_clientThread = false;

std::string Hex(std::uintptr_t value) { return fmt::format("0x{:x}", value); }

// The length of the valid UTF-8 sequence at `text[i]`, or 0.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte give the length: 0xC3 shifted right by 5 is 0x6, so two
    // bytes are expected. A continuation byte such as 0xA9 in first place matches nothing and
    // gives 0.
    std::size_t length = byte < 0x80           ? 1
                         : (byte >> 5) == 0x6  ? 2
                         : (byte >> 4) == 0xE  ? 3
                         : (byte >> 3) == 0x1E ? 4
                                               : 0;
    if (length == 0 || i + length > text.size()) return 0;
    // Each following byte must have the form 10xxxxxx.
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return length;
}

}  // namespace

void MarkClientThread() { t_clientThread = true; }
bool IsClientThread() { return t_clientThread; }

std::string ReportFileName(std::chrono::system_clock::time_point time, long sequence) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    // The zero padding makes text order match number order; unpadded, 10 would sort before 9. Time
    // 1700000000000, process 42 and sequence 7 give "1700000000000-42-000007.json".
    return fmt::format("{:013d}-{}-{:06d}.json", ms, static_cast<long>(::getpid()), sequence);
}

std::vector<std::filesystem::path> ListReports(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    std::error_code error;
    // Does not descend into subfolders, so reports that ReportSender moved to "rejected" are
    // neither sent again nor pruned. A folder that cannot be opened gives an empty list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error) && it->path().extension() == ".json") out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

void PruneReports(const std::filesystem::path& folder, int keep) {
    auto reports = ListReports(folder);
    // With 5 reports and keep 3, indices 0 and 1 are deleted. A negative keep counts as 0, since
    // the cast would otherwise turn it into a huge number.
    for (std::size_t i = 0; i + static_cast<std::size_t>(std::max(keep, 0)) < reports.size(); ++i)
        Files::Delete(reports[i]);
}

void AppendIso8601(std::string& out, std::chrono::system_clock::time_point time) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    // Breadcrumbs come many to a second: the date and time are made once per second.
    thread_local std::time_t cachedSecond = -1;
    // Kept per thread, so no lock is needed.
    thread_local std::string cachedPrefix;
    if (seconds != cachedSecond) {
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        cachedPrefix = fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}.", utc.tm_year + 1900, utc.tm_mon + 1,
                                   utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
        cachedSecond = seconds;
    }
    const int milliseconds = static_cast<int>(ms % 1000);
    out += cachedPrefix;
    // Written digit by digit to keep leading zeros: 45 ms becomes "045".
    out += static_cast<char>('0' + milliseconds / 100);
    out += static_cast<char>('0' + milliseconds / 10 % 10);
    out += static_cast<char>('0' + milliseconds % 10);
    out += 'Z';
}

std::string Iso8601(std::chrono::system_clock::time_point time) {
    std::string out;
    AppendIso8601(out, time);
    return out;
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    // Most texts need no escape at all: they go in whole.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up leave the fast path too, because they have to be checked as UTF-8.
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
    if (plain) {
        out.append(text);
        out += '"';
        return;
    }
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const std::size_t length = Utf8Length(text, i);
        // Only one byte is replaced before decoding resumes, so a quote right after a broken
        // sequence is still seen and escaped.
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (length > 1) {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20)
                    out += fmt::format("\\u{:04x}", static_cast<int>(c));
                else
                    out += c;
        }
        ++i;
    }
    out += '"';
}

// Escaping turns newlines in names and values into \n, so the result stays on one line, as
// FatalPath::PushBreadcrumb needs.
void AppendBreadcrumbText(std::string& out, const Breadcrumb& breadcrumb) {
    out += "{\"timestamp\":\"";
    AppendIso8601(out, breadcrumb.time);
    out += "\",\"name\":";
    AppendJsonString(out, breadcrumb.name);
    out += ",\"type\":\"";
    // Goes in without escaping, so type names must not contain quotes or backslashes.
    out += ToString(breadcrumb.type);
    out += "\",\"metaData\":{";
    bool first = true;
    for (const auto& [key, value] : breadcrumb.metadata) {
        if (!first) out += ',';
        first = false;
        AppendJsonString(out, key);
        out += ':';
        AppendJsonString(out, value);
    }
    out += "}}";
}

Json BreadcrumbJson(const Breadcrumb& breadcrumb) {
    Json metadata = Json::object();
    // A repeated key keeps its last value here, while AppendBreadcrumbText writes each pair.
    for (const auto& [key, value] : breadcrumb.metadata) metadata[key] = value;
    return Json{{"timestamp", Iso8601(breadcrumb.time)},
                {"name", breadcrumb.name},
                {"type", std::string(ToString(breadcrumb.type))},
                {"metaData", std::move(metadata)}};
}

Json ErrorJson(const ReportError& error) {
    Json frames = Json::array();
    for (const auto& frame : error.stacktrace)
        frames.push_back(Json{{"method", frame.method},
                              {"file", frame.file},
                              {"address", Hex(frame.address)},
                              {"offset", Hex(frame.offset)}});
    return Json{{"errorClass", error.errorClass}, {"message", error.message}, {"stacktrace", std::move(frames)}};
}

}  // namespace engine::crash::detail
