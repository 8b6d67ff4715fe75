#pragma once

#include <map>
#include <string>

#include "engine/scene/Texture.h"

namespace engine {

class Assets;

// Loads each picture once by asset name. A missing file logs once and yields null.
class TextureCache {
public:
    explicit TextureCache(const Assets& assets) : _assets(assets) {}

    Ref<Texture> get(const std::string& name);
    void add(const std::string& name, Ref<Texture> texture);
    void remove(const std::string& name);
    void clear() { _cache.clear(); }

private:
    const Assets& _assets;
    std::map<std::string, Ref<Texture>> _cache;
    std::map<std::string, bool> _missing;
};

}  // namespace engine
