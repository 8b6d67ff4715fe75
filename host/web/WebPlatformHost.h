#pragma once

#include "host/session/DesktopPlatformHost.h"

namespace host {

// The phone's services in a browser. Leaderboards stay local as on the desktop (the data
// folder lives in the browser's storage); web addresses open in a new tab; sharing uses the
// browser's share sheet, or downloads the picture and copies the text; reminders do not
// exist on the web and are only logged.
class WebPlatformHost : public DesktopPlatformHost {
public:
    WebPlatformHost(std::filesystem::path dataDir, Services services);

    void disposableNotification(int id, const std::string& text, int seconds) override;
    void deleteNotifications() override;
    void everydayNotification(const std::string& text, int hour, int minute) override;
    void share(const std::string& text, const std::string& imagePath, bool withImage) override;

    // Opens an address in a new tab (the base class lets only http and https through).
    static bool openInNewTab(const std::string& url);
};

}  // namespace host
