/*
 * Reads property lists and pictures from disk for the asset tests and hands out typed values.
 * Plist::load turns a path into a tree that the Plist owns; child, keysOf and the typed getters
 * walk it through borrowed nodes, so the Plist must outlive each plist_t taken from it. A missing
 * or mistyped node travels on as a null node or an empty optional, which lets calls nest, as in
 * stringOf(child(child(root, a), b)), and be judged once at the end. loadImage converts pictures
 * to one pixel layout, which alpha and hasColor rely on.
 */
#include "AssetFiles.h"

#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>

namespace assettest {

std::filesystem::path assetDir() {
    return VALCREST_ASSET_DIR;
}

std::vector<unsigned char> readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Plist Plist::load(const std::filesystem::path& p) {
    Plist out;
    const auto bytes = readBytes(p);
    // A missing file reads as no bytes, so like an empty one it leaves root_ null and ok() false.
    if (bytes.empty()) return out;
    plist_t root = nullptr;
    plist_from_xml(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &root);
    out.root_.reset(root);
    return out;
}

plist_t child(plist_t dict, const std::string& key) {
    if (!dict || plist_get_node_type(dict) != PLIST_DICT) return nullptr;
    return plist_dict_get_item(dict, key.c_str());
}

std::optional<std::string> stringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    char* s = nullptr;
    plist_get_string_val(node, &s);
    std::string out = s ? s : "";
    free(s);
    return out;
}

std::optional<std::int64_t> integerOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_UINT) return std::nullopt;
    uint64_t v = 0;
    plist_get_uint_val(node, &v);
    return static_cast<std::int64_t>(v);
}

std::optional<double> realOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_REAL) return std::nullopt;
    double v = 0;
    plist_get_real_val(node, &v);
    return v;
}

std::optional<bool> boolOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_BOOLEAN) return std::nullopt;
    uint8_t v = 0;
    plist_get_bool_val(node, &v);
    return v != 0;
}

std::vector<std::string> keysOf(plist_t dict) {
    std::vector<std::string> keys;
    if (!dict || plist_get_node_type(dict) != PLIST_DICT) return keys;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(dict, &it);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(dict, it, &key, &value);
        if (!key) break;
        keys.emplace_back(key);
        free(key);
    }
    free(it);
    return keys;
}

std::optional<std::pair<double, double>> pointOf(const std::string& s) {
    // The whole string must match: "{12, -3.5}" gives (12, -3.5), while a leading plus, an
    // exponent or ".5" gives no value.
    static const std::regex re(R"(^\{\s*(-?[0-9]+(?:\.[0-9]+)?)\s*,\s*(-?[0-9]+(?:\.[0-9]+)?)\s*\}$)");
    std::smatch m;
    if (!std::regex_match(s, m, re)) return std::nullopt;
    return std::make_pair(std::stod(m[1]), std::stod(m[2]));
}

std::uint8_t Image::alpha(int x, int y) const {
    // Coordinates outside the picture count as fully transparent, so callers may probe around a
    // point near an edge.
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return static_cast<std::uint8_t>(px[static_cast<size_t>(y) * w + x] >> 24);
}

bool Image::hasColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
    for (std::uint32_t p : px)
        if ((p >> 24) == 255 && (p & 0xff) == r && ((p >> 8) & 0xff) == g && ((p >> 16) & 0xff) == b)
            return true;
    return false;
}

Image loadImage(const std::filesystem::path& p) {
    Image img;
    SDL_Surface* s = IMG_Load(p.c_str());
    if (!s) return img;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return img;
    img.w = rgba->w;
    img.h = rgba->h;
    img.px.resize(static_cast<size_t>(img.w) * img.h);
    // Rows are copied one at a time because pitch, the surface's row length in bytes, can be
    // larger than w * 4.
    for (int y = 0; y < img.h; ++y)
        std::memcpy(&img.px[static_cast<size_t>(y) * img.w],
                    static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(img.w) * 4);
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace assettest
