#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Canvas.h"

namespace assetgen {

// One picture as it is stored, with the number of design units one stored pixel covers on screen.
struct Picture {
    std::string name;
    std::string kind;
    Canvas pixels;
    int screenScale = 1;
};

// Everything the generator makes, kept in memory until it is written in one go.
class AssetSet {
public:
    // A picture the game draws at scale 4: stored at its art size.
    void addArt(const std::string& name, const std::string& kind, const Canvas& art);
    // A picture the game draws at scale 1: every art pixel is stored as a 4 × 4 block.
    void addEnlarged(const std::string& name, const std::string& kind, const Canvas& art);
    // A picture stored as given, drawn by the game at `screenScale`.
    void addPicture(const std::string& name, const std::string& kind, const Canvas& stored, int screenScale);
    void addFile(const std::string& name, std::vector<unsigned char> bytes);
    void addText(const std::string& name, const std::string& text);
    void addCopy(const std::string& name, const std::filesystem::path& source);

    const Picture* find(const std::string& name) const;
    const std::vector<Picture>& pictures() const { return pictures_; }
    bool has(const std::string& name) const;

    // Writes every asset under dir (created if missing). Returns false and prints why on failure.
    bool write(const std::filesystem::path& dir) const;

private:
    void claim(const std::string& name);
    std::vector<Picture> pictures_;
    std::map<std::string, std::vector<unsigned char>> files_;
    std::map<std::string, std::filesystem::path> copies_;
    std::map<std::string, size_t> pictureIndex_;
};

}  // namespace assetgen
