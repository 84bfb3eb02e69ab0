// The parameter manager: the assets labelled "params" load once at creation,
// and the currencies of "Currency Params" (the object and its active
// children) are kept by the name of their objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "frame/params/Currency.h"
#include "frame/params/ParamManager.h"
#include "halvorn_test/Fixtures.h"
#include "halvorn_test/LogCapture.h"

namespace {

// Chooses a content folder and creates the manager in it. UseContent has to come before
// MakeManager, because the manager starts loading as soon as it is created.
class ParamManagerTest : public testing::Test {
protected:
    void UseContent(const std::string& folder) {
        engine::Files::SetContentPath(std::string(HALVORN_SOURCE_DIR "/tests/frame/data/") + folder + "/content");
        // Drops the assets of the previous folder, so that the new path takes effect.
        engine::Assets::Reset();
    }
    ParamManager* MakeManager() { return engine::SceneObject::Create("ParamManager")->AddComponent<ParamManager>(); }
    // Lists the ids in the order the manager holds them, which the tests compare as well.
    static std::vector<std::string> Keys(const ParamManager& manager) {
        std::vector<std::string> keys;
        for (const auto& [id, currency] : manager._currencyParams) keys.push_back(id);
        return keys;
    }
};

TEST_F(ParamManagerTest, KeepsTheActiveCurrenciesOfCurrencyParamsOnly) {
    UseContent("params");
    ParamManager* manager = MakeManager();
    EXPECT_EQ(ParamManager::instance.Get(), manager);
    EXPECT_TRUE(manager->_currencyParams.empty()) << "the dictionary fills when the load completes";

    // The load completes on the next frame; until then the manager exists with no currencies.
    halvorn_test::RunFrames(1);

    // Inactive children (and children of inactive ones) are left out; the
    // "Booster Params" asset and the unlabelled copy are ignored.
    EXPECT_EQ(Keys(*manager), (std::vector<std::string>{"cash", "star", "lives"}));
    const Currency* cash = manager->_currencyParams.at(Currency::cashID);
    EXPECT_EQ(cash->displayName, "Coins");
    EXPECT_EQ(cash->ID(), "cash");
    EXPECT_EQ(cash->ToString(), "cash");
}

// The filling stops at the second "cash". What was added before stays, including the first "cash"
// with its own display name, and anything after the duplicate is missing.
TEST_F(ParamManagerTest, ADuplicateIdEndsTheFillingWithAnError) {
    UseContent("duplicate");
    halvorn_test::ExpectError("An item with the same key has already been added. Key: cash");
    ParamManager* manager = MakeManager();
    halvorn_test::RunFrames(1);
    EXPECT_EQ(Keys(*manager), (std::vector<std::string>{"cash", "star"}));
    EXPECT_EQ(manager->_currencyParams.at("cash")->displayName, "Coins");
}

TEST_F(ParamManagerTest, AManagerGoneBeforeTheLoadIsLeftAlone) {
    UseContent("params");
    ParamManager* manager = MakeManager();
    // Destroys the manager after its load has begun but before it completes.
    engine::Destroy(&manager->GetObject());
    EXPECT_FALSE(ParamManager::instance);
    // Gives the load time to finish without its manager. There is nothing to compare: the test
    // passes if the late result does not touch the destroyed object.
    halvorn_test::RunFrames(2);
}

// Runs against the real game content and not test data, so a currency id without its entry in the
// parameters fails here.
TEST_F(ParamManagerTest, TheGameContentDescribesEveryInventoryCurrency) {
    engine::Files::SetContentPath(HALVORN_SOURCE_DIR "/content");
    engine::Assets::Reset();
    ParamManager* manager = MakeManager();
    halvorn_test::RunFrames(1);
    for (const std::string& id :
         {Currency::cashID, Currency::starsID, Currency::livesID, Currency::gemsID, Currency::keysID})
        EXPECT_TRUE(manager->_currencyParams.contains(id)) << id;
}

}  // namespace
