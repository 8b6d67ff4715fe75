#pragma once

#include <string>

namespace jnihost {

// The host application's classes the game calls, in JNI form ("com/example/Foo").
struct HostClassNames {
    std::string mainActivity;       // the application's own activity: notifications, version
    std::string frameworkActivity;  // the framework's activity: links and sharing
    std::string services;           // the framework's game services: sign-in and leaderboards
};

// The names this build was configured with.
HostClassNames defaultHostClassNames();

}  // namespace jnihost
