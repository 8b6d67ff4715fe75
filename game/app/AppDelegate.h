#pragma once

#include <string>

// The object the host drives at launch, on the way to the background and back.
class AppDelegate {
public:
    // Which scene the launch runs first. Phones always start at the logo; the desktop host
    // and tests may start elsewhere ("gameplay" prepares the store and data as the logo
    // scene would and starts a game as after a skipped intro).
    enum class FirstScene { Logo, Title, Intro, GamePlay };

    void setFirstScene(FirstScene scene, int characterNumber = -1) {
        _firstScene = scene;
        _character = characterNumber;
    }

    // The host has made its stage (engine::Stage::current()) before calling these.
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // Sound preloads; called once from the launch sequence.
    void soundSetting();

    static FirstScene firstSceneFromName(const std::string& name, bool* ok = nullptr);

private:
    FirstScene _firstScene = FirstScene::Logo;
    int _character = -1;
};
