// Stores one generation after another in the store of FOLDER, flushing each, until it is
// killed. Prints "ready G" once the store is open (G: the generation found there), then each
// generation once flush() has reported it on disk.
#include <cstdio>
#include <filesystem>

#include "engine/data/Store.h"
#include "tests/robustness/Generation.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_crash_writer FOLDER\n");
        return 2;
    }
    engine::Store store(std::filesystem::path(argv[1]) / "store.plist");
    int g = store.getInt(generation::kKey);
    std::printf("ready %d\n", g);
    std::fflush(stdout);
    for (;;) {
        generation::store(store, ++g);
        if (!store.flush()) {
            std::fprintf(stderr, "store_crash_writer: flush of generation %d failed\n", g);
            return 1;
        }
        std::printf("%d\n", g);
        std::fflush(stdout);
    }
}
