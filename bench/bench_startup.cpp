// Start-up as a player waits for it: from starting the process to its first frame on the
// screen, timed from outside. The game writes its frame log to a pipe; the bench takes the
// time of the first frame's line and stops the process. A bare SDL program that opens the
// same window and renderer and shows one frame is timed the same way, interleaved with the
// game, and the medians of the rounds are printed as "key value" lines. Run it under a
// display (xvfb-run).
//
//   bench_startup VALCREST [ROUNDS]
//
// The bare program is bench_bare_sdl beside this one, linked with SDL alone.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

namespace {

constexpr int kLogFd = 3;

// Milliseconds from fork to the second line on the pipe (the header, then the first frame).
double timeToFirstFrame(const std::vector<std::string>& command) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const auto begin = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // Gone with the bench, however the bench ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The read end may hold the log's number itself; dup2 then replaces it.
        if (fds[0] != kLogFd) close(fds[0]);
        dup2(fds[1], kLogFd);
        if (fds[1] != kLogFd) close(fds[1]);
        std::vector<char*> argv;
        for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    int lines = 0;
    char c;
    while (lines < 2 && read(fds[0], &c, 1) == 1)
        if (c == '\n') ++lines;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    close(fds[0]);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return lines == 2 ? ms : -1;
}

double median(std::vector<double> v) {
    return bench::percentile(std::move(v), 0.5);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup VALCREST [ROUNDS]\n");
        return 2;
    }
    const std::string self = "/proc/self/exe";
    char path[4096];
    const ssize_t n = readlink(self.c_str(), path, sizeof path - 1);
    if (n <= 0) return 1;
    path[n] = 0;
    const std::string bareProgram = (std::filesystem::path(path).parent_path() / "bench_bare_sdl").string();
    const std::string game = argv[1];
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;

    std::vector<double> bareMs, logoMs, gameMs;
    for (int r = 0; r < rounds; ++r) {
        bench::TempFolder data;
        const auto run = [&](const char* start) {
            return timeToFirstFrame({game, "--data", data.path().string(), "--size", "640x1136", "--start",
                                     start, "--frame-log", "/dev/fd/3"});
        };
        const double b = timeToFirstFrame({bareProgram});
        const double l = run("logo");
        const double g = run("gameplay");
        if (b < 0 || l < 0 || g < 0) {
            std::fprintf(stderr, "bench_startup: a program did not show a frame\n");
            return 1;
        }
        bareMs.push_back(b), logoMs.push_back(l), gameMs.push_back(g);
    }
    std::printf("startup/bare_ms %.3f\nstartup/logo_ms %.3f\nstartup/gameplay_ms %.3f\n", median(bareMs),
                median(logoMs), median(gameMs));
    return 0;
}
