// The common base of every catalogue record. Records are plain field
// structures filled by name from the story bundle or a CSV table and read-only
// afterwards; they refer to one another by identifier only.
#pragma once

#include <memory>
#include <string>
#include <vector>

// Records are always held by shared pointers (the catalogue owns them and
// drawable collections share the record they were made from).
class ObjectInfo : public std::enable_shared_from_this<ObjectInfo> {
public:
    virtual ~ObjectInfo() = default;

    // The downloadable files a record needs before it can be drawn. Only the
    // kinds that have files override it; asking any other kind is a mistake.
    virtual std::vector<std::string> RequiredFiles() const;

protected:
    // Only a concrete kind is ever made.
    ObjectInfo() = default;
    ObjectInfo(const ObjectInfo&) = default;
    ObjectInfo& operator=(const ObjectInfo&) = default;
};
