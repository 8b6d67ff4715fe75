/*
 * Carries out the game's platform requests with what a browser page can offer. Two JavaScript
 * functions embedded with EM_JS do the work in the page, and the methods hand them C strings and,
 * for a picture, a byte range in the module's memory. A share passes through the desktop base
 * class first and then goes to the page, while the reminder methods end in a log line. The page's
 * promises settle later, and no result of a share comes back to C++.
 */
#include "host/web/WebPlatformHost.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>

#include "engine/base/Log.h"

namespace host {
namespace {

// The page's share sheet where it takes files, else a download of the picture; the text goes
// to the share sheet or the clipboard.
// clang-format off
EM_JS(void, browserShare, (const char* text, const uint8_t* png, int pngSize), {
    const message = UTF8ToString(text);
    const bytes = pngSize > 0 ? HEAPU8.slice(png, png + pngSize) : null;
    const file = bytes ? new File([bytes], "Share.png", {type : "image/png"}) : null;
    const data = file ? {text : message, files : [file]} : {text : message};
    const fallback = () => {
        if (file) {
            const link = document.createElement("a");
            link.href = URL.createObjectURL(file);
            link.download = "Share.png";
            document.body.appendChild(link);
            link.click();
            link.remove();
            // The click only starts the download, so the object URL has to outlive it; it is
            // released after ten seconds to free the picture's bytes.
            setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        }
        if (navigator.clipboard) navigator.clipboard.writeText(message).catch(() => {});
    };
    if (navigator.share && (!navigator.canShare || navigator.canShare(data))) {
        // An AbortError means the player closed the share sheet, so a download then would go
        // against that choice. Other failures take the fallback.
        navigator.share(data).catch((e) => {
            if (e && e.name !== "AbortError") fallback();
        });
    } else {
        fallback();
    }
});
// clang-format on

// clang-format off
EM_JS(int, browserOpen, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    // With noopener the browser hands back null even when the tab opened.
    return 1;
});
// clang-format on

}  // namespace

WebPlatformHost::WebPlatformHost(std::filesystem::path dataDir, Services services)
    : DesktopPlatformHost(std::move(dataDir), std::move(services)) {}

bool WebPlatformHost::openInNewTab(const std::string& url) {
    // True means that the request was made, not that a tab appeared, because browserOpen returns 1
    // in every case.
    return browserOpen(url.c_str()) != 0;
}

void WebPlatformHost::disposableNotification(int id, const std::string& text, int seconds) {
    engine::logInfo(engine::format("Reminders are not available in a browser: not scheduling %d in %d s: %s",
                                   id, seconds, text.c_str()));
}

void WebPlatformHost::deleteNotifications() {
    engine::logInfo("Reminders are not available in a browser: nothing to cancel");
}

void WebPlatformHost::everydayNotification(const std::string& text, int hour, int minute) {
    engine::logInfo(engine::format("Reminders are not available in a browser: not scheduling %02d:%02d: %s",
                                   hour, minute, text.c_str()));
}

void WebPlatformHost::share(const std::string& text, const std::string& imagePath, bool withImage) {
    DesktopPlatformHost::share(text, imagePath, withImage);  // keeps lastShare and logs
    std::string png;
    if (withImage) {
        // A file that cannot be opened leaves png empty, and the size of 0 makes the page share
        // the text alone.
        std::ifstream in(imagePath, std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // browserShare slices the bytes out of the heap, which copies them before it returns, so png
    // may go out of scope while the share is still running.
    browserShare(text.c_str(), reinterpret_cast<const uint8_t*>(png.data()), int(png.size()));
}

}  // namespace host
