/*
 * Starts the catalogue load as a coroutine and reports its end through an atomic flag.
 * StartupExecution launches the task and returns; the coroutine later logs a summary or an error
 * and then sets _completed. Cancellation is rethrown and leaves the flag unset.
 */
#include "frame/params/ParametersStartupStep.h"

#include <fmt/format.h>

#include <exception>

#include "data/catalogue/ObjectInfoManager.h"
#include "engine/log/Log.h"
#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterComponent<ParametersStartupStep, Halvorn::Util::ExecutionStep>("ParametersStartupStep");
}

void ParametersStartupStep::StartupExecution(Halvorn::Util::ExecutionStepQueue&, Halvorn::Util::ExecutionMetadata*) {
    // Kept in a member so that the task object outlives this call, which can return while the load
    // is still going on.
    _load = LoadCatalogue();
}

engine::Task<> ParametersStartupStep::LoadCatalogue() {
    ObjectInfoManager& catalogue = ObjectInfoManager::Instance();
    try {
        co_await catalogue.InitializeFromStoryBundle();
        // A return from the await is not taken as success: the summary is logged only when
        // infoLoaded is set.
        if (catalogue.infoLoaded) engine::Log::Info("{0}", DescribeCatalogue(catalogue));
    } catch (const engine::TaskCancelled&) {
        throw;  // the engine is shutting down; nobody waits for this step any more
    } catch (const std::exception& error) {
        // The error stops here so that control reaches the store below; rethrowing it would leave
        // the step incomplete.
        engine::Log::Error("ParametersStartupStep: the catalogue could not be loaded: {0}", error.what());
    }
    _completed.store(true);
}

std::string ParametersStartupStep::DescribeCatalogue(const ObjectInfoManager& catalogue) {
    // The summary lists the kinds in this order, and the total is the sum of these rows, so a new
    // kind of record must be added here to be counted.
    const std::pair<const char*, std::size_t> counts[] = {
        {"Behavior", catalogue.BehaviorInfos().size()},
        {"ApparelType", catalogue.ApparelTypeInfos().size()},
        {"BodyPart", catalogue.BodyPartInfos().size()},
        {"Clothing", catalogue.ClothingInfos().size()},
        {"ClothingColor", catalogue.ClothingColorInfos().size()},
        {"Eyebrows", catalogue.EyebrowsInfos().size()},
        {"EyebrowsColor", catalogue.EyebrowsColorInfos().size()},
        {"Face", catalogue.FaceInfos().size()},
        {"FaceEyes", catalogue.FaceEyesInfos().size()},
        {"FaceEyesColor", catalogue.FaceEyesColorInfos().size()},
        {"FaceMouth", catalogue.FaceMouthInfos().size()},
        {"FaceMouthColor", catalogue.FaceMouthColorInfos().size()},
        {"Hair", catalogue.HairInfos().size()},
        {"HairColor", catalogue.HairColorInfos().size()},
        {"Nose", catalogue.NoseInfos().size()},
        {"Body", catalogue.BodyInfos().size()},
        {"BodyColor", catalogue.BodyColorInfos().size()},
        {"Character", catalogue.CharacterInfos().size()},
        {"Outfit", catalogue.OutfitInfos().size()},
        {"Animation", catalogue.AnimationInfos().size()},
    };
    std::size_t total = 0;
    std::string each;
    for (const auto& [list, count] : counts) {
        total += count;
        // The separator goes before each entry but the first, which is told by the still empty
        // text: counts of 3 and 2 for the first two rows begin the text as "Behavior 3,
        // ApparelType 2" and bring the total to 5.
        each += fmt::format("{}{} {}", each.empty() ? "" : ", ", list, count);
    }
    return fmt::format("Catalogue loaded in {:.1f} ms: {} records ({})", catalogue.loadTime, total, each);
}
