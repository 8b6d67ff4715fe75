#pragma once

#include <string>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"

// The first scene after launch: it writes the first-run values, loads the game data and
// the block sprite sheet, shows the logo and the sign-in notice, and gives way to the
// title 4.8 s after its creation. It takes no input.
class LogoScene : public engine::ColorLayer {
public:
    static engine::Ref<engine::Scene> createScene();

    LogoScene();
    std::string typeName() const override { return "LogoScene"; }

    bool init();
    void setData();
    void gameStartA(engine::Node* sender);
    void gameStartB(engine::Node* sender);
    void gameStartC(engine::Node* sender);

    // The notice for a language code; English for any code but 7, 8 and 9.
    static std::string noticeText(int language);

private:
    engine::Size _winSize;
};
