#include "engine/crash/detail/RecordedFrames.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine::crash::detail {

namespace {

struct Mapping {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    std::uintptr_t offset = 0;
    std::string path;
};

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
        if (!start || !end || !offset || *end <= *start) continue;
        out.push_back({*start, *end, *offset, std::string(line.substr(pos))});
    }
    return out;
}

// A read-only view of one ELF file, checked before every read.
class ElfFile {
public:
    explicit ElfFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info{};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void* data = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED) {
                _data = static_cast<const unsigned char*>(data);
                _size = static_cast<std::size_t>(info.st_size);
            }
        }
        ::close(fd);
    }
    ~ElfFile() {
        if (_data) ::munmap(const_cast<unsigned char*>(_data), _size);
    }
    ElfFile(const ElfFile&) = delete;
    ElfFile& operator=(const ElfFile&) = delete;

    // The function that holds this file offset, demangled; empty when none does.
    std::string FunctionAt(std::uintptr_t fileOffset, std::uintptr_t* vaddrOut) const {
        const auto* header = At<Elf64_Ehdr>(0);
        if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
            return {};
        const auto vaddr = ToVirtual(*header, fileOffset);
        if (!vaddr) return {};
        if (vaddrOut) *vaddrOut = *vaddr;
        std::string name = Lookup(*header, SHT_SYMTAB, *vaddr);
        if (name.empty()) name = Lookup(*header, SHT_DYNSYM, *vaddr);
        return name;
    }

private:
    template <class T>
    const T* At(std::uint64_t offset, std::uint64_t count = 1) const {
        if (!_data || offset > _size || count > (_size - offset) / sizeof(T)) return nullptr;
        return reinterpret_cast<const T*>(_data + offset);
    }

    std::optional<std::uintptr_t> ToVirtual(const Elf64_Ehdr& header, std::uintptr_t fileOffset) const {
        const auto* segments = At<Elf64_Phdr>(header.e_phoff, header.e_phnum);
        if (!segments || header.e_phentsize != sizeof(Elf64_Phdr)) return std::nullopt;
        for (int i = 0; i < header.e_phnum; ++i) {
            const auto& s = segments[i];
            if (s.p_type == PT_LOAD && fileOffset >= s.p_offset && fileOffset < s.p_offset + s.p_filesz)
                return fileOffset - s.p_offset + s.p_vaddr;
        }
        return std::nullopt;
    }

    std::string Lookup(const Elf64_Ehdr& header, std::uint32_t tableType, std::uintptr_t vaddr) const {
        const auto* sections = At<Elf64_Shdr>(header.e_shoff, header.e_shnum);
        if (!sections || header.e_shentsize != sizeof(Elf64_Shdr)) return {};
        for (int i = 0; i < header.e_shnum; ++i) {
            const auto& table = sections[i];
            if (table.sh_type != tableType || table.sh_link >= header.e_shnum) continue;
            const auto& strings = sections[table.sh_link];
            const std::size_t count = table.sh_size / sizeof(Elf64_Sym);
            const auto* symbols = At<Elf64_Sym>(table.sh_offset, count);
            const auto* names = At<char>(strings.sh_offset, strings.sh_size);
            if (!symbols || !names) continue;
            for (std::size_t k = 0; k < count; ++k) {
                const auto& symbol = symbols[k];
                if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_value == 0) continue;
                const bool inside = vaddr >= symbol.st_value &&
                                    (vaddr < symbol.st_value + symbol.st_size ||
                                     (symbol.st_size == 0 && vaddr == symbol.st_value));
                if (!inside || symbol.st_name >= strings.sh_size) continue;
                const char* name = names + symbol.st_name;
                if (!std::memchr(name, '\0', strings.sh_size - symbol.st_name)) continue;
                return StackTrace::Demangle(name);
            }
        }
        return {};
    }

    const unsigned char* _data = nullptr;
    std::size_t _size = 0;
};

}  // namespace

std::vector<StackFrame> ResolveRecordedFrames(const std::vector<std::uintptr_t>& frames, std::string_view maps) {
    const auto mappings = ParseMaps(maps);
    std::map<std::string, std::unique_ptr<ElfFile>> files;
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
            if (mapping.path.empty() || mapping.path.front() != '/') break;
            auto& file = files[mapping.path];
            if (!file) file = std::make_unique<ElfFile>(mapping.path);
            std::uintptr_t vaddr = 0;
            frame.method = file->FunctionAt(probe - mapping.start + mapping.offset, &vaddr);
            frame.offset = vaddr + (frames[i] - probe);
            break;
        }
        out.push_back(std::move(frame));
    }
    return out;
}

}  // namespace engine::crash::detail
