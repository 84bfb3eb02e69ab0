// Story bundles as a broken export, a cut-off download or a hostile file may
// leave them: reading one either builds the catalogue or throws one error,
// and never crashes, hangs, runs out of memory or lets another kind of
// exception out. A catalogue that did build answers its lookups and builds
// its drawable collections.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "characters/resources/QVPaperDollResourceCollection.h"
#include "data/catalogue/ObjectInfoManager.h"
#include "data/characters/SavedCharacterInfo.h"
#include "engine/log/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every rejected bundle logs; printing those lines would slow the run to a crawl.
    engine::Log::SetStandardErrorEnabled(false);
    ObjectInfoManager& catalogue = ObjectInfoManager::Instance();
    catalogue.Reset();
    try {
        catalogue.LoadStoryBundleText(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::runtime_error&) {
        return 0;  // a bad bundle is reported as one error: the expected outcome
    }
    // Whatever loaded must be usable: resolve every character's look and
    // build its pieces. Lookup errors are the catalogue's content, not faults.
    for (const auto& [identifier, character] : catalogue.CharacterInfos()) {
        try {
            const SavedCharacterInfo look(*character, character->name);
            (void)look.OutfitResource();
            (void)look.BodyInfo()->CreateBodyResourceWithColorInfo(look.BodyColorInfo());
            (void)look.HairInfo()->CreateApparelResource(look.HairColorInfo());
        } catch (const std::runtime_error&) {
        } catch (const std::logic_error&) {
        }
    }
    for (const auto& [identifier, outfit] : catalogue.OutfitInfos()) {
        try {
            (void)outfit->ApparelResourcesFromClothingInfos();
        } catch (const std::runtime_error&) {
        } catch (const std::logic_error&) {
        }
    }
    catalogue.Reset();
    return 0;
}
