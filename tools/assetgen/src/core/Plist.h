/*
 * Builds a property list entry by entry and turns it into XML text; the setters return a reference
 * so that calls can be chained.
 */
#pragma once

#include <plist/plist.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// An owned property-list dictionary; entries keep the order in which they are set.
class PlistDict {
public:
    PlistDict();
    ~PlistDict();
    PlistDict(PlistDict&& other) noexcept;
    PlistDict& operator=(PlistDict&& other) noexcept;
    PlistDict(const PlistDict&) = delete;
    PlistDict& operator=(const PlistDict&) = delete;

    PlistDict& str(const std::string& key, const std::string& value);
    PlistDict& integer(const std::string& key, std::int64_t value);
    PlistDict& real(const std::string& key, double value);
    PlistDict& boolean(const std::string& key, bool value);
    // The value is taken by value while copying is deleted, so a named dictionary has to be passed
    // with std::move.
    PlistDict& dict(const std::string& key, PlistDict value);
    PlistDict& strings(const std::string& key, const std::vector<std::string>& values);

    std::string toXml() const;

private:
    plist_t node_;
};

}  // namespace assetgen
