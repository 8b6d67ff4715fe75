// The story intro: the stage, the typed story, the falling walls, the skip and the
// hand-over to the gameplay scene.

#include "game/intro/IntroScene.h"

#include <cstdlib>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/action/Ease.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/TextureCache.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "game/app/Inspector.h"
#include "game/app/Steps.h"
#include "game/data/GameAudio.h"
#include "game/data/GameData.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/gameplay/PlayField.h"
#include "game/gameplay/SoldierPictures.h"
#include "game/gameplay/StageStrips.h"
#include "game/hud/UILayer.h"
#include "game/intro/LabelTypingEffect.h"

using engine::FiniteTimeAction;
using engine::Ref;
using engine::Vec2;
using steps::call;
using steps::moveTo;
using steps::wait;

// Points at the intro that ran init() last. The destructor clears it, so introState() can ask for
// it at any moment and gets null once that intro is gone.
IntroScene* IntroScene::_Intro_Self = nullptr;

namespace {

// The name under which markActionA_CallFunc_0() files the mark beneath the soldier, and by which
// the third wall landing finds it again.
constexpr const char* kMarkName = "Mark";
constexpr float kBackgroundLoopTime = 16.0f;
constexpr float kBottomLoopTime = 3.4f;
// Distance from the screen's centre line to the inner edge of a wall on either side, so the open
// shaft is 2 * 88 = 176 wide.
constexpr float kWallHalfGap = 88;
constexpr float kWallFallTime = 0.6f;
constexpr float kWallFallEase = 8;
// Waits before the pieces drop, by wall index. With the 0.6 s fall they land at 0.7, 1.1, 1.7,
// 2.1, 2.7 and 3.1 s. Index 5 must stay the last to land, because its landing is what ends the
// intro.
constexpr float kWallDelays[6] = {0.1f, 0.5f, 1.1f, 1.5f, 2.1f, 2.5f};

// Snapshot for the inspector section registered in init(). It goes through the static pointer
// rather than a captured one, so the section can outlive the scene and then reports null.
nlohmann::json introState() {
    const IntroScene* intro = IntroScene::_Intro_Self;
    if (!intro) return nullptr;
    return {{"_characterNumber", intro->characterNumber()},
            {"_wallNumbers", intro->wallNumbers()},
            {"_bottomNumber", intro->bottomNumber()},
            {"_isSkipEnabled", intro->isSkipEnabled()},
            {"_sentenceIndex", intro->sentenceIndex()},
            {"_lineIndex", intro->lineIndex()},
            {"IntroChracterState", static_cast<int>(intro->characterState())}};
}

}  // namespace

Ref<engine::Scene> IntroScene::createScene() {
    auto scene = engine::Scene::create();
    auto layer = engine::make<IntroScene>();
    if (!layer->init()) return nullptr;
    scene->addChild(layer);
    return scene;
}

// Seeds the generator before init() draws from it: setDatas() picks the six wall pictures and
// settings() the ground strip. The seed counts whole seconds.
IntroScene::IntroScene() : ColorLayer(engine::Color4B{0, 0, 0, 255}) {
    srand48(engine::Stage::current().clock().unixSeconds());
}

// A newer intro may have taken the pointer over in its own init(), so only the instance it still
// names may clear it.
IntroScene::~IntroScene() {
    if (_Intro_Self == this) _Intro_Self = nullptr;
}

// The order matters: setDatas() supplies the character number that both the picture release and
// settings() use, and settings() builds the nodes that the actions started by firstIntroAction()
// work on.
bool IntroScene::init() {
    engine::Stage& stage = engine::Stage::current();
    _winSize = stage.getWinSize();
    setContentSize(_winSize);
    _Intro_Self = this;
    Inspector::addSection("IntroScene", introState);

    _keyListener = engine::EventListenerKeyboard::create();
    _keyListener->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    stage.events().addListenerWithSceneGraphPriority(_keyListener, this);

    setDatas();
    // Only the soldier about to play keeps its pictures.
    releaseOtherSoldiers(stage.textures(), _characterNumber);
    // The HUD's letters, over the intro's frames rather than in the one that builds the game.
    UILayer::queueLetters();
    settings();
    firstIntroAction();
    return true;
}

// The listener may already have been dropped by gameStartActionF_CallFunc_0(); the second removal
// then finds no listener and returns.
void IntroScene::cleanup() {
    removeAndroidListenerAction();
    ColorLayer::cleanup();
}

// Maps the stored language number to a key inside "Intro_Text". Numbers not listed fall back to
// English. Number 9 is tested again in gameStartActionAA_CallFunc_1() to choose font and size, so
// the two places must agree.
const char* IntroScene::languageKey(int language) {
    switch (language) {
        case 8:
            return "kr";
        case 9:
            return "jp";
        case 7:
            return "ru";
        default:
            return "en";
    }
}

void IntroScene::setDatas() {
    _isSkipEnabled = false;
    InfoData* info = InfoData::getInstance();
    const char* language = languageKey(info->getLanguageType());
    // Two lookups deep: the "Intro_Text" table, then the language inside it. If nothing is found
    // the intro still starts; sentenceCount() is then 0, so the first typing callback goes
    // straight to the closing branch.
    _introText = GameData::dictionary(GameData::dictionary(InfoData::dataSet(), "Intro_Text"), language);
    if (_introText.empty())
        engine::logError(engine::format("the game data has no intro text for \"%s\"", language));

    _characterNumber = info->getIntroCharacterNumber();
    if (const engine::ValueMap* data = InfoData::characterData(_characterNumber)) {
        _characterData = *data;
    } else {
        engine::logError(engine::format("the game data has no entry for character %d", _characterNumber));
    }
    // Gives each piece picture 0 or 1. The numbers are kept because they are used twice: for the
    // file names of the falling walls and in the hand-over by setEndData(), which also covers a
    // skip before any wall has been made.
    for (int& wall : _wallNumbers) wall = static_cast<int>(lrand48() % 2);
}

void IntroScene::settings() {
    const float w = _winSize.width;
    const float h = _winSize.height;

    _gameLayer = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, w, h);
    addChild(_gameLayer);
    _textLayer = engine::Layer::create();
    // Depth 20 keeps the story above the stage, while the opening cover and the skip's black layer
    // sit above both at 99. Being outside the game layer, the text does not move when the stage
    // shakes.
    addChild(_textLayer, 20);

    // The ground strip keeps its picture number as its tag; the intro's end hands it to the game.
    const int bottomNumber = static_cast<int>(lrand48() % 3);
    const StageStrips stage = StageStrips::build(*_gameLayer, bottomNumber);
    _backgroundParallax = stage.background;
    _bottomParallax = stage.bottom;
    _bottomParallax->setTag(bottomNumber);

    _characterSprite = engine::Sprite::createPixelArt(characterPicture("Normal", 0));
    // Anchored at the bottom centre, so the position is that of the feet and the soldier stands on
    // the floor line whatever the picture's height.
    _characterSprite->setAnchorPoint({0.5f, 0});
    _characterSprite->setPosition(w / 2, PlayField::kFloorY);
    _gameLayer->addChild(_characterSprite, 1);

    // The tap area covers the whole screen and exists from the start; taps that come too early are
    // turned away by canSkip(), not by the item.
    _skipItem = engine::TapArea::create(_winSize, [this](engine::Node* sender) { skipButtonAction(sender); });
    _skipItem->setAnchorPoint({0, 0});
    _skipItem->setPosition(0, 0);
    auto menu = engine::Menu::create({_skipItem});
    menu->setPosition(0, 0);
    _gameLayer->addChild(menu);
}

std::string IntroScene::characterPicture(const char* kind, int frame) const {
    return engine::format("Character%s_%d_%d.png", kind, _characterNumber, frame);
}

// Switches picture, state and loop together. For Running and character 3 the pictures are
// CharacterRun_3_0.png, CharacterRun_3_1.png and so on, and the data fields are Run_ImageCount and
// Run_AnimationTime. Frame 0 is set first, so the right pose shows even when the data allows no
// animation.
void IntroScene::setCharacterAnimationAction(IntroChracterState state) {
    engine::Sprite& character = *_characterSprite;
    // The previous loop runs forever; left alive it would keep putting its own frames over the new
    // ones.
    character.stopAllActions();
    _characterState = state;
    const char* kind = state == Running ? "Run" : "Normal";
    const std::string prefix = state == Running ? "Run_" : "Normal_";
    character.setTexture(characterPicture(kind, 0));
    character.setPixelArt();

    const int count = GameData::field(_characterData, prefix + "ImageCount").asInt();
    const float perFrame = GameData::field(_characterData, prefix + "AnimationTime").asFloat();
    // An animation without frames or time would loop without end inside one frame.
    if (count <= 0 || perFrame <= 0) return;
    auto animation = engine::Animation::create();
    for (int i = 0; i < count; ++i) animation->addSpriteFrameWithFile(characterPicture(kind, i));
    animation->setPixelArt();
    // The data's time is per frame, not per cycle: 4 frames at 0.1 give a loop of 0.4 s.
    animation->setDelayPerUnit(perFrame);
    character.runAction(engine::Forever::create(engine::Animate::create(animation)));
}

// ---- the story

void IntroScene::firstIntroAction() {
    // The black cover hides the start. At 0.4 s the run begins beneath it, then it fades for 0.3
    // s, and at 0.7 s skipping is switched on just before the cover removes itself.
    auto cover = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 255}, _winSize.width, _winSize.height);
    addChild(cover, 99);
    cover->runAction(engine::Sequence::create(
        {wait(0.4f), call([this] { gameStartActionA_CallFunc_0(); }), engine::FadeOut::create(0.3f),
         call([this] { gameStartIntroFlagChange_CallFunc_0(); }), engine::RemoveSelf::create()}));
}

// Starts everything that moves during the story: the soldier's run, its dust, the two strips and,
// after 1.5 s, the first line of text.
void IntroScene::gameStartActionA_CallFunc_0() {
    setCharacterAnimationAction(Running);

    const Vec2 feet = _characterSprite->getPosition();
    _runParticle = engine::ParticleSystem::create("Particle_Run.plist");
    if (_runParticle) {
        _runParticle->setPosition(feet.x - 18, feet.y + 18);
        _runParticle->setBlendAdditive(false);
        _runParticle->setAutoRemoveOnFinish(true);
        _runParticle->setPixelArt();
        _gameLayer->addChild(_runParticle);
    }

    // Both strips scroll one background tile, then start over from where they began.
    const Ref<engine::Node> tile =
        _backgroundParallax->getChildren().empty() ? nullptr : _backgroundParallax->getChildren().front();
    // The scaled width is the distance after which the next tile stands where the first began, so
    // the jump back to 0 does not show. Without a tile the window's width is used instead.
    const float tileW = tile ? tile->getContentSize().width * tile->getScaleX() : _winSize.width;
    auto loop = [tileW](float seconds) {
        return engine::Forever::create(engine::Sequence::create(
            {engine::MoveBy::create(seconds, Vec2{-tileW, 0}), engine::Place::create(Vec2{0, 0})}));
    };
    _backgroundParallax->runAction(loop(kBackgroundLoopTime));
    // Same distance in 3.4 s instead of 16 s, so the ground passes about 4.7 times as fast as the
    // background and gives depth.
    _bottomParallax->runAction(loop(kBottomLoopTime));

    _sentenceIndex = 0;
    _lineIndex = 0;
    _textLayer->runAction(
        engine::Sequence::create({wait(1.5f), engine::CallFuncN::create([this](engine::Node* sender) {
                                      gameStartActionAA_CallFunc_1(sender, false);
                                  })}));
}

void IntroScene::gameStartIntroFlagChange_CallFunc_0() {
    _isSkipEnabled = true;
}

int IntroScene::sentenceCount() const {
    return static_cast<int>(_introText.size());
}

const engine::ValueMap& IntroScene::sentence(int index) const {
    return GameData::dictionary(_introText, engine::format("Sentence_%d", index));
}

// Spreads the lines evenly around the text centre, first line highest. Three lines get +1, 0 and
// -1 steps; two lines get +0.5 and -0.5. Counts outside 2 to 5 give 0, which centres a single
// line.
float IntroScene::lineOffset(int lines, int line) {
    if (lines < 2 || lines > 5) return 0;
    return kLineStep * (static_cast<float>(lines - 1) / 2 - static_cast<float>(line));
}

// Types one line. With nextSentence set it first moves to the next sentence, and _lineIndex must
// already be back at 0; gameStartActionAB_CallFunc_0() does that before the fade starts.
void IntroScene::gameStartActionAA_CallFunc_1(engine::Node* sender, bool nextSentence) {
    (void)sender;
    if (nextSentence) ++_sentenceIndex;
    const engine::ValueMap& lines = sentence(_sentenceIndex);
    const int lineCount = static_cast<int>(lines.size());
    const std::string text = GameData::field(lines, engine::format("Line_%d", _lineIndex)).asString();
    const float offset = lineOffset(lineCount, _lineIndex);
    // Advanced after text and offset are taken, so when the typing callback runs _lineIndex equals
    // the number of lines begun, which is what the callback compares with the line count.
    ++_lineIndex;

    const bool japanese = InfoData::getInstance()->getLanguageType() == 9;
    auto label = engine::Label::createWithTTF("", japanese ? "irohamaru-mikami-Medium.ttf" : "DungGeunMo.ttf",
                                              japanese ? 26 : 36);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(_winSize.width / 2, _winSize.height / 2 + kTextCentreAbove + offset);
    label->setColor(kTextColor);
    _textLayer->addChild(label);
    // The finished line's callback drives the story onward; no timer here decides when the next
    // line comes.
    LabelTypingEffect::typeMessage(label.get(), text, kLetterInterval, kTextColor,
                                   [this] { gameStartActionAB_CallFunc_0(); });
    // Tall phones are narrower than a long line: shrink it rather than cut its ends off.
    const float room = _winSize.width - 2 * kTextSideMargin;
    const float width = label->getContentSize().width;
    // With 400 of room a label 500 wide is scaled to 0.8; one that fits keeps its size.
    if (width > room) label->setScale(room / width);
}

// Chooses what follows a typed line. In a sentence of two lines, the first ends with _lineIndex 1,
// so the second starts after 0.1 s; the second ends with 2, so the sentence stays for 1.8 s and
// then fades, towards the next sentence or, after the last one, towards the walls.
void IntroScene::gameStartActionAB_CallFunc_0() {
    const int lineCount = static_cast<int>(sentence(_sentenceIndex).size());
    if (_lineIndex < lineCount) {
        _textLayer->runAction(
            engine::Sequence::create({wait(0.1f), engine::CallFuncN::create([this](engine::Node* sender) {
                                          gameStartActionAA_CallFunc_1(sender, false);
                                      })}));
    } else if (_sentenceIndex < sentenceCount() - 1) {
        _lineIndex = 0;
        _textLayer->runAction(
            engine::Sequence::create({wait(1.8f), call([this] { gameStartActionAC_CallFunc_0(); })}));
    } else {
        _textLayer->runAction(
            engine::Sequence::create({wait(1.8f), call([this] { gameStartActionAD_CallFunc_0(); })}));
    }
}

void IntroScene::gameStartActionAC_CallFunc_0() {
    fadeOutLines(engine::CallFuncN::create(
        [this](engine::Node* sender) { gameStartActionAA_CallFunc_1(sender, true); }));
}

void IntroScene::gameStartActionAD_CallFunc_0() {
    fadeOutLines(call([this] { gameStartActionB_CallFunc_0(); }));
}

// Every line fades out; the last one waits and goes on with `next`. A faded line has
// served, so it leaves the text layer.
void IntroScene::fadeOutLines(Ref<FiniteTimeAction> next) {
    const std::vector<Ref<engine::Node>> lines = _textLayer->getChildren();
    // With no line to carry `next`, the layer itself waits 1.1 s, the same time as the fade and
    // pause of a real line, so the pace is unchanged.
    if (lines.empty()) {
        _textLayer->runAction(engine::Sequence::create({wait(0.3f + 0.8f), next}));
        return;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 < lines.size()) {
            lines[i]->runAction(
                engine::Sequence::create({engine::FadeOut::create(0.3f), engine::RemoveSelf::create()}));
        } else {
            // Exactly one line carries `next`; on every line it would run once per line and start
            // the following step several times. It comes before the removal, so it runs while its
            // label is still in the layer.
            lines[i]->runAction(engine::Sequence::create(
                {engine::FadeOut::create(0.3f), wait(0.8f), next, engine::RemoveSelf::create()}));
        }
    }
}

// Ends the run. The strips freeze where they are, and without a skip setEndData() later passes on
// those very positions. The ground shake takes 0.48 s and, after a further 0.2 s, leads on to the
// walls, while the mark runs on its own clock alongside.
void IntroScene::gameStartActionB_CallFunc_0() {
    _textLayer->setVisible(false);
    _backgroundParallax->stopAllActions();
    _bottomParallax->stopAllActions();
    if (_runParticle) _runParticle->stopSystem();
    setCharacterAnimationAction(Standing);
    GameAudio::playEffect("Sound_IntroBottom.wav");

    _gameLayer->runAction(engine::Sequence::create(
        {moveTo(0.04f, 4, 0), moveTo(0.08f, -4, 0), moveTo(0.08f, 6, 0), moveTo(0.08f, -6, 0),
         moveTo(0.08f, 6, 0), moveTo(0.08f, -6, 0), moveTo(0.04f, 0, 0), wait(0.2f),
         call([this] { gameStartActionC_CallFunc_0(); })}));
    markActionA_CallFunc_0();
}

// The mark is a child of the soldier, placed at the top centre of its picture, and starts at scale
// 0 so that it stays unseen until it pops after 0.5 s.
void IntroScene::markActionA_CallFunc_0() {
    auto mark = engine::Sprite::createPixelArt("GP_Mark_0.png");
    mark->setName(kMarkName);
    mark->setAnchorPoint({0.5f, 0});
    const engine::Size character = _characterSprite->getContentSize();
    mark->setPosition(character.width / 2, character.height);
    mark->setScale(0);
    mark->setRotation(20);
    _characterSprite->addChild(mark);

    auto pop = engine::Together::create({engine::Sequence::create({engine::ScaleTo::create(0.08f, 1.4f),
                                                                   engine::ScaleTo::create(0.04f, 1.0f)}),
                                         engine::EaseBounceOut::create(engine::RotateTo::create(0.3f, 0))});
    mark->runAction(engine::Sequence::create(
        {wait(0.5f), pop, wait(1.0f), engine::ScaleTo::create(0.1f, 0),
         engine::CallFuncN::create([this](engine::Node* node) { markOneAction_CallFunc_1(node); })}));
    // Run on the scene, not on the mark, so the later stop of the mark's actions cannot cut the
    // sound off. It plays 0.1 s into the pop.
    runAction(engine::Sequence::create({wait(0.6f), call([this] { sound_ChPop_EF_CallFunc_0(); })}));
}

// The node must be the mark sprite, since it is cast without a check. It has just shrunk to 0, so
// the change of picture is not seen; the new one pops up after 1 s, with its sound 0.1 s ahead.
void IntroScene::markOneAction_CallFunc_1(engine::Node* mark) {
    static_cast<engine::Sprite*>(mark)->setTexture("GP_Mark_1.png");
    static_cast<engine::Sprite*>(mark)->setPixelArt();
    mark->runAction(engine::Sequence::create(
        {wait(1.0f), engine::ScaleTo::create(0.07f, 1.4f), engine::ScaleTo::create(0.035f, 1.0f)}));
    runAction(engine::Sequence::create({wait(0.9f), call([this] { sound_ChPop_EF_CallFunc_0(); })}));
}

// Puts the stage exactly back at its origin, then leaves a pause of 1.2 s before the first wall is
// released.
void IntroScene::gameStartActionC_CallFunc_0() {
    _gameLayer->stopAllActions();
    _gameLayer->setPosition(0, 0);
    runAction(engine::Sequence::create({wait(1.2f), call([this] { gameStartActionD_CallFunc_0(); })}));
}

void IntroScene::gameStartActionD_CallFunc_0() {
    const float w = _winSize.width;
    const float h = _winSize.height;
    for (int i = 0; i < 6; ++i) {
        auto wall = engine::Sprite::createPixelArt(
            engine::format("GP_Wall_%d_%d.png", i, _wallNumbers[static_cast<size_t>(i)]), 4);
        // Even indices are right-hand pieces and odd ones left-hand; i / 2 is the row, counted
        // from the bottom. The same parity test returns in wallAction_CallFunc_1() and
        // addWallDust().
        const bool right = i % 2 == 0;
        const float x = right ? w / 2 + kWallHalfGap : w / 2 - kWallHalfGap;
        // Starting higher by the row's own offset makes every piece fall equally far. With rows at
        // 100 and 300 and a height of 1000, the starts are 1000 and 1200, and both fall 900 in the
        // same time.
        const float rise = PlayField::kWallRowY[i / 2] - PlayField::kWallRowY[0];
        // The anchor lies on the piece's inner edge, so pictures of different widths still leave
        // the same gap.
        wall->setAnchorPoint({right ? 0.0f : 1.0f, 0});
        wall->setPosition(x, h + rise);
        _gameLayer->addChild(wall);
        wall->runAction(engine::Sequence::create(
            {wait(kWallDelays[i]),
             engine::EaseIn::create(
                 engine::MoveTo::create(kWallFallTime, Vec2{x, PlayField::kWallRowY[i / 2]}), kWallFallEase),
             engine::CallFuncN::create([this, i](engine::Node* node) { wallAction_CallFunc_1(node, i); })}));
    }
}

// Runs once per landing: sound, dust and a fresh shake of the stage. Index 2 also changes the
// mark, and index 5 carries the step that ends the intro.
void IntroScene::wallAction_CallFunc_1(engine::Node* wall, int index) {
    GameAudio::playEffect("Sound_IntroBlock.wav");
    // Starts the shake from rest, so offsets from an unfinished one cannot remain. A shake lasts
    // 0.24 s and landings are planned at least 0.4 s apart.
    _gameLayer->stopAllActions();
    _gameLayer->setPosition(0, 0);

    const engine::Size piece = wall->getContentSize();
    if (auto dust = engine::ParticleSystem::create("Particle_Wall.plist")) {
        dust->setPosition(piece.width / 2, 2);
        dust->setBlendAdditive(false);
        dust->setAutoRemoveOnFinish(true);
        dust->setPixelArt();
        dust->setScale(0.75f);
        if (index % 2 == 1) dust->setAngle(-45);
        wall->addChild(dust, 4);
        _wallParticles.push_back(dust);
    }
    if (index < 2) addWallDust(static_cast<engine::Sprite&>(*wall), index);

    steps::Steps shake{moveTo(0.03f, 0, -4), moveTo(0.06f, 0, 4), moveTo(0.06f, 0, -6), moveTo(0.06f, 0, 6),
                       moveTo(0.03f, 0, 0)};
    // The ending hangs on the game layer's own action list, 0.44 s after the last landing.
    // Anything that stops that layer's actions in between would also cancel the hand-over.
    if (index == 5) {
        shake.push_back(wait(0.2f));
        shake.push_back(call([this] { gameStartActionE_CallFunc_0(); }));
    }
    _gameLayer->runAction(engine::Sequence::create(std::move(shake)));

    if (index == 2) {
        if (engine::Node* mark = _characterSprite->getChildByName(kMarkName)) {
            // Clears any scaling still under way from the earlier pop, which would otherwise pull
            // against the shrink to 0.
            mark->stopAllActions();
            mark->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(0.03f, 0),
                 engine::CallFuncN::create([this](engine::Node* node) { markTwoAction_CallFunc_1(node); })}));
        }
    }
}

// Two puffs at the inner foot of a lowest piece: they flatten out, drift into the shaft
// and fade.
void IntroScene::addWallDust(engine::Sprite& wall, int index) {
    struct Puff {
        float inset, rotation, spreadX, spreadY, drift, opacity, fade;
    };
    static constexpr Puff kPuffs[2] = {{12, 0, 1.25f, 0.75f, 3, 200, 0.08f},
                                       {10, 12, 1.0f, 1.0f, 2, 80, 0.15f}};
    // A left piece has its inner edge at its full width, a right piece at 0. For a width of 200
    // the first puff sits at 188 or at 12, and `away` points its drift towards the middle of the
    // screen in both cases.
    const bool leftPiece = index % 2 == 1;
    const float width = wall.getContentSize().width;
    const float away = leftPiece ? 1.0f : -1.0f;
    for (const Puff& p : kPuffs) {
        auto puff = engine::Sprite::createPixelArt("GP_Wall_EF.png");
        puff->setAnchorPoint({leftPiece ? 0.0f : 1.0f, 0});
        puff->setPosition(leftPiece ? width - p.inset : p.inset, 0);
        puff->setRotation(leftPiece ? -p.rotation : p.rotation);
        puff->setScale(0);
        puff->setOpacity(0);
        wall.addChild(puff, 1);
        // The three scalings add up to 0.15 s, the same as the drift, so both end together before
        // the fade. The first puff lives 0.23 s in all, the second 0.30 s.
        auto spread =
            engine::Sequence::create({engine::ScaleTo::create(0.03f, 0.75f, 0.25f),
                                      engine::ScaleTo::create(0.08f, p.spreadX, p.spreadY),
                                      engine::ScaleTo::create(0.04f, p.spreadX * 1.1f, p.spreadY * 1.05f)});
        puff->runAction(engine::Sequence::create(
            {engine::Together::create({spread, engine::MoveBy::create(0.15f, Vec2{away * p.drift, 0}),
                                       engine::FadeTo::create(0.11f, static_cast<uint8_t>(p.opacity))}),
             engine::FadeOut::create(p.fade),
             engine::CallFuncN::create([this](engine::Node* node) { remove_CallFunc_1(node); })}));
    }
}

// Shows the last picture of the mark, again swapped at scale 0. It stays for 1.2 s and shrinks
// away, but the node remains under the soldier.
void IntroScene::markTwoAction_CallFunc_1(engine::Node* mark) {
    static_cast<engine::Sprite*>(mark)->setTexture("GP_Mark_2.png");
    static_cast<engine::Sprite*>(mark)->setPixelArt();
    mark->runAction(engine::Sequence::create({wait(0.1f), engine::ScaleTo::create(0.07f, 1.4f),
                                              engine::ScaleTo::create(0.035f, 1.0f), wait(1.2f),
                                              engine::ScaleTo::create(0.06f, 0)}));
    runAction(engine::Sequence::create({wait(0.1f), call([this] { sound_ChPop_EF_CallFunc_0(); })}));
}

void IntroScene::gameStartActionE_CallFunc_0() {
    // A skip has handed over and is fading out to the game already.
    if (_isEndDataSet) return;
    // Closes the skip before the last 0.52 s, so a tap or the Back key in that time cannot start a
    // second exit.
    setEndData(false);
    runAction(engine::Sequence::create({wait(0.52f), call([this] { gameStartActionF_CallFunc_0(); })}));
}

// Both endings meet here. The flag is set before the game scene is built, so a repeated call
// returns at once, and the key listener goes first so that Back no longer reaches the intro.
void IntroScene::gameStartActionF_CallFunc_0() {
    if (_isLeaving) return;
    _isLeaving = true;
    removeAndroidListenerAction();
    auto game = GamePlayScene::createScene();
    if (!game) {
        engine::logError("the gameplay scene could not be made; the intro stays");
        return;
    }
    engine::Stage::current().replaceScene(game);
}

// ---- the end and the skip

void IntroScene::setEndData(bool isSkip) {
    _isSkipEnabled = false;
    _isEndDataSet = true;
    InfoData::getInstance()->setIntroData(isSkip, _wallNumbers, _backgroundParallax->getPositionX(),
                                          _bottomParallax->getPositionX(), _bottomParallax->getTag());
}

// Needs both the flag, which is on from the end of the opening fade until setEndData(), and the
// stored kTutorial entry. Tap and Back key share this test.
bool IntroScene::canSkip() const {
    return _isSkipEnabled && engine::Stage::current().store().getBool(StoredKeys::kTutorial);
}

// The tap route plays a sound and stops the music if the stored music setting is on; the Back key
// does neither, but shares the rest of the path.
void IntroScene::skipButtonAction(engine::Node* sender) {
    (void)sender;
    if (!canSkip()) return;
    GameAudio::playEffect("Sound_BackButton.wav");
    setEndData(true);
    engine::Stage& stage = engine::Stage::current();
    if (stage.store().getBool(StoredKeys::kSoundMusic)) stage.audio().stopMusic();
    skipIntro();
}

void IntroScene::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back || !canSkip()) return;
    setEndData(true);
    skipIntro();
}

// Fades to black over 0.3 s, holds 0.2 s and then changes scene. The story goes on beneath
// meanwhile, which is why the normal ending checks _isEndDataSet.
void IntroScene::skipIntro() {
    auto black = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, _winSize.width, _winSize.height);
    addChild(black, 99);
    black->runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.3f), wait(0.2f), call([this] { gameStartActionF_CallFunc_0(); })}));
}

// May be called repeatedly, since the reference is dropped after the first time. If no stage is
// current there is no dispatcher to tell, and just the reference is released.
void IntroScene::removeAndroidListenerAction() {
    if (!_keyListener) return;
    if (engine::Stage* stage = engine::Stage::currentOrNull())
        stage->events().removeListener(_keyListener.get());
    _keyListener.reset();
}

void IntroScene::sound_ChPop_EF_CallFunc_0() {
    GameAudio::playEffect("Sound_ChPopEf.wav");
}

void IntroScene::remove_CallFunc_1(engine::Node* node) {
    node->removeFromParent();
}
