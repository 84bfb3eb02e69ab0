/*
 * Checks the engine's file helpers against a real folder on disk: atomic writes, size-limited
 * reads, files kept aside and the two configurable root paths. SetUp makes a fresh folder for each
 * test and TearDown deletes it, so a test can compare the whole listing and notice a stray
 * temporary file. Failures and races are real ones, from a file-size limit, a read-only folder, a
 * killed writer or a forked second one. Tests that change limits, permissions or environment
 * variables put them back themselves.
 */
#include "engine/io/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "halvorn_test/LogCapture.h"

namespace {

namespace fs = std::filesystem;
using engine::Files;

class FilesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "halvorn-files-XXXXXX").string();
        // mkdtemp fills in the X's in place, so the string must be writable and _dir is set only
        // afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(_dir, ignored);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path _dir;
};

TEST_F(FilesTest, WriteThenReadKeepsEveryByteAndLeavesNoTempFile) {
    // The length is needed because of the NUL: without it the string would end after the first
    // byte, not hold all six.
    const std::string bytes("a\0b\nc\xff", 6);
    const auto path = _dir / "deep" / "er" / "data.bin";  // folders are made
    ASSERT_TRUE(Files::WriteAtomic(path, bytes));
    EXPECT_EQ(Files::ReadAll(path), bytes);
    ASSERT_TRUE(Files::WriteAtomic(path, "second"));
    EXPECT_EQ(Files::ReadAll(path), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, MissingFileReadsAsNothingQuietly) {
    EXPECT_EQ(Files::ReadAll(_dir / "nope.json"), std::nullopt);
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Records().empty());
}

TEST_F(FilesTest, ExistsDeleteAndCreateDirectories) {
    const auto file = _dir / "f.txt";
    EXPECT_FALSE(Files::Exists(file));
    ASSERT_TRUE(Files::WriteAtomic(file, "x"));
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_TRUE(Files::Delete(file));
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_TRUE(Files::Delete(file));  // already gone counts as gone

    EXPECT_TRUE(Files::CreateDirectories(_dir / "a" / "b"));
    EXPECT_TRUE(Files::CreateDirectories(_dir / "a" / "b"));
    ASSERT_TRUE(Files::WriteAtomic(file, "x"));
    halvorn_test::ExpectError("Could not create the folder");
    EXPECT_FALSE(Files::CreateDirectories(file));
}

// A failure part way (here the file-size limit, which holds for root too)
// leaves the old file whole and no temporary file behind.
// A save folder where the file is a link (to a synced folder, say): the link
// stays and the file it names takes the new bytes, whichever way it points.
TEST_F(FilesTest, WritingThroughASymbolicLinkReplacesTheFileItNamesAndKeepsTheLink) {
    fs::create_directories(_dir / "data");
    fs::create_directories(_dir / "real");
    struct Case {
        const char* link;
        fs::path target;  // as the link holds it
        fs::path file;    // the file that must change
    };
    // chained.dat leads through a second link, relative.dat, and dangling.dat names a file that
    // the write has to create.
    const Case cases[] = {
        {"relative.dat", "../real/relative.dat", _dir / "real" / "relative.dat"},
        {"absolute.dat", _dir / "real" / "absolute.dat", _dir / "real" / "absolute.dat"},
        {"chained.dat", "relative.dat", _dir / "real" / "relative.dat"},
        {"dangling.dat", "../real/not-yet.dat", _dir / "real" / "not-yet.dat"},
    };
    ASSERT_TRUE(Files::WriteAtomic(_dir / "real" / "relative.dat", "old"));
    ASSERT_TRUE(Files::WriteAtomic(_dir / "real" / "absolute.dat", "old"));
    // A relative target resolves from the link's own folder, so ../real leads from data to real;
    // it need not exist yet.
    for (const auto& c : cases) fs::create_symlink(c.target, _dir / "data" / c.link);
    for (const auto& c : cases) {
        const std::string text = std::string("through ") + c.link;
        ASSERT_TRUE(Files::WriteAtomic(_dir / "data" / c.link, text)) << c.link;
        EXPECT_TRUE(fs::is_symlink(_dir / "data" / c.link)) << c.link;
        // Read back within the loop because relative.dat and chained.dat end at the same file:
        // after the third case it holds "through chained.dat".
        EXPECT_EQ(Files::ReadAll(c.file), text) << c.link;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"data", "real"}));
    std::vector<std::string> real;
    for (const auto& entry : fs::directory_iterator(_dir / "real")) real.push_back(entry.path().filename().string());
    std::sort(real.begin(), real.end());
    EXPECT_EQ(real, (std::vector<std::string>{"absolute.dat", "not-yet.dat", "relative.dat"}));
}

TEST_F(FilesTest, AFileLargerThanTheLimitIsRefusedWithAnErrorNamingIt) {
    const fs::path file = _dir / "big.json";
    ASSERT_TRUE(Files::WriteAtomic(file, std::string(1001, 'x')));
    halvorn_test::ExpectError("Could not read " + file.string() + ": it holds 1001 bytes, more than the 1000");
    EXPECT_EQ(Files::ReadAll(file, 1000), std::nullopt);
    // The limit is inclusive: 1001 bytes pass a limit of 1001 and fail one of 1000.
    EXPECT_EQ(Files::ReadAll(file, 1001), std::string(1001, 'x'));
    EXPECT_GT(Files::kMaxReadBytes, std::uintmax_t{1} << 20);
}

// Files kept aside never replace one another, copied or moved.
TEST_F(FilesTest, KeepAsideGivesEveryKeptFileANameOfItsOwn) {
    const fs::path file = _dir / "gameState.dat";
    std::vector<fs::path> kept;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Files::WriteAtomic(file, "save " + std::to_string(i)));
        const auto mode = i == 0 ? Files::KeepMode::Copy : Files::KeepMode::Move;
        const auto path = Files::KeepAside(file, "unusable", mode);
        ASSERT_TRUE(path.has_value());
        EXPECT_EQ(Files::Exists(file), mode == Files::KeepMode::Copy);
        EXPECT_EQ(path->extension(), ".bak");
        EXPECT_EQ(path->filename().string().rfind("gameState.dat.unusable-", 0), 0u) << *path;
        kept.push_back(*path);
    }
    // Checked after all three rounds: had a later file taken an earlier name, kept[0] would read
    // "save 1" or "save 2".
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Files::ReadAll(kept[i]), "save " + std::to_string(i));
    std::string error;
    EXPECT_EQ(Files::KeepAside(_dir / "missing.dat", "unusable", Files::KeepMode::Move, &error), std::nullopt);
    EXPECT_FALSE(error.empty());
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFile) {
    const auto path = _dir / "save.json";
    ASSERT_TRUE(Files::WriteAtomic(path, "old contents"));

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which kills the process by default. Ignored, it lets the
    // write fail with an error instead, so this must precede setrlimit.
    auto* previousHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit drops, so it can be raised again without privileges. Four bytes are far
    // fewer than the 28 to be written.
    small.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    halvorn_test::ExpectError("Could not write");
    // The result is held until the limit is lifted, as test output sent to a file would be cut by
    // it too.
    const bool written = Files::WriteAtomic(path, "new contents that do not fit");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Files::ReadAll(path), "old contents");
    EXPECT_EQ(Names(), std::vector<std::string>{"save.json"});
}

TEST_F(FilesTest, FailedWriteIntoAReadOnlyFolderKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const auto path = _dir / "save.json";
    ASSERT_TRUE(Files::WriteAtomic(path, "old"));
    fs::permissions(_dir, fs::perms::owner_read | fs::perms::owner_exec);
    halvorn_test::ExpectError("Could not write");
    EXPECT_FALSE(Files::WriteAtomic(path, "new"));
    // Restored before TearDown, which could not delete the folder's contents otherwise.
    fs::permissions(_dir, fs::perms::owner_all);
    EXPECT_EQ(Files::ReadAll(path), "old");
}

TEST_F(FilesTest, WriteOverAFolderFailsAndLeavesNoTempFile) {
    fs::create_directories(_dir / "taken" / "inside");
    halvorn_test::ExpectError("Could not write");
    EXPECT_FALSE(Files::WriteAtomic(_dir / "taken", "x"));
    EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
}

// Each version is one line "<n>:" + n's letter repeated + ":<n>", so a torn or
// mixed file is told apart from a whole one.
std::string Version(int n) {
    const std::string tag = std::to_string(n);
    // The letter repeats every 26 versions, so 1 and 27 both use b and only the tags tell them
    // apart. The 200000-letter body gives a kill more room to land inside a write.
    return tag + ":" + std::string(200000, static_cast<char>('a' + n % 26)) + ":" + tag;
}

// Rebuilds the version named before the first colon and compares the whole text, so a short or
// mixed file fails. Without a colon, as in an empty file, the answer is false.
bool IsWholeVersion(const std::string& text) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    return text == Version(std::stoi(text.substr(0, colon)));
}

// A child process rewrites the file in a loop and is killed at some point of
// it; whatever is on disk afterwards is one whole version.
TEST_F(FilesTest, KilledWriterAlwaysLeavesAWholeFile) {
    const auto path = _dir / "state.json";
    ASSERT_TRUE(Files::WriteAtomic(path, Version(0)));
    for (int round = 1; round <= 5; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must never return into the test body: _exit skips the fixture's TearDown,
        // which would delete the folder the parent still uses. It has no normal end, only the kill
        // or exit code 2.
        if (child == 0) {
            ::close(ready[0]);
            for (int n = 1;; ++n) {
                if (!Files::WriteAtomic(path, Version(n))) ::_exit(2);
                // From version 3 on the parent may kill, while the loop keeps writing.
                if (n == 3) (void)!::write(ready[1], "r", 1);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        // Blocks until the child reports. The parent has closed its own write end, so a child that
        // dies early yields 0 bytes here rather than an endless wait.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // a few versions are written by now
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";

        const auto text = Files::ReadAll(path);
        ASSERT_TRUE(text.has_value());
        EXPECT_TRUE(IsWholeVersion(*text)) << "round " << round;
        // A temporary file may be left by the kill; it never replaces the target.
        for (const auto& entry : fs::directory_iterator(_dir))
            if (entry.path() != path) fs::remove(entry.path());
    }
}

TEST_F(FilesTest, PersistentDataPathSettingAndDefault) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // setenv may invalidate the pointer from getenv, so the value is copied; afterwards old only
    // tells an unset variable from an empty one.
    const std::string saved = old ? old : "";
    const auto before = Files::PersistentDataPath();
    ::setenv("XDG_DATA_HOME", _dir.c_str(), 1);
    // An empty path drops the explicit setting, which brings back the default under XDG_DATA_HOME.
    Files::SetPersistentDataPath({});
    EXPECT_EQ(Files::PersistentDataPath(), _dir / "halvorn-puzzle");
    Files::SetPersistentDataPath(_dir / "custom");
    EXPECT_EQ(Files::PersistentDataPath(), _dir / "custom");
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    Files::SetPersistentDataPath(before);
}

TEST_F(FilesTest, ContentPathFromTheEnvironment) {
    const char* old = std::getenv("HALVORN_CONTENT_DIR");
    const std::string saved = old ? old : "";
    ::setenv("HALVORN_CONTENT_DIR", _dir.c_str(), 1);
    const auto before = Files::ContentPath();
    // With no explicit setting the variable decides, and its folder is used without a suffix.
    Files::SetContentPath({});
    EXPECT_EQ(Files::ContentPath(), _dir);
    if (old) {
        ::setenv("HALVORN_CONTENT_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("HALVORN_CONTENT_DIR");
    }
    Files::SetContentPath(before);
}

}  // namespace

namespace {

TEST_F(FilesTest, WriteSweepsTemporariesThatACrashLeftBehind) {
    const fs::path target = _dir / "state.json";
    auto leave = [&](const char* name, std::chrono::minutes age) {
        const fs::path temp = _dir / name;
        ASSERT_TRUE(Files::WriteAtomic(temp, "half"));
        fs::last_write_time(temp, fs::file_time_type::clock::now() - age);
    };
    leave("state.json.tmp-dead", std::chrono::minutes(5));
    leave("state.json.tmp-live", std::chrono::minutes(0));  // could be a write in progress
    leave("other.json.tmp-dead", std::chrono::minutes(5));  // not this file's
    // Sweeping happens as part of writing the target: the five-minute-old leftover goes, the new
    // one and the one with another file's prefix stay.
    ASSERT_TRUE(Files::WriteAtomic(target, "whole"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"other.json.tmp-dead", "state.json", "state.json.tmp-live"}));
}

TEST_F(FilesTest, ForkedChildDrawsItsOwnTemporaryNames) {
    // A child inherits the parent's generator; both writing at once must not
    // collide on a temporary name.
    const fs::path target = _dir / "save.json";
    const pid_t child = ::fork();
    if (child == 0) {
        // Failed expectations in the child would not reach the parent's test result, so the
        // outcome travels as its exit code.
        bool ok = true;
        // The call stands left of && so that it runs in all 200 rounds, even after a failure.
        for (int i = 0; i < 200; ++i) ok = Files::WriteAtomic(target, "child") && ok;
        ::_exit(ok ? 0 : 1);
    }
    bool ok = true;
    for (int i = 0; i < 200; ++i) ok = Files::WriteAtomic(target, "parent") && ok;
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
