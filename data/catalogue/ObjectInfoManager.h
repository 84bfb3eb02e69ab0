// The one read-only catalogue of character data: a dictionary of records per
// kind, keyed by identifier and enumerated in the order they were added, and
// two more that find characters by name and outfits by display name. It is
// made empty on first use and filled once, at start-up from the story bundle
// or in developer scenes from CSV tables; everything else only reads it.
// Lookups come as find (absent gives end()) and get (at(): absent throws
// std::out_of_range).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "data/catalogue/AnimationInfo.h"
#include "data/catalogue/ApparelInfo.h"
#include "data/catalogue/ApparelTypeInfo.h"
#include "data/catalogue/BehaviorInfo.h"
#include "data/catalogue/BodyInfo.h"
#include "data/catalogue/BodyPartInfo.h"
#include "data/catalogue/CharacterInfo.h"
#include "data/catalogue/ColorKinds.h"
#include "data/catalogue/OutfitInfo.h"
#include "engine/core/OrderedMap.h"
#include "engine/tasks/Task.h"

class ObjectInfoManager {
public:
    // Shared: the by-identifier and by-name dictionaries hold the same
    // records, and drawable resources keep records as their atlas descriptors.
    template <class T>
    using Dictionary = engine::OrderedMap<std::string, std::shared_ptr<T>>;

    // The time the last completed load took, in milliseconds; 0 until then.
    double loadTime = 0.0;

    static ObjectInfoManager& Instance();

    // The setters are for the loaders: each dictionary is replaced whole.
    const Dictionary<BehaviorInfo>& BehaviorInfos() const { return _behaviorInfos; }
    void SetBehaviorInfos(Dictionary<BehaviorInfo> value) { _behaviorInfos = std::move(value); }
    const Dictionary<ApparelTypeInfo>& ApparelTypeInfos() const { return _apparelTypeInfos; }
    void SetApparelTypeInfos(Dictionary<ApparelTypeInfo> value) { _apparelTypeInfos = std::move(value); }
    const Dictionary<BodyPartInfo>& BodyPartInfos() const { return _bodyPartInfos; }
    void SetBodyPartInfos(Dictionary<BodyPartInfo> value) { _bodyPartInfos = std::move(value); }
    const Dictionary<ClothingInfo>& ClothingInfos() const { return _clothingInfos; }
    void SetClothingInfos(Dictionary<ClothingInfo> value) { _clothingInfos = std::move(value); }
    const Dictionary<ClothingColorInfo>& ClothingColorInfos() const { return _clothingColorInfos; }
    void SetClothingColorInfos(Dictionary<ClothingColorInfo> value) { _clothingColorInfos = std::move(value); }
    const Dictionary<EyebrowsInfo>& EyebrowsInfos() const { return _eyebrowsInfos; }
    void SetEyebrowsInfos(Dictionary<EyebrowsInfo> value) { _eyebrowsInfos = std::move(value); }
    const Dictionary<EyebrowsColorInfo>& EyebrowsColorInfos() const { return _eyebrowsColorInfos; }
    void SetEyebrowsColorInfos(Dictionary<EyebrowsColorInfo> value) { _eyebrowsColorInfos = std::move(value); }
    const Dictionary<FaceInfo>& FaceInfos() const { return _faceInfos; }
    void SetFaceInfos(Dictionary<FaceInfo> value) { _faceInfos = std::move(value); }
    const Dictionary<FaceEyesInfo>& FaceEyesInfos() const { return _faceEyesInfos; }
    void SetFaceEyesInfos(Dictionary<FaceEyesInfo> value) { _faceEyesInfos = std::move(value); }
    const Dictionary<FaceEyesColorInfo>& FaceEyesColorInfos() const { return _faceEyesColorInfos; }
    void SetFaceEyesColorInfos(Dictionary<FaceEyesColorInfo> value) { _faceEyesColorInfos = std::move(value); }
    const Dictionary<FaceMouthInfo>& FaceMouthInfos() const { return _faceMouthInfos; }
    void SetFaceMouthInfos(Dictionary<FaceMouthInfo> value) { _faceMouthInfos = std::move(value); }
    const Dictionary<FaceMouthColorInfo>& FaceMouthColorInfos() const { return _faceMouthColorInfos; }
    void SetFaceMouthColorInfos(Dictionary<FaceMouthColorInfo> value) { _faceMouthColorInfos = std::move(value); }
    const Dictionary<HairInfo>& HairInfos() const { return _hairInfos; }
    void SetHairInfos(Dictionary<HairInfo> value) { _hairInfos = std::move(value); }
    const Dictionary<HairColorInfo>& HairColorInfos() const { return _hairColorInfos; }
    void SetHairColorInfos(Dictionary<HairColorInfo> value) { _hairColorInfos = std::move(value); }
    const Dictionary<NoseInfo>& NoseInfos() const { return _noseInfos; }
    void SetNoseInfos(Dictionary<NoseInfo> value) { _noseInfos = std::move(value); }
    const Dictionary<BodyInfo>& BodyInfos() const { return _bodyInfos; }
    void SetBodyInfos(Dictionary<BodyInfo> value) { _bodyInfos = std::move(value); }
    const Dictionary<BodyColorInfo>& BodyColorInfos() const { return _bodyColorInfos; }
    void SetBodyColorInfos(Dictionary<BodyColorInfo> value) { _bodyColorInfos = std::move(value); }
    const Dictionary<CharacterInfo>& CharacterInfos() const { return _characterInfos; }
    void SetCharacterInfos(Dictionary<CharacterInfo> value) { _characterInfos = std::move(value); }
    const Dictionary<CharacterInfo>& CharacterInfosByName() const { return _characterInfosByName; }
    void SetCharacterInfosByName(Dictionary<CharacterInfo> value) { _characterInfosByName = std::move(value); }
    const Dictionary<OutfitInfo>& OutfitInfos() const { return _outfitInfos; }
    void SetOutfitInfos(Dictionary<OutfitInfo> value) { _outfitInfos = std::move(value); }
    const Dictionary<OutfitInfo>& OutfitInfosByName() const { return _outfitInfosByName; }
    void SetOutfitInfosByName(Dictionary<OutfitInfo> value) { _outfitInfosByName = std::move(value); }
    const Dictionary<AnimationInfo>& AnimationInfos() const { return _animationInfos; }
    void SetAnimationInfos(Dictionary<AnimationInfo> value) { _animationInfos = std::move(value); }

    // Set once a loader has filled every dictionary; both loaders then do nothing.
    bool infoLoaded = false;

    // Fills the catalogue from the text asset "story_bundle". A bundle that
    // cannot be loaded is logged ("Story bundle load failed" and the reason)
    // and the task still completes, leaving the catalogue not loaded; a
    // bundle of the wrong shape fails the task with an error that names the
    // list, the record and the field, keeping the dictionaries built before.
    engine::Task<void> InitializeFromStoryBundle();

    // Steps 4 and on of the story-bundle load over a bundle's text, within
    // the call: parse, build every dictionary in order, mark loaded. Throws
    // as the task fails. Does not time itself.
    void LoadStoryBundleText(std::string_view text);

    // Fills the catalogue from the typed CSV tables labelled "csvs", one per
    // record kind (developer scenes do this instead of the story bundle).
    // Catches nothing: a bad or missing table fails the task, keeping the
    // dictionaries built before it.
    engine::Task<void> InitializeInfoModels();

    // The asset address of a CSV table: "Assets/com.halvorn.spine/SampleAssets/CSVs/" and the name.
    static std::string AssetAddress(const std::string& fileNameWithExtension);

    // Back to not loaded, with every dictionary empty. The game never calls
    // it; tests, fuzzing and benchmarks start each case from a fresh catalogue.
    void Reset();

    ObjectInfoManager(const ObjectInfoManager&) = delete;
    ObjectInfoManager& operator=(const ObjectInfoManager&) = delete;

private:
    ObjectInfoManager() = default;

    Dictionary<BehaviorInfo> _behaviorInfos;
    Dictionary<ApparelTypeInfo> _apparelTypeInfos;
    Dictionary<BodyPartInfo> _bodyPartInfos;
    Dictionary<ClothingInfo> _clothingInfos;
    Dictionary<ClothingColorInfo> _clothingColorInfos;
    Dictionary<EyebrowsInfo> _eyebrowsInfos;
    Dictionary<EyebrowsColorInfo> _eyebrowsColorInfos;
    Dictionary<FaceInfo> _faceInfos;
    Dictionary<FaceEyesInfo> _faceEyesInfos;
    Dictionary<FaceEyesColorInfo> _faceEyesColorInfos;
    Dictionary<FaceMouthInfo> _faceMouthInfos;
    Dictionary<FaceMouthColorInfo> _faceMouthColorInfos;
    Dictionary<HairInfo> _hairInfos;
    Dictionary<HairColorInfo> _hairColorInfos;
    Dictionary<NoseInfo> _noseInfos;
    Dictionary<BodyInfo> _bodyInfos;
    Dictionary<BodyColorInfo> _bodyColorInfos;
    Dictionary<CharacterInfo> _characterInfos;
    Dictionary<CharacterInfo> _characterInfosByName;
    Dictionary<OutfitInfo> _outfitInfos;
    Dictionary<OutfitInfo> _outfitInfosByName;
    Dictionary<AnimationInfo> _animationInfos;
};
