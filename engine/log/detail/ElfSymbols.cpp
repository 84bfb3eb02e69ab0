/*
 * Maps an ELF file into memory and searches its symbol tables for the function that covers an
 * address. Both entry points get the file from Open and work towards a link-time address: a file
 * offset goes through the loadable segments, a loaded address has its base taken off where needed.
 * Lookup then scans the symbols for it. A file that cannot be mapped, or has no 64-bit ELF header,
 * gives an empty name.
 */
#include "engine/log/detail/ElfSymbols.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "engine/log/StackTrace.h"

namespace engine::detail {

namespace {

// A read-only view of one ELF file, checked before every read.
class ElfFile {
public:
    // A failure at any step leaves _data null, which makes At refuse every read, so lookups on the
    // object come back empty. The mapping outlives the descriptor, so the file can be closed at
    // once.
    explicit ElfFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat info {};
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
        const auto* header = Header();
        if (!header) return {};
        const auto vaddr = ToVirtual(*header, fileOffset);
        if (!vaddr) return {};
        // Set before the name search, so the caller gets the address even when no function covers
        // it.
        if (vaddrOut) *vaddrOut = *vaddr;
        return FunctionAtVirtual(*vaddr);
    }

    std::string FunctionAtVirtual(std::uintptr_t vaddr) const {
        const auto* header = Header();
        if (!header) return {};
        // The full table comes first because it also names functions of internal linkage; a
        // stripped file often has just the dynamic one.
        std::string name = Lookup(*header, SHT_SYMTAB, vaddr);
        if (name.empty()) name = Lookup(*header, SHT_DYNSYM, vaddr);
        return name;
    }

    // A position-dependent executable's addresses are its link-time ones.
    bool LoadsAtLinkAddress() const {
        const auto* header = Header();
        return header && header->e_type == ET_EXEC;
    }

private:
    const Elf64_Ehdr* Header() const {
        const auto* header = At<Elf64_Ehdr>(0);
        if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
            return nullptr;
        return header;
    }

    template <class T>
    const T* At(std::uint64_t offset, std::uint64_t count = 1) const {
        // Divides rather than multiplies, so a huge count read from the file cannot overflow. With
        // _size 100, offset 40 and a 24-byte T, 60 / 24 allows two elements, and a count of three
        // gives null.
        if (!_data || offset > _size || count > (_size - offset) / sizeof(T)) return nullptr;
        return reinterpret_cast<const T*>(_data + offset);
    }

    std::optional<std::uintptr_t> ToVirtual(const Elf64_Ehdr& header, std::uintptr_t fileOffset) const {
        const auto* segments = At<Elf64_Phdr>(header.e_phoff, header.e_phnum);
        if (!segments || header.e_phentsize != sizeof(Elf64_Phdr)) return std::nullopt;
        for (int i = 0; i < header.e_phnum; ++i) {
            const auto& s = segments[i];
            // Only bytes present in the file match. A segment with p_offset 0x1000 and p_vaddr
            // 0x3000 takes offset 0x1234 to 0x3234.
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
                // The end address is exclusive. A symbol of size zero has no known extent and
                // matches its exact start alone.
                const bool inside = vaddr >= symbol.st_value && (vaddr < symbol.st_value + symbol.st_size ||
                                                                 (symbol.st_size == 0 && vaddr == symbol.st_value));
                if (!inside || symbol.st_name >= strings.sh_size) continue;
                const char* name = names + symbol.st_name;
                // The name must end inside the string table, or Demangle would read past it.
                if (!std::memchr(name, '\0', strings.sh_size - symbol.st_name)) continue;
                return StackTrace::Demangle(name);
            }
        }
        return {};
    }

    const unsigned char* _data = nullptr;
    std::size_t _size = 0;
};

const ElfFile& Open(const std::string& path) {
    static std::mutex mutex;
    // NOTE: never freed: a file once mapped serves every later lookup.
    static auto* files = new std::map<std::string, std::unique_ptr<ElfFile>>;
    std::lock_guard lock(mutex);
    // A file that failed to map keeps its entry too and is not tried again. Entries are never
    // erased and an ElfFile does not change once built, so the reference stays usable after the
    // lock is released.
    auto& file = (*files)[path];
    if (!file) file = std::make_unique<ElfFile>(path);
    return *file;
}

}  // namespace

std::string FunctionAtFileOffset(const std::string& path, std::uintptr_t fileOffset, std::uintptr_t* vaddr) {
    return Open(path).FunctionAt(fileOffset, vaddr);
}

std::string FunctionAtLoadedAddress(const std::string& path, std::uintptr_t address, std::uintptr_t base) {
    const ElfFile& file = Open(path);
    // A position-dependent executable's address is looked up as it is; a library loaded at
    // 0x7f0000000000 turns 0x7f0000001234 into 0x1234.
    return file.FunctionAtVirtual(file.LoadsAtLinkAddress() ? address : address - base);
}

}  // namespace engine::detail
