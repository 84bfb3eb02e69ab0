// The persistent data folder and whole-file access. Writes that must survive a
// crash go through WriteAtomic: a temporary file in the same folder, flushed,
// then renamed over the target, so readers see the old or the new file whole.
// A target that is a symbolic link keeps its link: the file it names is replaced.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Files {
public:
    // Default: $XDG_DATA_HOME/halvorn-puzzle (or ~/.local/share/halvorn-puzzle).
    static std::filesystem::path PersistentDataPath();
    // An empty path goes back to the default, read afresh from the environment.
    static void SetPersistentDataPath(std::filesystem::path path);
    // Changes at every SetPersistentDataPath, so what was read from one data
    // folder can be kept until the folder may have changed.
    static std::uint64_t PersistentDataPathRevision();

    // The game's content folder (scenes, templates, assets). Default: the
    // "content" folder found beside the executable or above the working folder;
    // $HALVORN_CONTENT_DIR when set.
    static std::filesystem::path ContentPath();
    // An empty path goes back to the default, looked for afresh.
    static void SetContentPath(std::filesystem::path path);

    // Far above any real content or save file; a larger one is refused before
    // it is read, as a file that size would take gigabytes once parsed.
    static constexpr std::uintmax_t kMaxReadBytes = 32u << 20;

    // nullopt when the file is missing or unreadable (logged as a warning only
    // when unreadable), or larger than `maxBytes` (logged as an error naming it).
    static std::optional<std::string> ReadAll(const std::filesystem::path& path,
                                              std::uintmax_t maxBytes = kMaxReadBytes);

    enum class KeepMode { Move, Copy };
    // Keeps `file` beside itself as "<name>.<tag>-<UTC time>[-N].bak", a name
    // no other file has: nothing is ever replaced. The kept path, or nullopt
    // with the reason in `error`.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::string_view tag,
                                                          KeepMode mode, std::string* error = nullptr);
    // False (with an error line) when the write failed; the old file is untouched then.
    static bool WriteAtomic(const std::filesystem::path& path, std::string_view bytes);
    // The same write, without logging: empty on success, otherwise the failure
    // as one line ("Could not write <path>: <reason>") for the caller to report.
    static std::string TryWriteAtomic(const std::filesystem::path& path, std::string_view bytes);
    static bool Exists(const std::filesystem::path& path);
    static bool Delete(const std::filesystem::path& path);  // true when gone afterwards
    static bool CreateDirectories(const std::filesystem::path& path);
};

}  // namespace engine
