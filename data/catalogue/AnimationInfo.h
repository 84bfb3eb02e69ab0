// An animation of a skeleton and the two files it is read from. The file
// fields keep the suffix of the tool that exports them, which is also their
// key in the story bundle and their column in the CSV table.
#pragma once

#include "data/catalogue/ObjectInfo.h"
#include "data/catalogue/detail/RecordText.h"

class AnimationInfo : public ObjectInfo {
public:
    using Text = catalogue_detail::Text;

    Text identifier;  // ends in "rear" for a back-view animation
    Text filename_36053;
    Text skeletonFilename_36053;

    const Text& Identifier() const { return identifier; }
    const Text& Filename() const { return filename_36053; }
    const Text& SkeletonFilename() const { return skeletonFilename_36053; }

    bool IsRearAnimation() const;
    std::vector<std::string> RequiredFiles() const override;
};
