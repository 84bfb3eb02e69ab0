#include "engine/io/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

struct PathSettings {
    std::mutex mutex;
    std::optional<fs::path> persistent;
    std::atomic<std::uint64_t> persistentRevision{0};
    std::optional<fs::path> content;
};

PathSettings& Settings() {
    static PathSettings settings;
    return settings;
}

fs::path DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "halvorn-puzzle";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "halvorn-puzzle";
    // No home at all (a bare container): the working folder still works.
    return fs::current_path() / "halvorn-puzzle";
}

bool IsDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

fs::path DefaultContentPath() {
    if (const char* dir = std::getenv("HALVORN_CONTENT_DIR"); dir && *dir) return dir;
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error && IsDirectory(exe.parent_path() / "content")) return exe.parent_path() / "content";
    // Build trees keep the executable away from the sources; look upwards.
    for (fs::path dir = fs::current_path(error); !error && !dir.empty(); dir = dir.parent_path()) {
        if (IsDirectory(dir / "content" / "scenes")) return dir / "content";
        if (dir == dir.parent_path()) break;
    }
#ifdef HALVORN_SOURCE_CONTENT_DIR
    // A build folder outside the checkout, run from anywhere: the sources it was configured from.
    if (IsDirectory(fs::path(HALVORN_SOURCE_CONTENT_DIR) / "scenes")) return HALVORN_SOURCE_CONTENT_DIR;
#endif
    return fs::path("content");
}

std::string ErrnoText(int code) { return std::strerror(code); }

std::string TempSuffix() {
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard lock(mutex);
    // The process id keeps a forked child, which inherits the generator's
    // state, from drawing the same names as its parent.
    std::ostringstream text;
    text << std::hex << ::getpid() << '-' << random();
    return text.str();
}

// Temporaries of writes that a crash cut short would otherwise pile up beside
// the file. Once per target and run, those older than a minute (no live write
// takes that long) are removed.
void SweepStaleTemporaries(const fs::path& folder, const std::string& filename) {
    static std::mutex mutex;
    static std::set<std::string> swept;
    {
        std::lock_guard lock(mutex);
        if (!swept.insert((folder / filename).string()).second) return;
    }
    const std::string prefix = filename + ".tmp-";
    const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(1);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        std::error_code timeError;
        if (entry.last_write_time(timeError) < cutoff && !timeError) fs::remove(entry.path(), timeError);
    }
}

// The file a chain of symbolic links ends at (relative links resolved from
// their own folder); the path itself when it is no link. A loop stops the
// chain where it is, and the write then fails on the link as it would anyway.
fs::path FollowLinks(fs::path path) {
    std::error_code error;
    for (int hop = 0; hop < 40 && fs::is_symlink(path, error); ++hop) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return path;
}

bool WriteWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The rename itself is only durable once the folder's entry is on disk.
void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

fs::path Files::PersistentDataPath() {
    auto& settings = Settings();
    std::lock_guard lock(settings.mutex);
    if (!settings.persistent) settings.persistent = DefaultPersistentDataPath();
    return *settings.persistent;
}

void Files::SetPersistentDataPath(fs::path path) {
    auto& settings = Settings();
    std::lock_guard lock(settings.mutex);
    settings.persistentRevision.fetch_add(1, std::memory_order_release);
    if (path.empty()) {
        settings.persistent.reset();
    } else {
        settings.persistent = std::move(path);
    }
}

std::uint64_t Files::PersistentDataPathRevision() {
    return Settings().persistentRevision.load(std::memory_order_acquire);
}

fs::path Files::ContentPath() {
    auto& settings = Settings();
    std::lock_guard lock(settings.mutex);
    if (!settings.content) settings.content = DefaultContentPath();
    return *settings.content;
}

void Files::SetContentPath(fs::path path) {
    auto& settings = Settings();
    std::lock_guard lock(settings.mutex);
    if (path.empty()) {
        settings.content.reset();
    } else {
        settings.content = std::move(path);
    }
}

std::optional<std::string> Files::ReadAll(const fs::path& path, std::uintmax_t maxBytes) {
    std::error_code error;
    if (!fs::exists(path, error)) return std::nullopt;
    if (fs::is_directory(path, error)) {
        Log::Warning("Could not read {0}: it is a folder", path.string());
        return std::nullopt;
    }
    const auto tooLarge = [&](std::uintmax_t size) {
        Log::Error("Could not read {0}: it holds {1} bytes, more than the {2} a file may hold", path.string(), size,
                   maxBytes);
        return std::nullopt;
    };
    // NOTE: checked before anything is read, and again while reading (the file
    // may grow), so a huge file costs no memory at all.
    if (const std::uintmax_t size = fs::file_size(path, error); !error && size > maxBytes) return tooLarge(size);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Warning("Could not read {0}: {1}", path.string(), ErrnoText(errno));
        return std::nullopt;
    }
    std::string bytes;
    char chunk[64 * 1024];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (bytes.size() > maxBytes) return tooLarge(bytes.size());
    }
    if (in.bad()) {
        Log::Warning("Could not read {0}: the read failed part way", path.string());
        return std::nullopt;
    }
    return bytes;
}

std::optional<fs::path> Files::KeepAside(const fs::path& file, std::string_view tag, KeepMode mode,
                                         std::string* error) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string stem = file.filename().string() + "." + std::string(tag) + "-" + stamp;
    std::string failure = "no free name";
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const fs::path kept =
            file.parent_path() / (stem + (attempt == 0 ? "" : "-" + std::to_string(attempt)) + ".bak");
        std::error_code code;
        if (mode == KeepMode::Copy) {
            // copy_file without overwrite refuses a name that is taken.
            if (fs::copy_file(file, kept, fs::copy_options::none, code)) return kept;
        } else if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, kept.c_str(), RENAME_NOREPLACE) == 0) {
            return kept;
        } else {
            code = std::error_code(errno, std::generic_category());
        }
        failure = code.message();
        if (code != std::errc::file_exists) break;
    }
    if (error) *error = failure;
    return std::nullopt;
}

std::string Files::TryWriteAtomic(const fs::path& requested, std::string_view bytes) {
    if (requested.filename().empty()) {
        return Log::Format("Could not write {0}: the path names no file", requested.string());
    }
    // A file reached through a symbolic link: the link stays, and the file it
    // names is the one replaced (the temporary goes beside that file).
    const fs::path path = FollowLinks(requested);
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code dirError;
    fs::create_directories(folder, dirError);
    if (dirError) {
        return Log::Format("Could not write {0}: the folder could not be created ({1})", path.string(),
                           dirError.message());
    }
    fs::path temp;
    int fd = -1;
    // A name left by a write that was cut short is never reused; draw another.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = folder / (path.filename().string() + ".tmp-" + TempSuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        return Log::Format("Could not write {0}: {1}", requested.string(), ErrnoText(errno));
    }
    bool ok = WriteWhole(fd, bytes) && ::fsync(fd) == 0;
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Log::Format("Could not write {0}: {1}", requested.string(), ErrnoText(failure));
    }
    SyncDirectory(folder);
    SweepStaleTemporaries(folder, path.filename().string());
    return {};
}

bool Files::WriteAtomic(const fs::path& path, std::string_view bytes) {
    const std::string error = TryWriteAtomic(path, bytes);
    if (error.empty()) return true;
    Log::Error("{0}", error);
    return false;
}

bool Files::Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool Files::Delete(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
    if (error) {
        Log::Error("Could not delete {0}: {1}", path.string(), error.message());
        return false;
    }
    return !fs::exists(path, error);
}

bool Files::CreateDirectories(const fs::path& path) {
    std::error_code error;
    fs::create_directories(path, error);
    if (error || !fs::is_directory(path, error)) {
        Log::Error("Could not create the folder {0}: {1}", path.string(),
                   error ? error.message() : std::string("a file stands in its place"));
        return false;
    }
    return true;
}

}  // namespace engine
