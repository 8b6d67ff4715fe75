/*
 * Keeps one texture per asset name and loads it at once, a little per frame, or through a
 * PictureLoader. queue() puts a name in _queue, or in _reading once there is a loader;
 * loadQueued() moves the results on. File loads end in keep(), which files the name under _cache
 * or _missing, and a name in _missing is not tried again until add() or remove() takes it out.
 */
#include "engine/scene/TextureCache.h"

#include <chrono>
#include <utility>

#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/scene/PictureLoader.h"

namespace engine {

TextureCache::TextureCache(const Assets& assets) : _assets(assets) {}
TextureCache::~TextureCache() = default;

void TextureCache::clear() {
    _cache.clear();
    _queue.clear();
    _queued.clear();
    if (_loader) _loader->cancelAll();
    // With _reading empty, takeIn() drops any picture that still arrives. _missing is kept, so
    // failed names stay failed.
    _reading.clear();
}

bool TextureCache::readInBackground() {
    if (_loader) return true;
    if (!PictureLoader::available()) return false;
    _loader = std::make_unique<PictureLoader>();
    // What was queued before goes to the loader too, in its order.
    std::deque<std::string> waiting = std::exchange(_queue, {});
    _queued.clear();
    // _loader is set by now, so queue() posts each name instead of putting it back into _queue.
    for (const std::string& name : waiting) queue(name);
    return true;
}

Ref<Texture> TextureCache::keep(const std::string& name, const std::filesystem::path& path,
                                DecodedPicture decoded) {
    // An empty path stands for "not found" and is tested first, because `decoded` then holds no
    // picture.
    if (path.empty()) {
        logWarning(format("Picture not found: %s", name.c_str()));
        _assets.reportMissing(name);
    } else if (!decoded.ok()) {
        logError(format("Cannot load picture %s: %s", path.c_str(), decoded.error.c_str()));
    } else {
        return _cache[name] = Texture::fromDecoded(std::move(decoded), name);
    }
    _missing[name] = true;
    return nullptr;
}

void TextureCache::takeIn(PictureLoader::Picture picture) {
    // The name leaves _reading in any case. A texture put in by add() during the read wins over
    // the picture read.
    if (!_reading.erase(picture.name) || _cache.count(picture.name)) return;  // removed or loaded meanwhile
    keep(picture.name, picture.path, std::move(picture.decoded));
}

// Both outcomes take the name out of _reading, which is what ends the loop in finishQueued().
void TextureCache::awaitReading(const std::string& name) {
    if (auto picture = _loader->waitFor(name))
        takeIn(std::move(*picture));
    else
        _reading.erase(name);
}

void TextureCache::finishQueued() {
    while (!_reading.empty()) awaitReading(*_reading.begin());
    // A budget this large amounts to none, so _queue is emptied.
    loadQueued(1e9);
}

Ref<Texture> TextureCache::get(const std::string& name) {
    if (auto it = _cache.find(name); it != _cache.end()) return it->second;
    // Waiting avoids reading the same file twice. If the read failed, keep() has put the name in
    // _missing and the check below returns null.
    if (_reading.count(name)) {
        awaitReading(name);
        if (auto it = _cache.find(name); it != _cache.end()) return it->second;
    }
    // Pictures that failed once are asked for again every frame by some callers; stay quiet.
    if (_missing.count(name)) return nullptr;
    const auto path = _assets.find(name);
    return keep(name, path.value_or(std::filesystem::path()), path ? readPngFile(*path) : DecodedPicture{});
}

void TextureCache::add(const std::string& name, Ref<Texture> texture) {
    _missing.erase(name);
    _cache[name] = std::move(texture);
}

// Forgetting the failure lets the next get() try the file again; forgetting the read makes
// takeIn() discard its result.
void TextureCache::remove(const std::string& name) {
    _cache.erase(name);
    _missing.erase(name);
    _reading.erase(name);
}

void TextureCache::queue(const std::string& name) {
    if (_cache.count(name) || _missing.count(name) || _reading.count(name)) return;
    if (_loader) {
        // Looked for on the loader's thread too: finding costs a file-system call each.
        if (!_roots || *_roots != _assets.roots())
            _roots = std::make_shared<const std::vector<std::filesystem::path>>(_assets.roots());
        _reading.insert(name);
        // The roots go along as a shared constant list, which is replaced rather than edited when
        // the assets' roots change.
        _loader->post(name, _roots);
        return;
    }
    if (!_queued.insert(name).second) return;
    _queue.push_back(name);
}

void TextureCache::loadQueued(double budgetSeconds) {
    if (_loader)
        for (PictureLoader::Picture& picture : _loader->takeFinished()) takeIn(std::move(picture));
    if (_queue.empty()) return;
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (!_queue.empty()) {
        const std::string name = std::move(_queue.front());
        _queue.pop_front();
        _queued.erase(name);
        // get() may have dealt with the name since it was queued; skipping it costs none of the
        // budget.
        if (_cache.count(name) || _missing.count(name)) continue;
        get(name);
        // Tested after the load, so even a budget of 0 makes progress.
        if (std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) break;
    }
}

size_t TextureCache::removeUnused(const std::function<bool(const std::string&)>& which) {
    size_t removed = 0;
    for (auto it = _cache.begin(); it != _cache.end();) {
        // A count of 1 is the cache's own reference; a sprite frame using the texture would make
        // it 2.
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
