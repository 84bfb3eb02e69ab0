/*
 * Answers questions about the machine and the application from system files, environment variables
 * and build settings, with overrides taking precedence where they are set. The overrides and the
 * cached device identifier share one state object behind a mutex. The identifier has the longest
 * path: override, cache, file in the data folder, and at last a new one that is queued for
 * writing. Override changes raise a revision number, which lets callers keep earlier answers until
 * it moves.
 */
#include "engine/device/Device.h"

#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <set>

#include "engine/io/BackgroundWriter.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"

#ifndef HALVORN_APP_VERSION
#error "HALVORN_APP_VERSION must be set by the build"
#endif
#ifndef HALVORN_APP_IDENTIFIER
#error "HALVORN_APP_IDENTIFIER must be set by the build"
#endif

namespace engine {

namespace {

// The mutex guards the fields here, except that the revision is atomic so that AnswersRevision can
// read it without locking.
struct Overrides {
    std::mutex mutex;
    std::optional<RuntimePlatform> platform;
    std::optional<std::int64_t> versionCode;
    std::optional<std::string> version;
    std::optional<std::string> identifierOverride;
    // The identifier read or made for one data folder; another folder (a test
    // of its own) reads its own.
    std::filesystem::path identifierFolder;
    // Empty means nothing is cached, which is why UniqueIdentifier tests it along with the folder.
    std::string identifier;
    // Folders whose identifier this run made and handed to the writer.
    std::set<std::filesystem::path> identifierWrites;
    // Bumped under the mutex by every override change.
    std::atomic<std::uint64_t> overridesRevision{0};
};

// Built on first use, so code that runs during static initialisation can already ask for it.
Overrides& State() {
    static Overrides state;
    return state;
}

constexpr const char* kIdentifierFile = "deviceIdentifier";

// Strict on purpose: upper-case digits or another length count as invalid, and UniqueIdentifier
// then replaces the stored text.
bool IsIdentifier(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
           });
}

std::string NewIdentifier() {
    std::random_device entropy;
    std::mt19937_64 generator((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    static constexpr char digits[] = "0123456789abcdef";
    std::string text(32, '0');
    // The low four bits of each draw pick one of the 16 digits, so a draw ending in binary 1011
    // gives 'b'.
    for (char& c : text) c = digits[generator() & 15u];
    return text;
}

std::string Trimmed(std::string text) {
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), isSpace));
    // The reverse search stops at the last non-blank character, and base() points just past it.
    // Text made of blanks is already empty here, so this erases nothing.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), isSpace).base(), text.end());
    return text;
}

}  // namespace

// The lock is held from the cache check to the cache update, except during the flush, so two
// threads asking first do not each make an identifier for the same folder.
std::string Device::UniqueIdentifier() {
    auto& state = State();
    std::unique_lock lock(state.mutex);
    if (state.identifierOverride) return *state.identifierOverride;
    const std::filesystem::path folder = Files::PersistentDataPath();
    if (folder == state.identifierFolder && !state.identifier.empty()) return state.identifier;
    // Reached when the cache no longer holds this folder, for example after a switch from folder A
    // to B and back, or after ResetOverrides. Without the flush the file might not exist yet, and
    // a second identifier would be made. Erasing the entry as it is tested means one flush per
    // queued write.
    if (state.identifierWrites.erase(folder) > 0) {
        // This run made the folder's identifier and handed it to the writer;
        // it is read back only once it is on disk. Unlocked, since the flush
        // may run other writes' completions that ask for it again.
        lock.unlock();
        BackgroundWriter::Shared().Flush();
        lock.lock();
        // An override may have been set while the lock was released.
        if (state.identifierOverride) return *state.identifierOverride;
    }

    const std::filesystem::path path = folder / kIdentifierFile;
    std::string identifier;
    if (auto text = Files::ReadAll(path)) identifier = Trimmed(*text);
    // A missing or unreadable file leaves the text empty, which fails this test like a damaged one
    // does; the warning is kept for a file that exists.
    if (!IsIdentifier(identifier)) {
        if (Files::Exists(path))
            Log::Warning("The device identifier in {0} is not valid; a new one is made", path.string());
        identifier = NewIdentifier();
        // A first launch asks for it during start-up: the crash-safe write
        // (and its fsyncs) goes to the background writer, which logs a
        // failure; the identifier holds for this run either way, and the
        // frame loop's flush at a pause or quit makes it durable.
        Files::CreateDirectories(folder);
        BackgroundWriter::Shared().Write(path, identifier);
        // Remembered so that a later read of this folder waits for the queued write.
        state.identifierWrites.insert(folder);
    }
    state.identifierFolder = folder;
    state.identifier = identifier;
    return identifier;
}

std::string Device::Model() {
    std::ifstream file("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    if (file) std::getline(file, name);
    // A missing, empty or blank product name ends up as an empty string here and falls back to
    // "Desktop".
    name = Trimmed(name);
    return name.empty() ? "Desktop" : name;
}

std::string Device::OperatingSystem() {
    utsname names{};
    if (uname(&names) != 0) return "Linux";
    return std::string(names.sysname) + " " + names.release;
}

std::string LanguageNameOfLocale(const std::string& locale) {
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"},  {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
        {"bg", "Bulgarian"},  {"ca", "Catalan"},       {"zh", "Chinese"},       {"cs", "Czech"},
        {"da", "Danish"},     {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},
        {"fo", "Faroese"},    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},
        {"el", "Greek"},      {"he", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},       {"ja", "Japanese"},      {"ko", "Korean"},
        {"lv", "Latvian"},    {"lt", "Lithuanian"},    {"nb", "Norwegian"},     {"nn", "Norwegian"},
        {"no", "Norwegian"},  {"pl", "Polish"},        {"pt", "Portuguese"},    {"ro", "Romanian"},
        {"ru", "Russian"},    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"},  {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},
        {"tr", "Turkish"},    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},    {"hi", "Hindi"}};
    // Cuts off territory, encoding and modifier: "de_DE.UTF-8" and "de-DE" both give "de". Without
    // a separator the whole text is the code.
    const std::string code = locale.substr(0, locale.find_first_of("_.@-"));
    // Tested before lower-casing, so only the upper-case names count; "C.UTF-8" has been cut to
    // "C" by now and gives English.
    if (code.empty() || code == "C" || code == "POSIX") return "English";
    std::string lower = code;
    // The table's keys are lower case, so "DE" must become "de" to be found. Taking unsigned char
    // keeps bytes above 127 valid for tolower.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const auto hit = names.find(lower);
    return hit == names.end() ? "Unknown" : hit->second;
}

// A variable that is set but empty is skipped: with LC_ALL empty and LANG "fr_FR.UTF-8" the answer
// is French. With none of them set, the empty locale gives English.
std::string Device::SystemLanguage() {
    // The order the C library reads them in for messages.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return LanguageNameOfLocale(value);
    return LanguageNameOfLocale("");
}

std::string Device::ApplicationIdentifier() { return HALVORN_APP_IDENTIFIER; }

std::string Device::ApplicationVersion() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.version.value_or(HALVORN_APP_VERSION);
}

RuntimePlatform Device::Platform() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.platform.value_or(RuntimePlatform::LinuxPlayer);
}

std::optional<std::int64_t> Device::PackageVersionCode() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    return state.versionCode;
}

void Device::OverrideUniqueIdentifier(std::optional<std::string> identifier) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Raised before the value changes but under the same lock: a caller that sees the new revision
    // and then asks for the identifier waits for the mutex and gets the new answer. The other
    // setters follow the same order.
    state.overridesRevision.fetch_add(1, std::memory_order_release);
    state.identifierOverride = std::move(identifier);
}

void Device::OverridePlatform(std::optional<RuntimePlatform> platform) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.overridesRevision.fetch_add(1, std::memory_order_release);
    state.platform = platform;
}

void Device::OverridePackageVersionCode(std::optional<std::int64_t> code) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.overridesRevision.fetch_add(1, std::memory_order_release);
    state.versionCode = code;
}

void Device::OverrideApplicationVersion(std::optional<std::string> version) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.overridesRevision.fetch_add(1, std::memory_order_release);
    state.version = std::move(version);
}

// Also drops the cached identifier, so the next request goes back to the data folder. The record
// of queued writes stays, since that request must still flush before it reads.
void Device::ResetOverrides() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.overridesRevision.fetch_add(1, std::memory_order_release);
    state.platform.reset();
    state.versionCode.reset();
    state.version.reset();
    state.identifierOverride.reset();
    state.identifierFolder.clear();
    state.identifier.clear();
}

// With a path revision of 2 and an override revision of 3 this gives 5, and the next override
// change gives 6. Compare it for equality; the number itself has no meaning.
std::uint64_t Device::AnswersRevision() {
    // Each part only grows, so their sum changes whenever either does.
    return Files::PersistentDataPathRevision() + State().overridesRevision.load(std::memory_order_acquire);
}

}  // namespace engine
