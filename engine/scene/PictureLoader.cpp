/*
 * Runs one worker thread that takes posted names from _pending, reads them with the mutex
 * released, and puts the results in _finished for takeFinished or waitFor to collect. _wake tells
 * the worker there is work or a stop, and _done tells waiters that a read has ended. The queues,
 * _reading, _generation and _stop are touched only under _mutex.
 */
#include "engine/scene/PictureLoader.h"

#include <algorithm>
#include <utility>

#include "engine/data/Assets.h"

namespace engine {

bool PictureLoader::available() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

PictureLoader::PictureLoader() {
    // Without a thread, posts stay in _pending until waitFor reads them on the caller's thread.
    if (available()) _thread = std::thread([this] { run(); });
}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _pending.clear();
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void PictureLoader::read(Picture& picture) {
    if (auto path = Assets::findIn(*picture.roots, picture.name)) {
        picture.path = *path;
        picture.decoded = readPngFile(*path);
    }
}

void PictureLoader::post(std::string name, Roots roots) {
    {
        std::lock_guard lock(_mutex);
        _pending.push_back({std::move(name), std::move(roots), {}, {}});
    }
    _wake.notify_one();
}

std::vector<PictureLoader::Picture> PictureLoader::takeFinished() {
    std::lock_guard lock(_mutex);
    return std::exchange(_finished, {});
}

std::optional<PictureLoader::Picture> PictureLoader::waitFor(const std::string& name) {
    const auto named = [&name](const Picture& p) { return p.name == name; };
    std::unique_lock lock(_mutex);
    for (;;) {
        if (auto it = std::find_if(_finished.begin(), _finished.end(), named); it != _finished.end()) {
            Picture picture = std::move(*it);
            _finished.erase(it);
            return picture;
        }
        if (auto it = std::find_if(_pending.begin(), _pending.end(), named); it != _pending.end()) {
            Picture picture = std::move(*it);
            _pending.erase(it);
            lock.unlock();
            read(picture);
            return picture;
        }
        // Reached only when the name is in neither queue, so unless the worker holds it now, no
        // result can come. The loop searches again after each wake, since _done fires for other
        // pictures too.
        if (_reading != name) return std::nullopt;
        _done.wait(lock);
    }
}

void PictureLoader::cancelAll() {
    std::lock_guard lock(_mutex);
    _pending.clear();
    _finished.clear();
    ++_generation;
}

void PictureLoader::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_pending.empty(); });
        if (_stop) return;
        Picture picture = std::move(_pending.front());
        _pending.pop_front();
        _reading = picture.name;
        const unsigned generation = _generation;
        lock.unlock();
        read(picture);
        lock.lock();
        _reading.reset();
        // A cancelAll during the unlocked read has changed _generation, so this result is dropped;
        // waiters are still woken and then get nullopt.
        if (generation == _generation) _finished.push_back(std::move(picture));
        _done.notify_all();
    }
}

}  // namespace engine
