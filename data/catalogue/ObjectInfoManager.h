// The one read-only catalogue of character data: a dictionary of records per
// kind, keyed by identifier and enumerated in the order they were added.
// It is made empty on first use and filled once by a loader; everything else
// only reads it.
#pragma once

#include <memory>
#include <string>

#include "data/catalogue/OutfitInfo.h"
#include "engine/core/OrderedMap.h"

class ObjectInfoManager {
public:
    // Shared: the by-identifier and by-name dictionaries hold the same
    // records, and drawable resources keep records as their atlas descriptors.
    template <class T>
    using Dictionary = engine::OrderedMap<std::string, std::shared_ptr<T>>;

    static ObjectInfoManager& Instance();

    const Dictionary<OutfitInfo>& OutfitInfos() const { return _outfitInfos; }
    // For the loaders.
    void SetOutfitInfos(Dictionary<OutfitInfo> outfitInfos) { _outfitInfos = std::move(outfitInfos); }

    ObjectInfoManager(const ObjectInfoManager&) = delete;
    ObjectInfoManager& operator=(const ObjectInfoManager&) = delete;

private:
    ObjectInfoManager() = default;

    Dictionary<OutfitInfo> _outfitInfos;
};
