// What the game may ask of the device it runs on: a unique identifier, the
// model, the operating system, the system language, the application's own
// identifier and version, the platform kind and the phone package's version
// code. This desktop answers from the machine and from build settings; tests
// can put in the answers of another platform (a phone whose package carries a
// version code, another application version) and take them out again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The platform kinds the game tells apart; this desktop is LinuxPlayer.
enum class RuntimePlatform { LinuxPlayer, IPhonePlayer, Android, WindowsPlayer, WindowsEditor, OSXPlayer, OSXEditor };

class Device {
public:
    // Made once per data folder and kept there in "deviceIdentifier", so it
    // stays the same across runs. 32 lower-case hexadecimal digits.
    static std::string UniqueIdentifier();
    // The machine's product name, else "Desktop".
    static std::string Model();
    // Kernel name and release, such as "Linux 6.1.0-18-amd64".
    static std::string OperatingSystem();
    // The English name of the system language ("English", "German", ...),
    // from the locale; "Unknown" for a language the table does not hold.
    static std::string SystemLanguage();
    // Build settings.
    static std::string ApplicationIdentifier();
    static std::string ApplicationVersion();
    static RuntimePlatform Platform();
    // The phone package's version code; a desktop build has none.
    static std::optional<std::int64_t> PackageVersionCode();

    // The machine's host name, or "unknown" when it cannot be read.
    static std::string DeviceName();

    // Opens a link in the system browser: starts the opener program with
    // `url` as its only argument (an argument vector, never a shell) and does
    // not wait for it. Only web addresses (http or https) are opened; anything
    // else, or an opener that cannot start, is an error line and false.
    static bool OpenURL(const std::string& url);
    static bool IsWebAddress(std::string_view url);
    // The program OpenURL starts, looked up on PATH; "xdg-open" by default.
    // A setting, so tests can put a recorder in its place.
    static void SetLinkOpener(std::string program);
    static std::string LinkOpener();

    // Test overrides; ResetOverrides takes all of them out. An overridden
    // identifier is not written to the data folder.
    static void OverrideUniqueIdentifier(std::optional<std::string> identifier);
    static void OverridePlatform(std::optional<RuntimePlatform> platform);
    static void OverridePackageVersionCode(std::optional<std::int64_t> code);
    static void OverrideApplicationVersion(std::optional<std::string> version);
    static void ResetOverrides();

    // Changes whenever UniqueIdentifier or Platform may answer differently
    // (another data folder, an override set or taken out), so a caller that
    // asks for them often can keep its answers until then.
    static std::uint64_t AnswersRevision();
};

// The language name of a locale text such as "de_DE.UTF-8"; "C", "POSIX" and
// an empty text count as English. Exposed for tests.
std::string LanguageNameOfLocale(const std::string& locale);

}  // namespace engine
