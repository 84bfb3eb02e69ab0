// The event client's reliability goals, held over many runs of a child
// process on one data folder: no request or event lost across a thousand
// network faults, kills, clean quits and pauses; nothing sent before the
// terms are accepted; a request received twice only after a fault that hid
// its success from the client. Prints its counts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/json/Json.h"
#include "halvorn_test/LocalEventService.h"
#include "halvorn_test/TempDataFolder.h"

namespace {

using halvorn_test::LocalEventService;
namespace fs = std::filesystem;

constexpr int kFaultsWanted = 1000;
constexpr int kAcceptedFromRun = 3;
constexpr const char* kNetworkFailure = "QV Tidewheel request failure (0) due to network";

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int CountOf(const std::string& text, const std::string& fragment) {
    int count = 0;
    for (auto at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++count;
    return count;
}

// The record ids one request carries: a session's number, or the ids of the
// events of a batch.
std::vector<long> IdsOf(const std::string& name, const std::string& text, int* malformed = nullptr) {
    std::vector<long> ids;
    if (name != "session_data" && name != "events") return ids;
    const auto json = engine::ParseJson(text);
    if (!json) {
        if (malformed && ++*malformed == 1) std::cout << "malformed " << name << ": " << text << "\n";
        return ids;
    }
    if (name == "session_data") ids.push_back(json->at("session_id").get<long>());
    if (name == "events")
        for (const auto& event : *json) ids.push_back(event.at("event_data").at("id").get<long>());
    return ids;
}

struct Child {
    pid_t pid = -1;
    fs::path out;
    fs::path err;
    int status = 0;  // how the child ended, once it has been reaped
    bool reaped = false;

    static Child Start(const std::vector<std::string>& arguments, const fs::path& folder) {
        Child child{-1, folder / "child.out", folder / "child.err"};
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(HALVORN_SOAK_CLIENT));
        for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // The last run's output must not be read as this run's before the
        // child has truncated it.
        fs::remove(child.out);
        fs::remove(child.err);
        child.pid = fork();
        if (child.pid == 0) {
            // A child left running by a parent that died would run for good.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            const int out = open(child.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int err = open(child.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(err, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }
    bool Running() {
        if (!reaped && waitpid(pid, &status, WNOHANG) == pid) reaped = true;
        return !reaped;
    }
    // How an ended child ended, for the messages of a run that went wrong.
    std::string Ending() const {
        if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
        if (WIFEXITED(status)) return "exited with " + std::to_string(WEXITSTATUS(status));
        return "still running";
    }
    // Waits for the child to end on its own within `seconds`; kills it otherwise.
    int Wait(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Running()) {
            if (std::chrono::steady_clock::now() > deadline) {
                Kill();
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A reaped child's number may already belong to another process.
    void Kill() {
        if (reaped) return;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        reaped = true;
    }
};

TEST(AnalyticsSoak, NothingIsLostNothingGoesBeforeTheTermsAndDuplicatesOnlyFollowHiddenSuccess) {
    halvorn_test::TempDataFolder folder{"halvorn-soak"};
    const fs::path data = folder.Path() / "game";
    fs::create_directories(data);
    LocalEventService service;

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    const auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    struct Reception {
        long id;
        int run;
        bool unseen;
    };
    std::mutex receptionMutex;
    std::vector<Reception> receptions;
    int malformed = 0;
    service.OnRequest([&](const LocalEventService::Request& request) {
        std::lock_guard lock(receptionMutex);
        // "game" is "soak<run>_test": the run that sent the request.
        const std::string* game = request.Field("game");
        const int sender = game && game->size() > 4 ? std::atoi(game->c_str() + 4) : -1;
        for (const auto& [name, value] : request.form)
            for (long id : IdsOf(name, value, &malformed)) receptions.push_back({id, sender, request.MayBeUnseen()});
    });

    std::set<long> mustReceive;
    // Runs that may have ended between a request's success and the file
    // learning of it: kills (a paused process is killed too) and quits with a
    // request on its way.
    std::set<int> hidingRuns;
    // Per run, how often the client saw each record's request succeed. An
    // answer the service gave in time can still come after the client's short
    // time-out on a loaded machine: the client did not see that success.
    std::map<int, std::map<long, int>> ackedByRun;
    const auto noteAcks = [&](int ofRun, const std::string& out) {
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.starts_with("acked ")) continue;
            const auto space = line.find(' ', 6);
            if (space == std::string::npos) continue;
            std::lock_guard lock(receptionMutex);  // `malformed` is shared with the service's thread
            for (long id : IdsOf(line.substr(6, space - 6), line.substr(space + 1), &malformed))
                ++ackedByRun[ofRun][id];
        }
    };
    std::map<std::string, int> ends;
    std::map<int, std::string> runEnds;
    int faultsHit = 0, httpFailures = 0, unreadableFiles = 0, receivedBeforeAcceptance = 0, badExits = 0;
    long nextId = 0;
    int run = 0;
    for (; faultsHit < kFaultsWanted && run < 3000; ++run) {
        const bool accepted = run >= kAcceptedFromRun;
        if (run == kAcceptedFromRun) {
            std::lock_guard lock(receptionMutex);
            receivedBeforeAcceptance = static_cast<int>(receptions.size());
        }
        std::thread refuseWindow;
        if (accepted) {
            for (int i = between(6, 20); i > 0; --i) {
                switch (between(0, 2)) {
                    case 0:
                        service.QueueFault(LocalEventService::Fault::Reset);
                        break;
                    case 1:
                        service.QueueFault(LocalEventService::Fault::AnswerLost);
                        break;
                    default:
                        service.QueueAnswer({200, 0.08, false});
                        break;  // past the client's time-out
                }
            }
            if (chance(25)) {
                service.SetRefusing(true);
                refuseWindow = std::thread([&service, ms = between(20, 80)] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                    service.SetRefusing(false);
                });
            }
        }

        const int pick = between(0, 99);
        const std::string end = pick < 50 ? "kill" : pick < 80 ? "quit" : "pause";
        ++ends[end];
        runEnds[run] = end;
        const long count = between(1, 8);
        Child child =
            Child::Start({"--run", std::to_string(run), "--data", data.string(), "--url", service.Url(), "--accepted",
                          accepted ? "1" : "0", "--first", std::to_string(nextId), "--count", std::to_string(count),
                          "--frames", std::to_string(between(50, 400)), "--end", end == "kill" ? "run" : end},
                         folder.Path());
        nextId += count;
        if (end == "kill") {
            std::this_thread::sleep_for(std::chrono::milliseconds(between(0, 1000)));
            child.Kill();
        } else if (end == "quit") {
            if (const int code = child.Wait(60); code != 0 && ++badExits == 1)
                std::cout << "run " << run << " quit with " << code << " (" << child.Ending() << "):\n"
                          << ReadText(child.err) << "\n";
        } else {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (ReadText(child.out).find("paused") == std::string::npos && child.Running() &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (ReadText(child.out).find("paused") == std::string::npos && ++badExits == 1)
                std::cout << "run " << run << " never paused (" << child.Ending() << "):\n"
                          << ReadText(child.err) << "\n";
            child.Kill();
        }
        if (refuseWindow.joinable()) refuseWindow.join();

        const std::string out = ReadText(child.out);
        const std::string err = ReadText(child.err);
        if (end != "quit" || out.find("quit in flight") != std::string::npos) hidingRuns.insert(run);
        noteAcks(run, out);
        faultsHit += CountOf(err, kNetworkFailure);
        httpFailures += CountOf(err, "due to HTTP");
        if (end != "kill") {
            std::istringstream lines(out);
            std::string word;
            long id = 0;
            while (lines >> word)
                if (word == "recorded" && lines >> id) mustReceive.insert(id);
        }
        // After any end, the file must read back; what it holds must arrive.
        const fs::path queueFile = data / "analytics" / "requests.json";
        if (fs::exists(queueFile)) {
            const auto json = engine::ParseJson(ReadText(queueFile));
            if (!json || !json->contains("unacknowledgedRequestParameters")) {
                ++unreadableFiles;
                continue;
            }
            std::lock_guard lock(receptionMutex);  // `malformed` is shared with the service's thread
            for (const auto& request : (*json)["unacknowledgedRequestParameters"])
                for (const auto& item : request.items())
                    for (long id : IdsOf(item.key(), item.value().get<std::string>(), &malformed))
                        mustReceive.insert(id);
        }
    }

    // A last clean run empties the queue.
    service.ClearScript();
    Child last =
        Child::Start({"--run", std::to_string(run), "--data", data.string(), "--url", service.Url(), "--accepted", "1",
                      "--first", std::to_string(nextId), "--count", "1", "--frames", "0", "--end", "drain"},
                     folder.Path());
    EXPECT_EQ(last.Wait(120), 0) << ReadText(last.err);
    noteAcks(run, ReadText(last.out));

    std::map<long, std::vector<Reception>> byId;
    {
        std::lock_guard lock(receptionMutex);
        for (const auto& reception : receptions) byId[reception.id].push_back(reception);
    }
    int lost = 0, duplicates = 0, unexplainedDuplicates = 0, unseenByTheClient = 0;
    for (long id : mustReceive)
        if (!byId.count(id)) ++lost;
    for (const auto& [id, list] : byId) {
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            ++duplicates;
            const int sender = list[i].run;
            if (list[i].unseen || hidingRuns.count(sender)) continue;
            // The client saw none of its run's tries of this record succeed,
            // or this one was followed by another try of the same run, which
            // it makes only after a failure.
            const auto acked = ackedByRun[sender].find(id);
            if (acked == ackedByRun[sender].end() || list[i + 1].run == sender) {
                ++unseenByTheClient;
                continue;
            }
            if (++unexplainedDuplicates == 1)
                std::cout << "record " << id << " received again after run " << sender << " (ended by "
                          << runEnds[sender] << ") saw it received\n";
        }
    }
    // A success seen twice in one run means a request sent again after its success.
    for (const auto& [ofRun, acks] : ackedByRun)
        for (const auto& [id, count] : acks)
            if (count > 1 && ++unexplainedDuplicates == 1)
                std::cout << "record " << id << " was seen answered " << count << " times in run " << ofRun << "\n";

    std::cout << "analytics soak (seed " << seed << "): " << run << " runs (" << ends["kill"] << " killed, "
              << ends["quit"] << " quit, " << ends["pause"] << " paused), " << faultsHit << " network faults, "
              << nextId << " records, " << mustReceive.size() << " owed, " << byId.size() << " received, " << lost
              << " lost, " << duplicates << " duplicates (" << unseenByTheClient
              << " after a success the client did not see, " << unexplainedDuplicates << " unexplained), "
              << receivedBeforeAcceptance << " before the terms, " << unreadableFiles << " unreadable files, "
              << malformed << " malformed records\n";
    EXPECT_GE(faultsHit, kFaultsWanted);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(receivedBeforeAcceptance, 0);
    EXPECT_EQ(unexplainedDuplicates, 0);
    EXPECT_EQ(unreadableFiles, 0);
    EXPECT_EQ(malformed, 0);
    EXPECT_EQ(httpFailures, 0);
    EXPECT_EQ(badExits, 0);
}

}  // namespace
