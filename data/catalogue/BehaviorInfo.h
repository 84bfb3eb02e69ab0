// A behaviour a character can perform; the character view plays the
// animation named after the behaviour and the body's skeleton kind.
#pragma once

#include "data/catalogue/ObjectInfo.h"
#include "data/catalogue/detail/RecordText.h"

class BehaviorInfo : public ObjectInfo {
public:
    using Text = catalogue_detail::Text;

    Text identifier;
    int loops = 0;  // non-zero: the animation repeats

    const Text& Identifier() const { return identifier; }
    bool Loops() const { return loops != 0; }
};
