/*
 * Checks what the engine reports about the device: a stored identifier, machine facts, build
 * settings that can be overridden, and language names made from locale names. Device is used
 * through static functions, so its overrides and cached values outlast a test, and the fixture
 * clears them on both sides. Identifier tests work in a temporary data folder and flush the
 * background writer before they look at the file.
 */
#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "engine/io/BackgroundWriter.h"
#include "halvorn_test/LogCapture.h"
#include "halvorn_test/TempDataFolder.h"

namespace {

using engine::Device;

// Gives each test its own data folder and a Device without overrides. The folder member is
// destroyed after TearDown has run, so the data path is reset while the folder object still
// exists.
class DeviceTest : public testing::Test {
protected:
    void SetUp() override { Device::ResetOverrides(); }
    void TearDown() override {
        Device::ResetOverrides();
        engine::Files::SetPersistentDataPath({});
    }
    // The identifier file once the background writer has written it.
    std::string StoredIdentifier() const {
        // The identifier is written in the background, so reading without this flush could find no
        // file yet. A file that cannot be opened gives an empty string, which then fails the
        // comparison.
        engine::BackgroundWriter::Shared().Flush();
        std::ifstream in(folder.Path() / "deviceIdentifier");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    halvorn_test::TempDataFolder folder{"halvorn-device"};
};

TEST_F(DeviceTest, UniqueIdentifierIsMadeOnceAndKeptInTheDataFolder) {
    const std::string first = Device::UniqueIdentifier();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
    // Asked afresh while its write may still be on its way: the same one.
    Device::ResetOverrides();
    // The cache was just dropped and the file may not be there yet, so the pending value has to be
    // used. Making a new one here would give one installation two identifiers.
    EXPECT_EQ(Device::UniqueIdentifier(), first);
    EXPECT_EQ(StoredIdentifier(), first);
    EXPECT_EQ(Device::UniqueIdentifier(), first);

    // A later run on the same folder (nothing cached) reads the same one.
    Device::ResetOverrides();
    EXPECT_EQ(Device::UniqueIdentifier(), first);

    // Another folder is another installation.
    halvorn_test::TempDataFolder other{"halvorn-device-other"};
    // The cached value must not be carried over to the new folder, even though no ResetOverrides
    // stands between.
    EXPECT_NE(Device::UniqueIdentifier(), first);
}

TEST_F(DeviceTest, ABrokenIdentifierFileIsReplacedWithAWarning) {
    // The stream is a temporary, closed at the end of this statement, so the bad content is on
    // disk before the identifier is asked for.
    std::ofstream(folder.Path() / "deviceIdentifier") << "not an identifier";
    const std::string identifier = Device::UniqueIdentifier();
    EXPECT_TRUE(std::regex_match(identifier, std::regex("[0-9a-f]{32}")));
    // The replacement must reach the file too; otherwise the next run would meet the bad content
    // again and get another identifier.
    EXPECT_EQ(StoredIdentifier(), identifier);
    EXPECT_TRUE(halvorn_test::LogCapture::Current().Contains(engine::LogLevel::Warning, "is not valid"));
}

TEST_F(DeviceTest, MachineFactsAndBuildSettings) {
    EXPECT_FALSE(Device::Model().empty());
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // "Linux ".
    EXPECT_EQ(Device::OperatingSystem().rfind("Linux ", 0), 0u) << Device::OperatingSystem();
    EXPECT_EQ(Device::ApplicationVersion(), "1.0.0");
    EXPECT_FALSE(Device::ApplicationIdentifier().empty());
    EXPECT_EQ(Device::Platform(), engine::RuntimePlatform::LinuxPlayer);
    // A build for Linux has no package version code, which shows as an empty optional and not as
    // 0.
    EXPECT_FALSE(Device::PackageVersionCode().has_value());

    Device::OverridePlatform(engine::RuntimePlatform::Android);
    Device::OverridePackageVersionCode(1200);
    Device::OverrideApplicationVersion("2.15");
    EXPECT_EQ(Device::Platform(), engine::RuntimePlatform::Android);
    EXPECT_EQ(Device::PackageVersionCode(), 1200);
    EXPECT_EQ(Device::ApplicationVersion(), "2.15");
}

// Needs no fixture, since the result is checked for the locale name passed in and not for the
// machine. The part in front of "_" or "." decides, so "pt_BR" gives Portuguese. "C", "POSIX" and
// an empty name count as English, and an unlisted code such as "xx" gives "Unknown".
TEST(DeviceLanguage, LocaleNamesBecomeEnglishLanguageNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"}, {"C", "English"},        {"C.UTF-8", "English"},
        {"POSIX", "English"},       {"", "English"},         {"de_DE.UTF-8", "German"},
        {"fr", "French"},           {"pt_BR", "Portuguese"}, {"nb_NO.UTF-8", "Norwegian"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(engine::LanguageNameOfLocale(locale), name) << locale;
}

}  // namespace
