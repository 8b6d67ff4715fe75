#include "game/gameplay/SoldierPictures.h"

#include <cctype>
#if defined(__GLIBC__)
#include <malloc.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#endif
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/scene/TextureCache.h"

namespace {

// The number at the start of `rest`, ended by '_' or '.'.
std::optional<int> leadingNumber(std::string_view rest) {
    size_t digits = 0;
    while (digits < rest.size() && std::isdigit(static_cast<unsigned char>(rest[digits]))) ++digits;
    if (digits == 0 || digits > 3 || digits == rest.size() || (rest[digits] != '_' && rest[digits] != '.'))
        return std::nullopt;
    return std::stoi(std::string(rest.substr(0, digits)));
}

bool isCard(std::string_view name) {
    return name.substr(0, 15) == "CharacterLayer_";
}

bool isPng(const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

#if defined(__GLIBC__)
// Hands the pages the allocator keeps back to the system, on a thread of its own: a trim
// walks the whole heap (a couple of milliseconds), too long for the frame that starts a game.
// One thread for the program's life, woken for each request.
class HeapTrimmer {
public:
    ~HeapTrimmer() {
        {
            std::lock_guard lock(_mutex);
            _stop = true;
        }
        _wake.notify_one();
        if (_thread.joinable()) _thread.join();
    }
    void request() {
        {
            std::lock_guard lock(_mutex);
            _asked = true;
            if (!_thread.joinable()) _thread = std::thread([this] { run(); });
        }
        _wake.notify_one();
    }

private:
    void run() {
        std::unique_lock lock(_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _asked || _stop; });
            if (_stop) return;
            _asked = false;
            lock.unlock();
            malloc_trim(0);
            lock.lock();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    bool _asked = false, _stop = false;
    std::thread _thread;
};
#endif

}  // namespace

std::optional<int> soldierOfPicture(std::string_view name) {
    constexpr std::string_view kSoldier = "Character";
    if (name.substr(0, kSoldier.size()) != kSoldier) return std::nullopt;
    // The characters screen's cards: "CharacterLayer_Ch_N_..." and "CharacterLayer_ChCopy_N".
    for (std::string_view card : {"CharacterLayer_Ch_", "CharacterLayer_ChCopy_"})
        if (name.substr(0, card.size()) == card) return leadingNumber(name.substr(card.size()));
    // The soldier's own: "Character<Kind>_N_..." or "Character<Kind>_N.png".
    const size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return std::nullopt;
    return leadingNumber(name.substr(underscore + 1));
}

size_t releaseOtherSoldiers(engine::TextureCache& textures, int kept) {
    const size_t released = textures.removeUnused([kept](const std::string& name) {
        const auto soldier = soldierOfPicture(name);
        return soldier && *soldier != kept && !isCard(name);
    });
    if (released > 0) {
        engine::logInfo(engine::format("Released %zu pictures of other soldiers", released));
#if defined(__GLIBC__)
        // The allocator would keep the freed pages; hand them back. A program that reads its
        // pictures off the game's thread trims there too; one that does everything on the
        // game's thread (headless runs, the same every time) trims here.
        if (textures.readsInBackground()) {
            static HeapTrimmer trimmer;
            trimmer.request();
        } else {
            malloc_trim(0);
        }
#endif
    }
    return released;
}

void queueSpecialPictures(const engine::Assets& assets, engine::TextureCache& textures, int soldier) {
    for (const char* kind : {"CharacterSpecial_", "CharacterSpecialEF_"})
        for (const std::string& name : assets.namesStartingWith(engine::format("%s%d_", kind, soldier)))
            if (isPng(name)) textures.queue(name);
}

void queueSharedPictures(const engine::Assets& assets, engine::TextureCache& textures) {
    const std::vector<std::string> all = assets.namesStartingWith("");
    const auto kept = [](const std::string& name) {
        return isPng(name) && (!soldierOfPicture(name) || isCard(name));
    };
    // The title and its layers, and the fonts' pages, come first: the title is built next.
    for (const char* first : {"VC_", "CharacterLayer_", "OptionLayer_", "Kestrel", "NumberFont"})
        for (const std::string& name : assets.namesStartingWith(first))
            if (kept(name)) textures.queue(name);
    for (const std::string& name : all)
        if (kept(name)) textures.queue(name);
}
