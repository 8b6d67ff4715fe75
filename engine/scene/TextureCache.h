#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/scene/PictureLoader.h"
#include "engine/scene/Texture.h"

namespace engine {

class Assets;

// Loads each picture once by asset name. A missing file logs once and yields null.
class TextureCache {
public:
    explicit TextureCache(const Assets& assets);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    Ref<Texture> get(const std::string& name);
    void add(const std::string& name, Ref<Texture> texture);
    void remove(const std::string& name);
    void clear();
    // Forgets the pictures `which` picks that nothing but this cache holds (the next get()
    // loads them again); how many went.
    size_t removeUnused(const std::function<bool(const std::string&)>& which);
    bool has(const std::string& name) const { return _cache.count(name) != 0; }
    size_t size() const { return _cache.size(); }

    // Pictures a scene will show later, loaded a few a frame by loadQueued() so that no
    // frame pays for them all; get() still loads one at once if it is asked for first.
    void queue(const std::string& name);
    // Loads queued pictures until `budgetSeconds` of this call have passed (at least one);
    // with background reading, takes in those read so far instead.
    void loadQueued(double budgetSeconds);
    // Queued pictures not yet in the cache.
    size_t queued() const { return _queue.size() + _reading.size(); }

    // From now on queued pictures are read on a thread of their own, where the build has
    // threads (false where it has not: they keep loading over frames). Frames then only take
    // in finished pictures; get() of one still being read waits for it.
    bool readInBackground();
    bool readsInBackground() const { return _loader != nullptr; }
    // Waits until every queued picture is in the cache.
    void finishQueued();

private:
    const Assets& _assets;
    std::map<std::string, Ref<Texture>> _cache;
    std::map<std::string, bool> _missing;
    std::deque<std::string> _queue;
    std::set<std::string> _queued;  // what the queue holds, each name once
    std::unique_ptr<PictureLoader> _loader;
    std::set<std::string> _reading;  // names handed to the loader and not yet taken in
    std::shared_ptr<const std::vector<std::filesystem::path>> _roots;  // the assets' roots, for the loader
    // The texture made of a picture looked for (an empty path: not found) and read, kept; or
    // the failure said once and remembered.
    Ref<Texture> keep(const std::string& name, const std::filesystem::path& path, DecodedPicture decoded);
    void takeIn(PictureLoader::Picture picture);
    // The picture the loader has for `name`, waited for and taken in.
    void awaitReading(const std::string& name);
};

}  // namespace engine
