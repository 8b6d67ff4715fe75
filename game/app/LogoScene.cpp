/*
 * Shows the logo, then a notice about signing in, then fades to black and moves to the title
 * scene, using the time on screen to load shared data and pictures. The steps form a chain: init()
 * starts the logo's actions, whose last one calls gameStartA(), which leads to gameStartB() and
 * gameStartC() in the same way. Waits and fades add up to about 4.8 seconds: 1.4 for the logo, 3.0
 * for the notice and 0.4 for the black layer.
 */
#include "game/app/LogoScene.h"

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/data/Assets.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "game/app/SceneFlow.h"
#include "game/app/StartupData.h"
#include "game/data/InfoData.h"
#include "game/gameplay/SoldierPictures.h"

using engine::Ref;

Ref<engine::Scene> LogoScene::createScene() {
    auto scene = engine::Scene::create();
    auto layer = engine::make<LogoScene>();
    // engine::make only constructs the layer; init() fills it and starts the chain.
    layer->init();
    scene->addChild(layer);
    return scene;
}

LogoScene::LogoScene() : ColorLayer(engine::Color4B{39, 53, 56, 255}) {}

bool LogoScene::init() {
    _winSize = engine::Stage::current().getWinSize();
    setContentSize(_winSize);
    // The first pictures this scene and the data need, read by the loader (where there is
    // one) while the saved game and the game's data are read here.
    engine::TextureCache& textures = engine::Stage::current().textures();
    for (const char* picture : {"Logo_Title.png", "BreakBlock_Images.png", "NumberFont.png"})
        textures.queue(picture);
    setData();

    // The pictures of every screen are read over the logo's frames.
    queueSharedPictures(engine::Stage::current().assets(), textures);

    // Loads the number font before the first game needs it.
    auto warmUp = engine::BitmapLabel::create("", "NumberFont.fnt");
    // The label is wanted only for the font it loads, so it leaves the layer again before a frame
    // can show it.
    addChild(warmUp);
    warmUp->removeFromParent();

    auto logo = engine::Sprite::create("Logo_Title.png");
    logo->setPosition(_winSize.width * 0.5f, _winSize.height * 0.5f - 2);
    addChild(logo);
    // Each callback captures this layer, and the actions run on its own children.
    logo->runAction(engine::Sequence::create({
        engine::DelayTime::create(1.2f),
        engine::FadeOut::create(0.2f),
        engine::CallFuncN::create([this](engine::Node* n) { gameStartA(n); }),
    }));
    return true;
}

void LogoScene::setData() {
    StartupData::setData();
}

// Uses the same language codes as the reminder text in AppDelegate.cpp, with English for the rest.
// The line breaks are placed by hand within each translation.
std::string LogoScene::noticeText(int language) {
    switch (language) {
        case 8:
            return std::string("Valcrest는 ") + "구글 플레이 서비스" +
                   " 로그인을 하셔야, \n모든 컨텐츠를 즐길 수 있습니다.\n\n 게임을 지우면 모든 정보가 "
                   "지워집니다.";
        case 9:
            return std::string("Valcrestは") + "\nグーグルプレイサービス" +
                   "にログインすることで、\n全てのコンテンツを楽しむことができます。\n\n "
                   "ゲームを削除したら、全ての情報が削除されます。";
        case 7:
            return std::string("Войдите в ") + "Google Play," +
                   "\nчтобы получить доступ\nк полному контенту игры.\n\nДанные игры будут\nудалены при "
                   "удалении "
                   "игры.";
        default:
            return std::string("Login to ") + "Google Play Game" +
                   "\nis required for access\nfor full game contents.\n\nYour play data will\n be deleted "
                   "when "
                   "uninstalled.";
    }
}

void LogoScene::gameStartA(engine::Node* sender) {
    // The logo has faded out by now and is not needed again.
    sender->removeFromParent();
    const int language = InfoData::getInstance()->getLanguageType();
    const bool japanese = language == 9;
    // Japanese has its own font and a smaller size, 24 rather than 32. The label's box is the
    // whole window, so centring the text in it centres it on screen.
    auto notice = engine::Label::createWithTTF(
        noticeText(language), japanese ? "irohamaru-mikami-Medium.ttf" : "Shadow9.ttf", japanese ? 24 : 32,
        _winSize, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    notice->setTextColor({253, 243, 213, 255});
    // Starts 88 below the centre and transparent; the MoveBy of 88 then brings it to the centre
    // exactly as the fade ends. Change both numbers together.
    notice->setPosition(_winSize.width * 0.5f, _winSize.height * 0.5f - 88);
    notice->setOpacity(0);
    addChild(notice);
    notice->runAction(engine::Sequence::create({
        engine::Together::create({engine::FadeIn::create(0.2f), engine::MoveBy::create(0.2f, {0, 88})}),
        engine::DelayTime::create(2.8f),
        engine::CallFuncN::create([this](engine::Node* n) { gameStartB(n); }),
    }));
}

void LogoScene::gameStartB(engine::Node* sender) {
    (void)sender;
    // Starts with zero alpha so that FadeIn can darken the screen gradually, and order 99 puts it
    // above the notice, which stays in place underneath.
    auto black = engine::ColorLayer::create({0, 0, 0, 0}, _winSize.width, _winSize.height);
    addChild(black, 99);
    black->runAction(engine::Sequence::create({
        engine::FadeIn::create(0.4f),
        engine::CallFuncN::create([this](engine::Node* n) { gameStartC(n); }),
    }));
}

void LogoScene::gameStartC(engine::Node* sender) {
    (void)sender;
    // Runs only once the black layer's fade is over, so the change of scene happens behind a
    // covered screen.
    engine::Stage::current().replaceScene(SceneFlow::titleScene());
}
