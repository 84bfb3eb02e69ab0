// Loading a story bundle of 5,000 records (parse and build every dictionary)
// beside a plain parse of the same JSON text, both in records per
// millisecond. The ratio shows what building the records through their field
// tables costs on top of the parse; the aim is no more than the parse itself.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/RatioReporter.h"
#include "data/catalogue/ObjectInfoManager.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"

namespace {

// Sets both the size of the bundle and the record count in the two rates, so changing it keeps the
// figures right.
constexpr int Records = 5000;

// Mostly clothing and colours, as a real catalogue is, with the lists the
// looks need; every record has all the fields of its kind.
const std::string& BundleText() {
    // Built once, on the first call, and outside either timed loop; both benchmarks then read the
    // very same string.
    static const std::string text = [] {
        using engine::Json;
        // All twenty lists exist from the start, even though the loop below fills only six of
        // them; the other fourteen go into the text as empty arrays.
        Json lists = Json::object();
        for (const char* name :
             {"Animation", "ApparelType",    "Behavior", "Body",          "BodyColor", "BodyPart", "Character",
              "Clothing",  "ClothingColor",  "Eyebrows", "EyebrowsColor", "Face",      "FaceEyes", "FaceEyesColor",
              "FaceMouth", "FaceMouthColor", "Hair",     "HairColor",     "Nose",      "Outfit"})
            lists[name] = Json::array();
        // Serves both clothing and hair. The caller's prefix keeps identifiers apart: record 10
        // becomes cl10 and record 16 becomes ha16.
        auto apparel = [](const std::string& id) {
            return Json{{"identifier", id},
                        {"imageFormat", "imageFormat2"},
                        {"apparelType", "at_top"},
                        {"apparelName", "Piece " + id},
                        {"assetName", "asset_" + id},
                        {"assetNameWebp", ""},
                        {"trimmedAssetName", "asset_" + id + "_trim"},
                        {"trimmedAssetNameWebp", ""},
                        {"supportedColors", "k1|k2|k3"}};
        };
        // Serves clothing colours and hair colours alike, again told apart by the caller's prefix.
        auto colour = [](const std::string& id) {
            return Json{{"identifier", id},
                        {"displayName", "Colour " + id},
                        {"colorValue", "#C8323C"},
                        {"isComplexColor", true},
                        {"baseColorValue", "#C8323C"},
                        {"highlightColorValue", "#F06E6E"},
                        {"highlightColorMax", 255},
                        {"highlightColorMin", 180},
                        {"highlightColorGamma", 1.2},
                        {"shadowColorValue", "#641E28"},
                        {"shadowColorMax", 90},
                        {"shadowColorMin", 0},
                        {"shadowColorGamma", 0.8}};
        };
        for (int i = 0; i < Records; ++i) {
            const std::string id = std::to_string(i);
            // The last digit of the index picks the kind, which fixes the mix: of 5,000 records,
            // 2,000 are clothing, 1,000 clothing colours, and 500 each are hair, hair colours,
            // outfits and characters.
            switch (i % 10) {
                case 0:
                case 1:
                case 2:
                case 3:
                    lists["Clothing"].push_back(apparel("cl" + id));
                    break;
                case 4:
                case 5:
                    lists["ClothingColor"].push_back(colour("cc" + id));
                    break;
                case 6:
                    lists["Hair"].push_back(apparel("ha" + id));
                    break;
                case 7:
                    lists["HairColor"].push_back(colour("hc" + id));
                    break;
                case 8:
                    // The identifiers point at records made by this same loop: indices 0, 1 and 2
                    // give cl0 to cl2, and 4 and 5 give cc4 and cc5. Using cc4 twice gives the
                    // three pieces three colour entries.
                    lists["Outfit"].push_back({{"identifier", "of" + id},
                                               {"displayName", "Outfit " + id},
                                               {"clothingIdentifiers", "cl0|cl1|cl2"},
                                               {"clothingColorIdentifiers", "cc4|cc5|cc4"}});
                    break;
                // Reached only for a last digit of 9, as the cases above cover 0 to 8.
                default:
                    // The outfit, hair and hair colour are the first of their kinds, made at
                    // indices 8, 6 and 7. Changing the cases above would break these references.
                    lists["Character"].push_back({{"identifier", "ch" + id},
                                                  {"displayName", "Name " + id},
                                                  {"outfit", "of8"},
                                                  {"bodyType", "b1"},
                                                  {"hairType", "ha6"},
                                                  {"faceType", "f1"},
                                                  {"eyebrowsType", "e1"},
                                                  {"faceEyesType", "y1"},
                                                  {"faceMouthType", "m1"},
                                                  {"noseType", "n1"},
                                                  {"name", "char" + id},
                                                  {"bodyColor", "s1"},
                                                  {"hairColor", "hc7"},
                                                  {"faceEyesColor", "y1"},
                                                  {"faceMouthColor", "m1"},
                                                  {"eyebrowsColor", "e1"},
                                                  {"noseColor", "s1"},
                                                  {"faceColor", "s1"}});
            }
        }
        return engine::DumpCompact(Json{{"infomodels", lists}});
    }();
    return text;
}

// The catalogue is a shared instance, so it is reset before every load; otherwise later iterations
// would load on top of the records already there. That reset sits inside the timed loop, so
// clearing the previous load is part of the figure.
void BM_LoadStoryBundle(benchmark::State& state) {
    const std::string& text = BundleText();
    ObjectInfoManager& catalogue = ObjectInfoManager::Instance();
    for (auto _ : state) {
        catalogue.Reset();
        catalogue.LoadStoryBundleText(text);
        benchmark::DoNotOptimize(catalogue.ClothingInfos().size());
    }
    // Leaves the shared catalogue without this benchmark's records once timing is over.
    catalogue.Reset();
    // The rate is per second, and dividing by 1,000 turns it into records per millisecond. For
    // example, 200 loads in one second give 5,000 x 200 / 1,000 = 1,000 records per millisecond,
    // or 5 ms a load.
    state.counters["records_per_ms"] = benchmark::Counter(
        static_cast<double>(Records) * static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadStoryBundle)->Unit(benchmark::kMillisecond);

void BM_PlainParseOfTheSameText(benchmark::State& state) {
    const std::string& text = BundleText();
    for (auto _ : state) {
        // The parsed value lives for one iteration, so freeing it is timed along with the parse.
        auto parsed = engine::ParseJson(text);
        benchmark::DoNotOptimize(parsed);
    }
    // Uses the same formula as the load benchmark, so the two counters can be compared directly.
    state.counters["records_per_ms"] = benchmark::Counter(
        static_cast<double>(Records) * static_cast<double>(state.iterations()) / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainParseOfTheSameText)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStandardErrorEnabled(false);
    benchmark::Initialize(&argc, argv);
    // The pair is matched by benchmark name, so renaming either function means changing its string
    // here too.
    halvorn_bench::RatioReporter reporter(
        {{"BM_LoadStoryBundle", "BM_PlainParseOfTheSameText", "story-bundle load / plain parse of the same text"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
