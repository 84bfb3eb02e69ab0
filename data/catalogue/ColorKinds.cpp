/*
 * Registers the colour kinds with ColorInfo as their base and no fields of their own, because the
 * fields are declared and registered on ColorInfo.
 */
#include "data/catalogue/ColorKinds.h"

#include "engine/types/TypeRegistry.h"

ENGINE_REGISTER_TYPES {
    engine::RegisterRecord<BodyColorInfo, ColorInfo>("BodyColorInfo");
    engine::RegisterRecord<ClothingColorInfo, ColorInfo>("ClothingColorInfo");
    engine::RegisterRecord<EyebrowsColorInfo, ColorInfo>("EyebrowsColorInfo");
    engine::RegisterRecord<FaceEyesColorInfo, ColorInfo>("FaceEyesColorInfo");
    engine::RegisterRecord<FaceMouthColorInfo, ColorInfo>("FaceMouthColorInfo");
    engine::RegisterRecord<HairColorInfo, ColorInfo>("HairColorInfo");
}
