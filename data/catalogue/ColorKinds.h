// The colour kinds of the catalogue. Each is a ColorInfo that adds nothing;
// the kind only says which dictionary a colour belongs to, and names it in
// the look's lookup messages.
#pragma once

#include "data/catalogue/ColorInfo.h"

class BodyColorInfo : public ColorInfo {};
class ClothingColorInfo : public ColorInfo {};
class EyebrowsColorInfo : public ColorInfo {};
class FaceEyesColorInfo : public ColorInfo {};
class FaceMouthColorInfo : public ColorInfo {};
class HairColorInfo : public ColorInfo {};
