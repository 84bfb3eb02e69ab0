#include "halvorn_test/Fixtures.h"

#include "engine/loop/Application.h"

namespace halvorn_test {

namespace {
std::vector<std::function<void()>>& BeforeHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

void AddBeforeEachTest(std::function<void()> hook) { BeforeHooks().push_back(std::move(hook)); }

void RunBeforeEachTest() {
    engine::Application::Get().Reset();
    for (auto& hook : BeforeHooks()) hook();
}

void RunAfterEachTest() {
    // Objects left by a test are destroyed now, so their OnDestroy errors (if
    // any) count against the test that made them.
    engine::Application::Get().Reset();
}

void RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Application::Get().RunFrame();
}

}  // namespace halvorn_test
