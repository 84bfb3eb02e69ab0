// Opening links and the device's name: the part of Device that starts other
// programs. Links go to the opener as one argument of an argument vector, so
// no shell ever reads them.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/device/Device.h"
#include "engine/log/Log.h"

extern char** environ;

namespace engine {

namespace {

std::mutex& OpenerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& Opener() {
    static std::string program = "xdg-open";
    return program;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

std::string Device::DeviceName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "unknown";
    return name;
}

bool Device::IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (StartsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // A host must follow, and no control character or blank may hide a second
    // argument or a header in what the opener passes on.
    if (rest.empty() || rest.front() == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f || u == ' ';
    });
}

void Device::SetLinkOpener(std::string program) {
    std::lock_guard lock(OpenerMutex());
    Opener() = program.empty() ? "xdg-open" : std::move(program);
}

std::string Device::LinkOpener() {
    std::lock_guard lock(OpenerMutex());
    return Opener();
}

bool Device::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("Refused to open '{0}': only http and https addresses are opened", url);
        return false;
    }
    std::string program = LinkOpener();
    std::vector<char*> argv{program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int status = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (status != 0) {
        Log::Error("Cannot start {0} to open {1}: {2}", program, url, std::strerror(status));
        return false;
    }
    // The browser may outlive the game; a detached waiter reaps the opener so
    // it never lingers as a zombie.
    std::thread([pid] {
        int ignored = 0;
        while (waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
