// The game's executable: reads the command line, picks the window or headless
// mode, loads the boot scene and runs frames until it quits or a limit is hit.
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "engine/crash/CrashClient.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"
#include "engine/loop/Application.h"

int main(int argc, char** argv) {
    std::string error;
    const std::optional<app::Options> options = app::ParseCommandLine(argc, argv, error);
    if (!options) {
        engine::Log::Error("{0}", error);
        engine::Log::Info("{0}", app::Usage());
        return 2;
    }
    if (options->showHelp) {
        engine::Log::Info("{0}", app::Usage());
        return 0;
    }
    const int status = app::Run(*options);
    // The report worker must be done before the process's statics go: a
    // report still being written at exit would use them after destruction,
    // and the reports of the run's last lines (a failed headless run's reason
    // among them) would be lost.
    engine::crash::Client::Stop();
    return status;
}
