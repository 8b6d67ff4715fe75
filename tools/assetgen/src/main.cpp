/*
 * Runs the asset generator from the command line. The argument count and the first argument choose
 * between printing help, writing all the assets into a directory, and drawing one PNG sheet or
 * scene. Both drawing modes first fill a fresh AssetSet through generateAll, then pass it to
 * write, makePreview or makeContactSheet. The exit code is 0 on success, 1 when generating,
 * matching or saving fails, and 2 for a command line it can't use.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "Generator.h"
#include "Preview.h"
#include "Sheet.h"
#include "core/Png.h"

namespace {

constexpr const char* kUsage =
    "usage: valcrest-assetgen OUT_DIR\n"
    "       valcrest-assetgen --sheet KIND FILE.png [--divisor N]\n"
    "       valcrest-assetgen --help\n"
    "OUT_DIR receives every picture, sprite sheet, font, particle file, sound and GameData.plist.\n"
    "--sheet draws a contact sheet instead, at 1/N size (N 1, 2 or 4; default 2).\n"
    "KIND is a picture group (blocks, stage, atlas, characters, cards, effects, bullets, hud,\n"
    "screens, title, captions, fonts, particles, web) or name:PATTERN for the pictures whose\n"
    "name starts with PATTERN ('*' matches any text); scene:gameplay, scene:gameover,\n"
    "scene:title, scene:characters and scene:intro lay the pictures out as the game would.\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // A lone argument starting with a dash is not taken as a directory, so a mistyped option
        // ends in the usage text.
        if (argc == 2 && argv[1][0] != '-') {
            const auto start = std::chrono::steady_clock::now();
            assetgen::AssetSet assets;
            assetgen::generateAll(assets);
            if (!assets.write(argv[1])) return 1;
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            std::printf("valcrest-assetgen: %zu pictures and the other assets written to %s in %.2f s\n",
                        assets.pictures().size(), argv[1], s);
            return 0;
        }
        // The program name, --sheet, KIND and FILE make four; --divisor N makes six. A --divisor
        // without its number makes five and falls through to usage.
        if ((argc == 4 || argc == 6) && std::string(argv[1]) == "--sheet") {
            int divisor = 2;
            if (argc == 6) {
                if (std::string(argv[4]) != "--divisor") return usage();
                // atoi gives 0 for text with no leading number, so the check below turns "abc"
                // away just as it does 3.
                divisor = std::atoi(argv[5]);
                if (divisor != 1 && divisor != 2 && divisor != 4) return usage();
            }
            assetgen::AssetSet assets;
            assetgen::generateAll(assets);
            assetgen::Canvas sheet;
            const std::string kind = argv[2];
            // Searching backwards from position 0 can match only at the start, which makes this a
            // prefix test.
            if (kind.rfind("scene:", 0) == 0) {
                if (!assetgen::makePreview(assets, kind, divisor, sheet)) return usage();
                return assetgen::savePng(sheet, argv[3]) ? 0 : 1;
            }
            const int n = assetgen::makeContactSheet(assets, kind, divisor, sheet);
            if (n == 0) {
                std::fprintf(stderr, "valcrest-assetgen: no picture of kind %s\n", argv[2]);
                return 1;
            }
            if (!assetgen::savePng(sheet, argv[3])) return 1;
            std::printf("valcrest-assetgen: %d pictures on %s\n", n, argv[3]);
            return 0;
        }
        return usage();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "valcrest-assetgen: %s\n", e.what());
        return 1;
    }
}
