#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// A whole regular file read into memory, or why not. The type is checked before any byte is
// read, and the open never waits (a pipe in the file's place does not hang the reader).
struct FileRead {
    enum class Problem {
        None,
        Missing,       // no such file
        NoPermission,  // the file or a folder on the way may not be read
        NotRegular,    // a folder, device, pipe or socket
        TooLarge,      // more than the caller's limit
        Unreadable,    // any other failure (an I/O error, a loop of links)
    };

    Problem problem = Problem::None;
    std::string bytes;
    std::string message;  // "<file> is a pipe", "<file>: Permission denied", ...

    bool ok() const { return problem == Problem::None; }
};

FileRead readRegularFile(const std::filesystem::path& file, uint64_t maxBytes);

// "16 MB", "512 kB", "300 bytes": a limit as messages state it.
std::string sizeText(uint64_t bytes);

}  // namespace engine
