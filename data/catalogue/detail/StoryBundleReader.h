// Reads the story bundle's text into the catalogue: one JSON object whose
// "infomodels" object holds the twenty record lists, built in the shared
// order. Kept apart from the asynchronous load so that it can be driven
// directly (fuzzing, benchmarks) and instrumented on its own.
#pragma once

#include <string_view>

class ObjectInfoManager;

namespace catalogue_detail {

// Throws std::runtime_error (or engine::ContentError) naming the list, the
// record and the field; the dictionaries built before the failure stay.
void ReadStoryBundle(std::string_view text, ObjectInfoManager& catalogue);

}  // namespace catalogue_detail
