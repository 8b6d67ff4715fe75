/*
 * Stands in for the platform in tests by keeping requests in a single ordered list. A test sets
 * the answers beforehand, lets the game run, then reads the list whole or by operation.
 */
#pragma once

#include <string>
#include <vector>

#include "game/platform/PlatformHost.h"

// A host application that does nothing but remember what it was asked.
class RecordingPlatformHost : public PlatformHost {
public:
    struct Call {
        std::string op;  // the PlatformHost operation name, e.g. "disposableNotification"
        // In parameter order as text; empty for operations without parameters.
        std::vector<std::string> args;
    };

    void setSignedIn(bool on) { _signedIn = on; }
    void setVersion(std::string v) { _version = std::move(v); }

    // A reference to the live list, which grows with later requests and is emptied by clear();
    // callsTo() gives a separate copy.
    const std::vector<Call>& calls() const { return _calls; }
    std::vector<Call> callsTo(const std::string& op) const;
    // Forgets the requests only; the sign-in state and version stay set.
    void clear() { _calls.clear(); }

    void disposableNotification(int id, const std::string& text, int seconds) override;
    void deleteNotifications() override;
    void everydayNotification(const std::string& text, int hour, int minute) override;
    void openURL(const std::string& url) override;
    void share(const std::string& text, const std::string& imagePath, bool withImage) override;
    std::string checkVersion() override;
    bool isSignedIn() override;
    void signIn() override;
    void showLeaderboards() override;
    void submitScore(const std::string& leaderboardId, long score) override;

private:
    void record(std::string op, std::vector<std::string> args = {});

    std::vector<Call> _calls;
    bool _signedIn = false;
    std::string _version = "1.0";
};
