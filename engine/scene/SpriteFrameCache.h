#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/scene/SpriteFrame.h"

namespace engine {

class TextureCache;
class Assets;

// Frames by name, filled from texture-atlas plists.
class SpriteFrameCache {
public:
    SpriteFrameCache(const Assets& assets, TextureCache& textures) : _assets(assets), _textures(textures) {}

    // Adds every frame of the atlas; false (and a log line) if the plist or its texture is
    // missing or malformed.
    bool addSpriteFramesWithFile(const std::string& plistName);
    void add(const std::string& name, Ref<SpriteFrame> frame);
    // Null (logged once) when unknown.
    Ref<SpriteFrame> get(const std::string& name) const;
    bool has(const std::string& name) const { return _frames.count(name) != 0; }
    void clear() { _frames.clear(); }

private:
    const Assets& _assets;
    TextureCache& _textures;
    std::map<std::string, Ref<SpriteFrame>> _frames;
    mutable std::set<std::string> _reported;  // unknown names already logged
};

}  // namespace engine
