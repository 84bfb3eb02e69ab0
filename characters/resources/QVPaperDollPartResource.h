// One drawable part of a paper doll: the skeleton body part it dresses and
// the image of it inside the collection's atlas. The view finds the part's
// region in the atlas under HdAttachmentName.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QVPaperDollPartResource {
public:
    virtual ~QVPaperDollPartResource() = default;

    const std::string& ResourceName() const { return _resourceName; }
    const std::string& ResourceFilename() const { return _resourceFilename; }
    const std::string& AttachmentName() const { return _attachmentName; }
    const std::string& HdAttachmentName() const { return _hdAttachmentName; }

    // The file name cut at its last "." (taken whole without one), plus "_hd"
    // when `hd` is set.
    static std::string CreateAttachmentNameFromPartResourceFilename(std::string_view resourceFilename, bool hd);

protected:
    QVPaperDollPartResource(std::string resourceName, std::string resourceFilename);

private:
    std::string _resourceName;
    std::string _resourceFilename;
    std::string _attachmentName;
    std::string _hdAttachmentName;
};

// A part of a face feature, hair style or clothing piece.
class QvPaperDollApparelQvPaperDollPartResource : public QVPaperDollPartResource {
public:
    static std::shared_ptr<QvPaperDollApparelQvPaperDollPartResource> Create(std::string resourceName,
                                                                             std::string resourceFilename);

private:
    using QVPaperDollPartResource::QVPaperDollPartResource;
};

// A part of the body, with the body parts it hides while it is drawn.
class QvPaperDollBodyQvPaperDollPartResource : public QVPaperDollPartResource {
public:
    static std::shared_ptr<QvPaperDollBodyQvPaperDollPartResource> Create(std::string resourceName,
                                                                          std::string resourceFilename,
                                                                          bool requiresApparel,
                                                                          std::vector<std::string> bodyPartsDisconnect);

    bool RequiresApparel() const { return _requiresApparel; }
    const std::vector<std::string>& BodyPartsDisconnect() const { return _bodyPartsDisconnect; }

private:
    QvPaperDollBodyQvPaperDollPartResource(std::string resourceName, std::string resourceFilename, bool requiresApparel,
                                           std::vector<std::string> bodyPartsDisconnect);

    bool _requiresApparel = false;
    std::vector<std::string> _bodyPartsDisconnect;
};
