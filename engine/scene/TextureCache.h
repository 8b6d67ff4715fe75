#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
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
    void clear() {
        _cache.clear();
        _queue.clear();
        _queued.clear();
    }
    // Forgets the pictures `which` picks that nothing but this cache holds (the next get()
    // loads them again); how many went.
    size_t removeUnused(const std::function<bool(const std::string&)>& which);
    bool has(const std::string& name) const { return _cache.count(name) != 0; }
    size_t size() const { return _cache.size(); }

    // Pictures a scene will show later, loaded a few a frame by loadQueued() so that no
    // frame pays for them all; get() still loads one at once if it is asked for first.
    void queue(const std::string& name);
    // Loads queued pictures until `budgetSeconds` of this call have passed (at least one).
    void loadQueued(double budgetSeconds);
    size_t queued() const { return _queue.size(); }

private:
    const Assets& _assets;
    std::map<std::string, Ref<Texture>> _cache;
    std::map<std::string, bool> _missing;
    std::deque<std::string> _queue;
    std::set<std::string> _queued;  // what the queue holds, each name once
};

}  // namespace engine
