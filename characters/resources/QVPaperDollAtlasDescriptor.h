// What a drawable collection knows of its atlas: the atlas text and image
// files, the kind of image and whether it is WebP. Body and apparel records
// of the catalogue implement it with one file-name rule, and a collection
// keeps the record itself as its descriptor.
#pragma once

#include <string>

enum class QVPaperDollAtlasFormat {
    QVPaperDollAtlasFormat_RGB_color = 0,
    QVPaperDollAtlasFormat_Gray_mask = 1,
    QVPaperDollAtlasFormat_Gray_Blend_mask = 2,
};

class QVPaperDollAtlasDescriptor {
public:
    virtual ~QVPaperDollAtlasDescriptor() = default;
    virtual std::string AtlasPlistFilename() const = 0;
    virtual std::string AtlasFilename() const = 0;
    virtual QVPaperDollAtlasFormat AtlasFormat() const = 0;
    virtual bool IsWebP() const = 0;
};
