// The one main() of every test executable: each test starts from a clean
// engine and a fresh log capture, and an error line it did not expect fails it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/log/Log.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

class LogCheckListener : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        halvorn_test::LogCapture::Current().Begin();
        halvorn_test::RunBeforeEachTest();
    }
    // gtest still attributes failures to the test during OnTestEnd; this
    // listener runs before the result printer, so the verdict printed is right.
    void OnTestEnd(const testing::TestInfo&) override {
        halvorn_test::RunAfterEachTest();
        for (const auto& problem : halvorn_test::LogCapture::Current().End()) ADD_FAILURE() << problem;
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    engine::Log::SetStandardErrorEnabled(std::getenv("HALVORN_TEST_LOG") != nullptr);
    auto& listeners = testing::UnitTest::GetInstance()->listeners();
    auto* printer = listeners.Release(listeners.default_result_printer());
    listeners.Append(new LogCheckListener);
    if (printer) listeners.Append(printer);
    return RUN_ALL_TESTS();
}
