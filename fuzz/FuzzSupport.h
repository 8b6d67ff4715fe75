#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Texture.h"

namespace fuzz {

// A broken promise of the code under test: report it and crash, so the fuzzer keeps the input.
[[noreturn]] inline void fail(const char* check, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, check);
    std::abort();
}

#define FUZZ_CHECK(condition) ((condition) ? void(0) : ::fuzz::fail(#condition, __FILE__, __LINE__))

inline std::string_view bytesOf(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Malformed inputs log a line each; millions of them would bury the fuzzer's own report.
inline void silenceLogs() {
    static const bool silenced = (engine::setLogSink([](engine::LogLevel, std::string_view) {}), true);
    (void)silenced;
}

// Where scratch folders go. Every input is written there and the store syncs it, so without a
// TMPDIR it is the RAM disk when there is one.
inline std::filesystem::path scratchBase() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0)
        return shm;
    return std::filesystem::temp_directory_path();
}

// A private folder for the loaders that only read files, removed at exit. libFuzzer ends without
// running destructors, so scripts/fuzz sets a TMPDIR that it cleans up itself.
class ScratchDir {
public:
    ScratchDir() {
        const std::filesystem::path base = scratchBase();
        std::string pattern = (base / "valcrest-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            std::perror("fuzz: cannot make a scratch folder");
            std::abort();
        }
        _path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

inline const std::filesystem::path& scratchDir() {
    static const ScratchDir dir;
    return dir.path();
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", file.c_str());
        std::abort();
    }
}

// One plain picture, shared by every input that needs a texture of its own naming.
inline engine::Ref<engine::Texture> picture() {
    constexpr int kSide = 128;
    static const auto texture = engine::make<engine::Texture>(
        kSide, kSide, std::vector<uint8_t>(size_t{kSide} * kSide * 4, 0xff), "fuzz.png");
    return texture;
}

}  // namespace fuzz
