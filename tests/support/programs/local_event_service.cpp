// The local event service as a program, for end-to-end scripts: it prints the
// port it listens on (127.0.0.1) as the first line of standard output, then
// writes one JSON line per request it receives, to standard output or to the
// file given with --out, and runs until it is sent SIGTERM or SIGINT.
//   local_event_service [--out FILE] [--status CODE]
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "halvorn_test/LocalEventService.h"

namespace {
nlohmann::ordered_json PairsToJson(const halvorn_test::LocalEventService::Pairs& pairs) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& [name, value] : pairs) list.push_back({name, value});
    return list;
}
}  // namespace

int main(int argc, char** argv) {
    std::string outPath;
    int status = 200;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--out" && i + 1 < argc) {
            outPath = argv[++i];
        } else if (argument == "--status" && i + 1 < argc) {
            status = std::atoi(argv[++i]);
        } else {
            std::cerr << "usage: local_event_service [--out FILE] [--status CODE]\n";
            return 2;
        }
    }

    // Every thread the service starts inherits the blocked signals, so only
    // sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::ofstream file;
    if (!outPath.empty()) file.open(outPath, std::ios::app);
    std::ostream& out = outPath.empty() ? std::cout : file;
    std::mutex outMutex;

    halvorn_test::LocalEventService service;
    service.SetDefaultAnswer({status, 0, false});
    service.OnRequest([&](const halvorn_test::LocalEventService::Request& request) {
        nlohmann::ordered_json line = {{"method", request.method},
                                       {"path", request.path},
                                       {"headers", PairsToJson(request.headers)},
                                       {"form", PairsToJson(request.form)},
                                       {"answered", request.answered}};
        std::lock_guard lock(outMutex);
        out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n' << std::flush;
    });
    std::cout << service.Port() << '\n' << std::flush;

    int received = 0;
    sigwait(&stopSignals, &received);
    return 0;
}
