/*
 * Collects generated pictures, byte files and files to copy under unique names, then writes them
 * below one directory. Every add method goes through claim(), directly or by way of addPicture()
 * or addFile(), so the three kinds share one set of names. Nothing touches the disk until write(),
 * which saves pictures first, then files, then copies.
 */
#include "AssetSet.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "Png.h"

namespace assetgen {

// Has to run before anything is stored, because has() would otherwise find the new entry itself
// and report a duplicate.
void AssetSet::claim(const std::string& name) {
    if (has(name)) throw std::logic_error("asset made twice: " + name);
}

bool AssetSet::has(const std::string& name) const {
    return pictureIndex_.count(name) || files_.count(name) || copies_.count(name);
}

void AssetSet::addArt(const std::string& name, const std::string& kind, const Canvas& art) {
    addPicture(name, kind, art, 4);
}

void AssetSet::addEnlarged(const std::string& name, const std::string& kind, const Canvas& art) {
    // A 10 × 10 picture is stored as 40 × 40 at scale 1, covering the same screen area as addArt()
    // gives it with 10 × 10 at scale 4.
    addPicture(name, kind, art.scaled(4), 1);
}

void AssetSet::addPicture(const std::string& name, const std::string& kind, const Canvas& stored,
                          int screenScale) {
    claim(name);
    if (stored.width() <= 0 || stored.height() <= 0) throw std::logic_error("empty picture: " + name);
    // The size before the push is the position the new picture will take, so these two lines must
    // stay in this order. An index stays valid when the vector grows, which a pointer would not.
    pictureIndex_[name] = pictures_.size();
    pictures_.push_back({name, kind, stored, screenScale});
}

void AssetSet::addFile(const std::string& name, std::vector<unsigned char> bytes) {
    claim(name);
    files_[name] = std::move(bytes);
}

void AssetSet::addText(const std::string& name, const std::string& text) {
    addFile(name, std::vector<unsigned char>(text.begin(), text.end()));
}

void AssetSet::addCopy(const std::string& name, const std::filesystem::path& source) {
    // Only the path is kept; the source has to exist when write() runs.
    claim(name);
    copies_[name] = source;
}

const Picture* AssetSet::find(const std::string& name) const {
    auto it = pictureIndex_.find(name);
    // The pointer leads into the vector, so adding another picture can invalidate it.
    return it == pictureIndex_.end() ? nullptr : &pictures_[it->second];
}

bool AssetSet::write(const std::filesystem::path& dir) const {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    auto prepare = [&](const std::string& name) {
        const fs::path p = dir / name;
        // Names may contain folders, as in "a/b.png", so the parent is created for each asset.
        fs::create_directories(p.parent_path());
        return p;
    };
    // The first failure ends the run and leaves the assets already written on disk.
    for (const auto& pic : pictures_)
        if (!savePng(pic.pixels, prepare(pic.name))) return false;
    for (const auto& [name, bytes] : files_) {
        std::ofstream out(prepare(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", name.c_str());
            return false;
        }
    }
    for (const auto& [name, source] : copies_) {
        fs::copy_file(source, prepare(name), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", source.c_str(), ec.message().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
