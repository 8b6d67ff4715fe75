#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/PngFile.h"

namespace engine {

// Reads PNG files on a thread of its own, in the order they were asked for, so that the
// game's frames do not pay for decoding pictures a later scene will show.
class PictureLoader {
public:
    // A picture to find in `roots` (as Assets::findIn) and read; `path` stays empty when no
    // root holds it.
    using Roots = std::shared_ptr<const std::vector<std::filesystem::path>>;
    struct Picture {
        std::string name;
        Roots roots;
        std::filesystem::path path;
        DecodedPicture decoded;
    };

    PictureLoader();
    ~PictureLoader();  // waits for the picture being read, drops the rest
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Whether this build can read on another thread (the browser build without threads cannot).
    static bool available();

    void post(std::string name, Roots roots);
    // The pictures read so far, not yet taken.
    std::vector<Picture> takeFinished();
    // The picture posted as `name`: taken from the queue and read on the calling thread if
    // its turn has not come, else waited for. Nullopt when it was never posted (or taken).
    std::optional<Picture> waitFor(const std::string& name);
    // Drops everything not yet taken.
    void cancelAll();

private:
    void run();
    static void read(Picture& picture);

    std::mutex _mutex;
    std::condition_variable _wake, _done;
    std::deque<Picture> _pending;
    std::vector<Picture> _finished;
    std::optional<std::string> _reading;  // the name of the picture on the thread now
    unsigned _generation = 0;             // bumped by cancelAll, so a read in flight is dropped
    bool _stop = false;
    std::thread _thread;
};

}  // namespace engine
