// The one file-name rule of body and apparel atlases, as the atlas
// descriptor both kinds of record are: it reads the record's four base names
// and its image format (Record is the record type itself).
#pragma once

#include <string>

#include "characters/resources/QVPaperDollAtlasDescriptor.h"
#include "characters/resources/QVPaperDollResourceCollection.h"
#include "data/catalogue/detail/RecordText.h"

template <class Record>
class AtlasFileNames : public QVPaperDollAtlasDescriptor {
public:
    const std::string& TrimmedAssetName() const { return Names().TrimmedAssetName(); }
    const std::string& AssetName() const { return Names().AssetName(); }
    const std::string& GetAssetName() const { return Names().GetAssetName(); }
    std::string GetProperAssetName() const { return Names().GetProperAssetName(); }

    std::string AtlasPlistFilename() const override { return Names().AtlasPlistFilename(); }
    std::string AtlasFilename() const override { return Names().AtlasFilename(); }
    QVPaperDollAtlasFormat AtlasFormat() const override {
        return QVPaperDollResourceCollection::AtlasFormatForString(static_cast<const Record&>(*this).imageFormat);
    }
    bool IsWebP() const override { return Names().IsWebP(); }

protected:
    catalogue_detail::AtlasNames Names() const {
        const Record& record = static_cast<const Record&>(*this);
        return {record.trimmedAssetName, record.trimmedAssetNameWebp, record.assetNameWebp, record.assetName};
    }
};
