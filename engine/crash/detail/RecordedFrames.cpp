/*
 * Turns raw addresses from an ended process into frames with file and function, using the text of
 * that process's memory map. The map is parsed once into address ranges; each address is then
 * looked up in them and converted to a position in the mapped file, where the symbol lookup takes
 * over. The result has one frame per address in the same order, and an address that matches no
 * range keeps just its number.
 */
#include "engine/crash/detail/RecordedFrames.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/log/detail/ElfSymbols.h"

namespace engine::crash::detail {

namespace {

// Covers start up to but not including end; offset is where in the file the range begins.
struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::uintptr_t offset = 0;
    std::string path;
};

// The whole text must be hex digits: "7f0z" or an empty text gives nullopt, and so does a 0x
// prefix, which from_chars does not accept.
std::optional<std::uintptr_t> Hex(std::string_view text) {
    std::uintptr_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "start-end perms offset dev inode   path"
std::vector<Mapping> ParseMaps(std::string_view maps) {
    std::vector<Mapping> out;
    while (!maps.empty()) {
        const auto newline = maps.find('\n');
        std::string_view line = maps.substr(0, newline);
        maps = newline == std::string_view::npos ? std::string_view() : maps.substr(newline + 1);
        // Only the first five fields are split at spaces; the path is the rest of the line, so it
        // may contain spaces itself. Anonymous memory has an empty path.
        std::vector<std::string_view> fields;
        std::size_t pos = 0;
        while (fields.size() < 5 && pos < line.size()) {
            while (pos < line.size() && line[pos] == ' ') ++pos;
            const auto next = line.find(' ', pos);
            fields.push_back(line.substr(pos, next - pos));
            pos = next == std::string_view::npos ? line.size() : next;
        }
        if (fields.size() < 5) continue;
        while (pos < line.size() && line[pos] == ' ') ++pos;
        const auto dash = fields[0].find('-');
        if (dash == std::string_view::npos) continue;
        const auto start = Hex(fields[0].substr(0, dash));
        const auto end = Hex(fields[0].substr(dash + 1));
        const auto offset = Hex(fields[2]);
        // A malformed line is skipped and the others still count.
        if (!start || !end || !offset || *end <= *start) continue;
        out.push_back({*start, *end, *offset, std::string(line.substr(pos))});
    }
    return out;
}

}  // namespace

std::vector<StackFrame> ResolveRecordedFrames(const std::vector<std::uintptr_t>& frames, std::string_view maps) {
    const auto mappings = ParseMaps(maps);
    std::vector<StackFrame> out;
    out.reserve(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        StackFrame frame;
        frame.address = frames[i];
        // A return address points after the call; one byte back is still the caller.
        const std::uintptr_t probe = i == 0 || frames[i] == 0 ? frames[i] : frames[i] - 1;
        for (const auto& mapping : mappings) {
            if (probe < mapping.start || probe >= mapping.end) continue;
            frame.file = mapping.path;
            // Names such as [vdso] or [stack] are no files on disk, so the frame keeps the name
            // and gets no function.
            if (mapping.path.empty() || mapping.path.front() != '/') break;
            std::uintptr_t vaddr = 0;
            // For a range starting at 0x1000 with offset 0x200, the return address 0x1050 gives
            // the probe 0x104f and the file offset 0x24f.
            frame.method =
                engine::detail::FunctionAtFileOffset(mapping.path, probe - mapping.start + mapping.offset, &vaddr);
            // Adds back the byte the probe took off, so the offset belongs to the recorded
            // address.
            frame.offset = vaddr + (frames[i] - probe);
            break;
        }
        out.push_back(std::move(frame));
    }
    return out;
}

}  // namespace engine::crash::detail
