/*
 * Turns texture-atlas plists into SpriteFrames and serves them by name. addSpriteFramesWithFile()
 * finds the sheet, picks a reader by its format number, loads the one texture its frames share and
 * checks each frame against that texture before storing it in _frames. A malformed frame is
 * skipped while its siblings stay, so a false result can still leave frames added. get() only
 * looks names up and loads no sheet, so frames have to be added before they are asked for.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <cmath>
#include <optional>

#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Plist.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

struct FrameData {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size original;
};

bool finite(const Rect& r) {
    return std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
           std::isfinite(r.size.height);
}

// Format 0: plain numbers.
std::optional<FrameData> readFormat0(const Value& entry) {
    // A missing offset or original size does not reject the entry here; a missing rectangle key
    // does.
    for (const char* key : {"x", "y", "width", "height"})
        if (entry[key].isNull()) return std::nullopt;
    FrameData f;
    f.rect = {entry["x"].asFloat(), entry["y"].asFloat(), entry["width"].asFloat(),
              entry["height"].asFloat()};
    f.offset = {entry["offsetX"].asFloat(), entry["offsetY"].asFloat()};
    // The sign is dropped, so -64 counts as 64; fitsTexture() would refuse the frame otherwise.
    f.original = {std::fabs(entry["originalWidth"].asFloat()), std::fabs(entry["originalHeight"].asFloat())};
    return f;
}

// Formats 1 and 2 ("frame", "offset", "rotated", "sourceSize") and 3 (the "texture"/"sprite" keys).
std::optional<FrameData> readStringFormat(const Value& entry, int format) {
    // Format 3 stores the same facts under other keys, so one reader serves all three formats.
    const bool v3 = format == 3;
    auto rect = parseRect(entry[v3 ? "textureRect" : "frame"].asString());
    if (!rect) return std::nullopt;
    FrameData f;
    f.rect = *rect;
    // In format 1 the key is ignored even when present.
    f.rotated = format >= 2 && entry[v3 ? "textureRotated" : "rotated"].asBool();
    const Value& offset = entry[v3 ? "spriteOffset" : "offset"];
    // An absent offset keeps the default, while one that is present but unreadable rejects the
    // whole frame. The source size below follows the same rule.
    if (!offset.isNull()) {
        auto p = parsePoint(offset.asString());
        if (!p) return std::nullopt;
        f.offset = *p;
    }
    const Value& source = entry[v3 ? "spriteSourceSize" : "sourceSize"];
    if (!source.isNull()) {
        auto s = parseSize(source.asString());
        if (!s) return std::nullopt;
        f.original = *s;
    }
    return f;
}

// The rectangle holds the upright size, so a rotated frame covers it with the sides swapped. A 30
// x 50 frame at x = 100 stored rotated takes 50 columns and 30 rows, and needs a texture at least
// 150 wide. Touching the right or bottom edge is allowed.
bool fitsTexture(const FrameData& f, const Texture& t) {
    const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    return finite(f.rect) && f.rect.origin.x >= 0 && f.rect.origin.y >= 0 && w >= 0 && h >= 0 &&
           f.rect.origin.x + w <= float(t.width()) && f.rect.origin.y + h <= float(t.height()) &&
           std::isfinite(f.offset.x) && std::isfinite(f.offset.y) && f.original.width >= 0 &&
           f.original.height >= 0;
}

// Keeps the slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// "menu.plist" gives an empty string.
std::string folderOf(const std::string& name) {
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// A dot counts only after the last slash: "ui/menu.plist" becomes "ui/menu.png", but "ui.v2/menu"
// becomes "ui.v2/menu.png".
std::string withPngExtension(const std::string& name) {
    const auto dot = name.find_last_of('.');
    const auto slash = name.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name + ".png";
    return name.substr(0, dot) + ".png";
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    const auto path = _assets.find(plistName);
    if (!path) {
        logWarning(format("Sprite sheet not found: %s", plistName.c_str()));
        _assets.reportMissing(plistName);
        return false;
    }
    const Value root = readPlistFile(*path);
    const Value& frames = root["frames"];
    if (root.type() != Value::Type::Map || frames.type() != Value::Type::Map) {
        logError(format("Sprite sheet %s has no frames dictionary", plistName.c_str()));
        return false;
    }
    const Value& meta = root["metadata"];
    const int fmt = meta["format"].asInt();
    if (fmt < 0 || fmt > 3) {
        logError(format("Sprite sheet %s: unknown format %d", plistName.c_str(), fmt));
        return false;
    }

    std::string textureName = meta["realTextureFileName"].asString();
    if (textureName.empty()) textureName = meta["textureFileName"].asString();
    if (textureName.empty()) textureName = withPngExtension(plistName);
    // The picture normally lies beside the sheet; a name from the asset root works too.
    const std::string beside = folderOf(plistName) + textureName;
    // A name derived from the sheet already has its folder: "ui/menu.plist" gives "ui/menu.png"
    // and then tries "ui/ui/menu.png". Unless that exists, the first name stands.
    if (beside != textureName && _assets.find(beside)) textureName = beside;
    const Ref<Texture> texture = _textures.get(textureName);
    if (!texture) {
        // The texture cache has named the picture already; one line per missing file.
        logError(format("Sprite sheet %s: its picture cannot be loaded; no frames added", plistName.c_str()));
        return false;
    }

    bool ok = true;
    for (const auto& [name, entry] : frames.asValueMap()) {
        auto data = entry.type() != Value::Type::Map ? std::nullopt
                    : fmt == 0                       ? readFormat0(entry)
                                                     : readStringFormat(entry, fmt);
        // A 0 x 0 original size means that no trimming was recorded, so the frame counts as
        // untrimmed.
        if (data && data->original.width == 0 && data->original.height == 0) data->original = data->rect.size;
        if (!data || !fitsTexture(*data, *texture)) {
            logError(format("Sprite sheet %s: frame %s is malformed", plistName.c_str(), name.c_str()));
            ok = false;
            continue;
        }
        auto frame = SpriteFrame::create(texture, data->rect, data->rotated, data->offset, data->original);
        frame->setName(name);
        // A frame already stored under this name is replaced. Aliases share this same object, so
        // its name() stays the main name.
        _frames[name] = frame;
        if (fmt == 3)
            for (const Value& alias : entry["aliases"].asValueVector()) _frames[alias.asString()] = frame;
    }
    return ok;
}

// A frame that has a name keeps it, even when stored under another. A null frame is stored too:
// has() is then true and get() returns null without a warning.
void SpriteFrameCache::add(const std::string& name, Ref<SpriteFrame> frame) {
    if (frame && frame->name().empty()) frame->setName(name);
    _frames[name] = std::move(frame);
}

Ref<SpriteFrame> SpriteFrameCache::get(const std::string& name) const {
    if (auto it = _frames.find(name); it != _frames.end()) return it->second;
    // insert() reports true only for a name new to the set. clear() leaves that set alone, so a
    // name logged before stays quiet afterwards.
    if (_reported.insert(name).second) logWarning("Sprite frame not found: " + name);
    return nullptr;
}

}  // namespace engine
