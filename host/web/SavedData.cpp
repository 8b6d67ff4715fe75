#include "host/web/SavedData.h"

#include <emscripten.h>
#include <sys/stat.h>

#include "engine/base/Log.h"

namespace host {
namespace {

// clang-format off
EM_JS(void, mountAndLoad, (const char* folder), {
    const path = UTF8ToString(folder);
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.error("Valcrest: cannot mount the saved game at " + path + ": " + e);
        Module._valcrest_data_loaded(0);
        return;
    }
    FS.syncfs(true, (error) => {
        if (error) console.error("Valcrest: cannot read the saved game: " + error);
        Module._valcrest_data_loaded(error ? 0 : 1);
    });
});
// clang-format on

// clang-format off
EM_JS(void, writeBack, (), {
    FS.syncfs(false, (error) => {
        if (error) console.warn("Valcrest: the saved game could not be written to the browser's storage: " + error);
        Module._valcrest_write_back_ended(error ? 0 : 1);
    });
});
// clang-format on

}  // namespace

void SavedData::load() {
    mountAndLoad(_folder.c_str());
}

SavedData::Signature SavedData::read() const {
    Signature files;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(_folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        struct stat st {};
        if (::stat(it->path().c_str(), &st) != 0) continue;
        // An atomic replace makes a new file, so the inode tells a save apart even when its
        // size and time (milliseconds here) are the same as the last one's.
        files[it->path().filename().string()] = std::to_string(st.st_ino) + " " + std::to_string(st.st_size) +
                                                " " + std::to_string(st.st_mtim.tv_sec) + "." +
                                                std::to_string(st.st_mtim.tv_nsec);
    }
    return files;
}

void SavedData::writeBackIfChanged() {
    if (_writing) return;
    Signature now = read();
    if (now == _written) return;
    _written = std::move(now);
    _writing = true;
    writeBack();
}

void SavedData::writeBackEnded(bool ok) {
    _writing = false;
    // Tried again at the next change; meanwhile the browser keeps the last copy it took.
    if (!ok) engine::logWarning("The saved game stays in this page until a later write-back succeeds");
}

}  // namespace host
