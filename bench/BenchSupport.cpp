/*
 * Measures CPU time, process memory and frame-copy speed for the bench programs, and gives each
 * run a throwaway data folder and a session setup with a fixed clock.
 */
#include "bench/BenchSupport.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace bench {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    const std::string prefix = std::string(field) + ":";
    for (std::string line; std::getline(status, line);) {
        // rfind from position 0 can match only at the line's start, and the colon in the prefix
        // keeps a longer field name from matching.
        if (line.rfind(prefix, 0) != 0) continue;
        long kb = -1;
        std::istringstream(line.substr(prefix.size())) >> kb;
        return kb;
    }
    return -1;
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "valcrest-bench-XXXXXX").string();
    // mkdtemp fills in the X's in place; if it fails, _path stays empty and the destructor deletes
    // nothing.
    if (mkdtemp(pattern.data())) _path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ec;
    if (!_path.empty()) std::filesystem::remove_all(_path, ec);
}

host::Session::Setup setupFor(const std::filesystem::path& dataDir, host::StartScene start, int character) {
    host::Session::Setup setup;
    setup.assetDir = VALCREST_BENCH_ASSETS;
    setup.dataDir = dataDir;
    // The same number that prepareStore in bench_game.cpp writes as kGameTime.
    setup.clockStart = 1'800'000'000;
    setup.start = start;
    setup.character = character;
    setup.readPicturesInBackground = true;  // as the window program reads them
    return setup;
}

double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    // Nearest rank, counted from zero: 5 values at 0.5 give ceil(2.5) - 1 = 2, the middle one.
    const size_t at = std::min(values.size() - 1, size_t(std::ceil(share * double(values.size()))) - 1);
    // Reorders only this by-value copy, so the caller's list keeps its order.
    std::nth_element(values.begin(), values.begin() + long(at), values.end());
    return values[at];
}

double frameCopySeconds(int width, int height, int rounds) {
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::vector<uint8_t> from(bytes, 7), to(bytes, 0);
    double best = 1e9;
    for (int i = 0; i < rounds; ++i) {
        // A new byte each round lets the check below tell this copy from the last one.
        from[size_t(i) % bytes] = uint8_t(i);
        const double start = threadSeconds();
        std::memcpy(to.data(), from.data(), bytes);
        best = std::min(best, threadSeconds() - start);
        // Keeps the copy from being optimised away.
        if (to[size_t(i) % bytes] != uint8_t(i)) abort();
    }
    return best;
}

}  // namespace bench
