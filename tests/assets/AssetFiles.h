#pragma once

#include <SDL.h>
#include <plist/plist.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace assettest {

std::filesystem::path assetDir();
std::vector<unsigned char> readBytes(const std::filesystem::path& p);

// A parsed property list, owned.
class Plist {
public:
    static Plist load(const std::filesystem::path& p);
    plist_t root() const { return root_.get(); }
    bool ok() const { return root_ != nullptr; }

private:
    struct Free {
        void operator()(plist_t p) const { plist_free(p); }
    };
    std::unique_ptr<void, Free> root_;
};

plist_t child(plist_t dict, const std::string& key);
std::optional<std::string> stringOf(plist_t node);
std::optional<std::int64_t> integerOf(plist_t node);
std::optional<double> realOf(plist_t node);
std::optional<bool> boolOf(plist_t node);
std::vector<std::string> keysOf(plist_t dict);
// Parses "{x, y}" (spaces optional).
std::optional<std::pair<double, double>> pointOf(const std::string& s);

// A loaded picture as RGBA pixels.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;  // 0xAABBGGRR in memory order R, G, B, A
    bool ok() const { return w > 0 && h > 0; }
    std::uint8_t alpha(int x, int y) const;
    bool hasColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) const;
};
Image loadImage(const std::filesystem::path& p);

}  // namespace assettest
