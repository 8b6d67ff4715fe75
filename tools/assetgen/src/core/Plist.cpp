/*
 * Wraps a libplist dictionary in a move-only owner. The setters return the object itself, so calls
 * can be chained, and toXml() turns the finished tree into text. Values put into the dictionary
 * belong to it and are released along with the root node.
 */
#include "Plist.h"

#include <utility>

namespace assetgen {

PlistDict::PlistDict() : node_(plist_new_dict()) {}

PlistDict::~PlistDict() {
    // The node is null after a move or after being nested by dict(), and then there is nothing to
    // free.
    if (node_) plist_free(node_);
}

PlistDict::PlistDict(PlistDict&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}

PlistDict& PlistDict::operator=(PlistDict&& other) noexcept {
    // Without this test, moving an object onto itself would free its own node.
    if (this != &other) {
        if (node_) plist_free(node_);
        node_ = std::exchange(other.node_, nullptr);
    }
    return *this;
}

PlistDict& PlistDict::str(const std::string& key, const std::string& value) {
    plist_dict_set_item(node_, key.c_str(), plist_new_string(value.c_str()));
    return *this;
}

PlistDict& PlistDict::integer(const std::string& key, std::int64_t value) {
    // Stored as the unsigned bit pattern; the XML writer prints the signed value back.
    plist_dict_set_item(node_, key.c_str(), plist_new_uint(static_cast<std::uint64_t>(value)));
    return *this;
}

PlistDict& PlistDict::real(const std::string& key, double value) {
    plist_dict_set_item(node_, key.c_str(), plist_new_real(value));
    return *this;
}

PlistDict& PlistDict::boolean(const std::string& key, bool value) {
    plist_dict_set_item(node_, key.c_str(), plist_new_bool(value ? 1 : 0));
    return *this;
}

PlistDict& PlistDict::dict(const std::string& key, PlistDict value) {
    // The parent takes over the node; clearing it in value keeps that destructor from freeing it a
    // second time.
    plist_dict_set_item(node_, key.c_str(), std::exchange(value.node_, nullptr));
    return *this;
}

PlistDict& PlistDict::strings(const std::string& key, const std::vector<std::string>& values) {
    plist_t array = plist_new_array();
    for (const auto& v : values) plist_array_append_item(array, plist_new_string(v.c_str()));
    plist_dict_set_item(node_, key.c_str(), array);
    return *this;
}

std::string PlistDict::toXml() const {
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(node_, &xml, &length);
    // Copies the text before libplist's buffer is released.
    std::string out(xml, length);
    plist_to_xml_free(xml);
    return out;
}

}  // namespace assetgen
