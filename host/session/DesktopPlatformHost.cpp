/*
 * Carries out platform requests on a desktop: notifications, web pages, sharing and leaderboards.
 * Pending notifications and best scores are kept in files, not in members; an update reads the
 * file, changes one entry and writes the whole set back. The browser and the clock are reached
 * through the services given to the constructor, which fills in system defaults for those left
 * empty. Requests are also logged, so their effect can be followed without a phone.
 */
#include "host/session/DesktopPlatformHost.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/data/AtomicFile.h"
#include "engine/data/Plist.h"

namespace host {
namespace {

using engine::format;
using engine::logInfo;
using engine::logWarning;

// Only web pages: anything else (file:, javascript:, a bare program name) could run or
// expose something on the player's machine.
bool isWebAddress(const std::string& url) {
    // Blanks, control characters and DEL fail this test. Bytes above 127 pass, because the
    // parameter is unsigned.
    const bool printable =
        std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > ' ' && c != 0x7f; });
    for (const std::string scheme : {"http://", "https://"}) {
        if (url.size() <= scheme.size()) continue;
        const bool match = std::equal(scheme.begin(), scheme.end(), url.begin(), [](char s, char u) {
            return s == char(std::tolower(static_cast<unsigned char>(u)));
        });
        if (match) return printable;
    }
    return false;
}

// The notifications file holds one record per line, so a line break inside a text would split its
// record when read back.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

}  // namespace

DesktopPlatformHost::DesktopPlatformHost(std::filesystem::path dataDir, Services services)
    : _dataDir(std::move(dataDir)), _services(std::move(services)) {
    // With both defaults in place, the other methods can call these functions without testing for
    // empty ones.
    if (!_services.openBrowser) _services.openBrowser = openWithSystem;
    if (!_services.now) _services.now = [] { return int64_t(std::time(nullptr)); };
}

bool DesktopPlatformHost::openWithSystem(const std::string& url) {
    // SDL_OpenURL returns 0 on success and -1 on error.
    return SDL_OpenURL(url.c_str()) == 0;
}

// ---- notifications

std::map<std::string, std::string> DesktopPlatformHost::readNotifications() const {
    // A file that cannot be opened gives an empty map, since the first getline fails.
    std::map<std::string, std::string> byKey;
    std::ifstream in(notificationsFile());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind, id;
        words >> kind >> id;
        // The line "once 7 1060 Hello" is stored whole under "once 7", so a rewrite puts it back
        // unchanged. Lines of another kind are not kept and vanish at the next rewrite.
        if (kind == "once") byKey["once " + id] = line;
        if (kind == "daily") byKey["daily"] = line;
    }
    return byKey;
}

void DesktopPlatformHost::writeNotifications(const std::map<std::string, std::string>& byKey) const {
    std::string text;
    // Lines come out in the text order of their keys: "daily" first, and "once 10" before "once
    // 2".
    for (const auto& [key, line] : byKey) text += line + "\n";
    engine::writeFileAtomically(notificationsFile(), text);
}

void DesktopPlatformHost::disposableNotification(int id, const std::string& text, int seconds) {
    // A negative delay counts as zero. With the clock at 1000, a delay of 60 gives 1060 and a
    // delay of -5 gives 1000.
    const int64_t due = _services.now() + std::max(seconds, 0);
    auto pending = readNotifications();
    // The id is part of the key, so a second request with the same id replaces the first.
    pending["once " + std::to_string(id)] =
        format("once %d %lld %s", id, (long long)due, oneLine(text).c_str());
    writeNotifications(pending);
    logInfo(format("Notification %d in %d s: %s", id, seconds, text.c_str()));
}

void DesktopPlatformHost::everydayNotification(const std::string& text, int hour, int minute) {
    auto pending = readNotifications();
    // There is one daily key, so a new request replaces the previous time and text. Hour 9 and
    // minute 5 are written as 09:05.
    pending["daily"] = format("daily %02d:%02d %s", hour, minute, oneLine(text).c_str());
    writeNotifications(pending);
    logInfo(format("Daily notification at %02d:%02d: %s", hour, minute, text.c_str()));
}

void DesktopPlatformHost::deleteNotifications() {
    std::error_code ec;
    // Without a file there is nothing to cancel, and skipping the write avoids creating an empty
    // one.
    if (std::filesystem::exists(notificationsFile(), ec)) writeNotifications({});
    logInfo("Notifications cancelled");
}

// ---- web and sharing

void DesktopPlatformHost::openURL(const std::string& url) {
    if (!isWebAddress(url)) {
        logWarning(format("Refused to open \"%s\": only http and https addresses are opened", url.c_str()));
        return;
    }
    logInfo(format("Opening %s", url.c_str()));
    if (!_services.openBrowser(url)) logWarning(format("Could not open %s: %s", url.c_str(), SDL_GetError()));
}

void DesktopPlatformHost::share(const std::string& text, const std::string& imagePath, bool withImage) {
    // Recorded before the checks below, so it is kept even when the picture is missing or the
    // clipboard fails. The path is left out when no picture was asked for.
    _lastShare = {text, withImage ? imagePath : std::string()};
    if (withImage) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(imagePath, ec))
            logWarning(format("Share: picture %s is missing", imagePath.c_str()));
    }
    // The clipboard belongs to SDL's video subsystem, so a run without video skips it and logs no
    // warning. Only the text is copied.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
        logWarning(format("Share: clipboard unavailable: %s", SDL_GetError()));
    logInfo(format("Share: %s%s%s", text.c_str(), withImage ? " with picture " : "",
                   withImage ? imagePath.c_str() : ""));
}

// ---- leaderboards

void DesktopPlatformHost::signIn() {
    _signedIn = true;
    logInfo("Signed in to the local leaderboards");
}

std::map<std::string, int64_t> DesktopPlatformHost::leaderboards() const {
    std::map<std::string, int64_t> boards;
    std::error_code ec;
    if (!std::filesystem::exists(leaderboardsFile(), ec)) return boards;
    const engine::Value root = engine::readPlistFile(leaderboardsFile());
    for (const auto& [id, best] : root.asValueMap()) boards[id] = best.asInt64();
    return boards;
}

void DesktopPlatformHost::submitScore(const std::string& leaderboardId, long score) {
    std::error_code ec;
    // This must come before the table is read and rewritten, or the new score would replace the
    // damaged file. Once the file is moved, leaderboards() finds none and the table starts empty.
    if (std::filesystem::exists(leaderboardsFile(), ec) &&
        engine::readPlistFile(leaderboardsFile()).type() != engine::Value::Type::Map) {
        // Keep the unreadable table for inspection rather than writing over the records.
        const auto aside = leaderboardsFile().string() + ".corrupt";
        std::filesystem::rename(leaderboardsFile(), aside, ec);
        logWarning(format("Leaderboards: unreadable table moved to %s", aside.c_str()));
    }
    auto boards = leaderboards();
    const auto it = boards.find(leaderboardId);
    // With a best of 500, scores of 400 and 500 are logged and leave the file alone; 501 goes on
    // to be stored.
    if (it != boards.end() && it->second >= score) {
        logInfo(format("Leaderboard %s: %ld (best stays %lld)", leaderboardId.c_str(), score,
                       (long long)it->second));
        return;
    }
    boards[leaderboardId] = score;
    engine::ValueMap table;
    // The file is replaced as a whole, so the other boards' records must be copied in along with
    // the new one.
    for (const auto& [id, best] : boards) table[id] = engine::Value(best);
    // The new best is announced only once the write has succeeded.
    if (engine::writeFileAtomically(leaderboardsFile(), engine::toPlistXml(engine::Value(std::move(table)))))
        logInfo(format("Leaderboard %s: new best %ld", leaderboardId.c_str(), score));
}

void DesktopPlatformHost::showLeaderboards() {
    const auto boards = leaderboards();
    if (boards.empty()) logInfo("Leaderboards: no scores yet");
    for (const auto& [id, best] : boards)
        logInfo(format("Leaderboard %s: %lld", id.c_str(), (long long)best));
}

}  // namespace host
