#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/session/Session.h"

namespace bench {

constexpr float kFrame = 1.0f / 60;
constexpr int kFramesPerSecond = 60;

// CPU time of the calling thread: the game is single-threaded, so other work on the
// machine does not count against a frame.
double threadSeconds();

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long statusKb(const char* field);

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

host::Session::Setup setupFor(const std::filesystem::path& dataDir, host::StartScene start, int character);

// The value below which the given share of `values` lies (0.99: P99); 0 when empty.
double percentile(std::vector<double> values, double share);

// The shortest of `rounds` runs of one full-frame copy of w x h RGBA pixels, in seconds.
double frameCopySeconds(int width, int height, int rounds = 50);

}  // namespace bench
