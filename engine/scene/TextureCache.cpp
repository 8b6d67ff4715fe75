#include "engine/scene/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/data/Assets.h"

namespace engine {

Ref<Texture> TextureCache::get(const std::string& name) {
    if (auto it = _cache.find(name); it != _cache.end()) return it->second;
    // Pictures that failed once are asked for again every frame by some callers; stay quiet.
    if (_missing.count(name)) return nullptr;

    Ref<Texture> texture;
    if (auto path = _assets.find(name)) {
        texture = Texture::fromPngFile(path->string(), name);
    } else {
        logWarning(format("Picture not found: %s", name.c_str()));
        _assets.reportMissing(name);
    }
    if (!texture) {
        _missing[name] = true;
        return nullptr;
    }
    _cache[name] = texture;
    return texture;
}

void TextureCache::add(const std::string& name, Ref<Texture> texture) {
    _missing.erase(name);
    _cache[name] = std::move(texture);
}

void TextureCache::remove(const std::string& name) {
    _cache.erase(name);
    _missing.erase(name);
}

}  // namespace engine
