/*
 * Gives tests a throwaway folder and a way to run a program as a child process and look at what it
 * left behind. runValcrest passes the built binary to runProgram, which builds the environment,
 * spawns, waits, and reads both outputs back from stdout.txt and stderr.txt in the working folder.
 * A second run in the same folder overwrites those two files, but a ProgramRun keeps its own copy
 * of the text. The working folder is changed for the whole test process around the spawn, so no
 * other thread may rely on relative paths meanwhile.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace hosttest {

// A fresh folder under the system temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X's in place, so the pattern must be a writable string and is
        // the folder's real name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "valcrest-host-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        _path = pattern;
    }
    ~TempDir() {
        // With an error_code a failed removal is ignored; an exception leaving the destructor
        // would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

struct ProgramRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out, err;
};

// This process's environment with some variables changed: "NAME=VALUE" sets one, "NAME"
// alone removes it.
inline std::vector<std::string> environmentWith(const std::vector<std::string>& changes) {
    std::vector<std::string> env;
    const auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = false;
        // Whole names are compared, so a change to HOME leaves a variable such as HOMEPAGE alone.
        for (const auto& c : changes) changed = changed || nameOf(c) == nameOf(entry);
        if (!changed) env.push_back(entry);
    }
    for (const auto& c : changes)
        if (c.find('=') != std::string::npos) env.push_back(c);
    return env;
}

// Runs `program` in `workDir` with `args`, capturing both outputs.
inline ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                             const std::filesystem::path& workDir,
                             const std::vector<std::string>& envChanges = {}) {
    const std::filesystem::path outFile = workDir / "stdout.txt", errFile = workDir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs;
    // The pointers lead into argv's own strings, so argv must neither grow nor go away before the
    // spawn.
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    std::vector<std::string> env = environmentWith(envChanges);
    std::vector<char*> cenv;
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    // posix_spawn has no working-folder action before glibc 2.29's _np one: change here.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(workDir);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cenv.data());
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);

    ProgramRun run;
    // Nothing ran, so the result keeps status -1 and empty outputs.
    if (spawned != 0) return run;
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // A child ended by a signal has no exit status and keeps -1, though its outputs are still
    // read.
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    run.out = readText(outFile);
    run.err = readText(errFile);
    return run;
}

// Runs the real valcrest binary of this build.
inline ProgramRun runValcrest(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                              const std::vector<std::string>& envChanges = {}) {
    return runProgram(VALCREST_EXE, args, workDir, envChanges);
}

}  // namespace hosttest
