#include "engine/scene/TextureCache.h"

#include <chrono>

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

void TextureCache::queue(const std::string& name) {
    if (_cache.count(name) || _missing.count(name) || !_queued.insert(name).second) return;
    _queue.push_back(name);
}

void TextureCache::loadQueued(double budgetSeconds) {
    if (_queue.empty()) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (!_queue.empty()) {
        const std::string name = std::move(_queue.front());
        _queue.pop_front();
        _queued.erase(name);
        if (_cache.count(name) || _missing.count(name)) continue;
        get(name);
        if (std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) break;
    }
}

size_t TextureCache::removeUnused(const std::function<bool(const std::string&)>& which) {
    size_t removed = 0;
    for (auto it = _cache.begin(); it != _cache.end();) {
        if (it->second.use_count() == 1 && which(it->first)) {
            it = _cache.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

}  // namespace engine
