// The first-game tutorial: two screens over the dimmed game. The first names the two halves
// of the screen, the second shows still copies of the bottom block, the magazine as it
// stands, a booster panel and the special button, each with a callout. A tap (or Back) moves
// on; after the second screen the tutorial is stored as done and the start sequence runs.

#include <array>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/TapArea.h"
#include "game/data/GameAudio.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/CustomBlockSprite.h"
#include "game/hud/BoosterTitle.h"
#include "game/hud/UILayer.h"

using engine::Ref;
using engine::Vec2;

namespace {

// The tag sits on the screen's tap area and does two jobs: it tells the handler which screen was
// tapped and tells isScreenUp which screen is showing. The two values therefore have to differ.
constexpr int kFirstScreenTag = 0;
constexpr int kSecondScreenTag = 1;
constexpr const char* kTapMenuName = "TutorialTap";
constexpr float kTapDelay = 0.5f;  // a screen takes no tap before this
constexpr engine::Color4B kWhite{255, 255, 255, 255};

// The values are indexes into kHalfLabels and kCaptions, so a change of order here has to be made
// in both tables too.
enum Language { English, Korean, Japanese, Russian };

// Turns the stored language number into a table index. Numbers other than 7, 8 and 9 give English,
// so the result is a valid index for any setting.
Language language() {
    switch (InfoData::getInstance()->getLanguageType()) {
        case 7:
            return Russian;
        case 8:
            return Korean;
        case 9:
            return Japanese;
        default:
            return English;
    }
}

// Texts for the two halves of the screen: reload is placed on the left half and fire on the right.
struct HalfLabels {
    const char* reload;
    const char* fire;
};

constexpr std::array<HalfLabels, 4> kHalfLabels{{
    {"Reload", "Fire"},
    {"탄약 교체", "무기 발사"},
    {"リロード", "発射"},
    {"Перезарядка", "Огонь"},
}};

// One text for each callout of the second screen. Line breaks are written into the texts, because
// the caption boxes are as wide as the screen and cannot be relied on to wrap them beside their
// pictures.
struct Captions {
    const char* block;
    const char* magazine;
    const char* booster;
    const char* special;
};

constexpr std::array<Captions, 4> kCaptions{{
    {"Guess the color of the Capsule!\nBonus points\nfor successive killings!",
     "Check your magazine!\nRemember the order!",
     "It is usable after certain\namount of points are gathered.", "Use deadly blow\nwith\nskill points!"},
    {"캡슐색을 맞춰보세요!\n연속 제거시 보너스 점수 획득!", "탄약을 확인하세요!\n순서를 기억하세요!",
     "일정 점수 도달 후\n사용할 수 있습니다!", "SP포인트를\n모은 후\n필살기 사용!"},
    {"キャプセルの色を当ててみてください！\n連続除去の際、ボーナス点数を獲得！",
     "弾薬を確認してください！\n順序を記憶してください！", "一定の点数に到達した後\n使用することができます。",
     "SPポイントを\n集めて\n必殺スキルを使用！"},
    {"Цвет блока с шипами!\nДополнительные очки\nза двоеное разрушение!",
     "Проверьте свой магазин!\nЗафиксируйте порядок!",
     "Усилитель будет доступен\nпосле получения\nопределённого количества очков.",
     "Используйте\nРазрушительный\nудар при\nподдержке\nочков навыков!"},
}};

// Japanese has a font of its own, and the callers also give it a smaller size: 24 instead of 28
// for captions and 28 instead of 32 for the half labels.
const char* textFont(Language l) {
    return l == Japanese ? "irohamaru-mikami-Medium.ttf" : "DungGeunMo.ttf";
}

// Sets anchor and position and hands the same node back with its type kept, so that a node can be
// created, placed and added in one expression.
template <class T>
Ref<T> placed(Ref<T> node, Vec2 anchor, Vec2 position) {
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    return node;
}

// A white caption of the second screen, in the player's language.
Ref<engine::Label> caption(const char* text, Language l, engine::Size box, engine::TextVAlignment v) {
    // The vertical alignment decides which way a longer text grows. Top suits captions that hang
    // below their picture, Bottom those that stand above a point, where extra lines have to go
    // upwards.
    auto label = engine::Label::createWithTTF(text, textFont(l), l == Japanese ? 24 : 28, box,
                                              engine::TextHAlignment::Left, v);
    label->setTextColor(kWhite);
    return label;
}

// A hairline of the first screen's frame, fading in to half white.
void addLine(engine::Node& layer, float x, float y, float width, float height) {
    auto line = engine::ColorLayer::create(engine::Color4B{255, 255, 255, 0}, width, height);
    line->setPosition(x, y);
    layer.addChild(line);
    line->runAction(engine::FadeTo::create(0.2f, 120));
}

// The start menu of a screen: one full-screen tap, shown (and Back armed) only after a moment.
void addTapMenu(UILayer& hud, engine::Node& layer, int tag, int backKey) {
    // The tap area takes the layer's full size, so a tap anywhere on the screen moves the tutorial
    // on.
    const engine::Size size = layer.getContentSize();
    auto tap = engine::TapArea::create(
        size, [&hud](engine::Node* sender) { hud.tutorialSkipButtonActions(sender); });
    tap->setTag(tag);
    tap->setAnchorPoint({0, 0});
    tap->setPosition(0, 0);
    auto menu = engine::Menu::create({tap});
    menu->setPosition(0, 0);
    // While hidden the menu takes no taps, which keeps a tap meant for the previous screen from
    // skipping this one.
    menu->setVisible(false);
    menu->setName(kTapMenuName);
    layer.addChild(menu);
    // After the delay of half a second Back is armed first and the menu is shown right after it,
    // so both ways to move on open together.
    menu->runAction(engine::Sequence::create({
        engine::DelayTime::create(kTapDelay),
        engine::CallFuncN::create(
            [&hud, backKey](engine::Node* n) { hud.androidTutorialStateKey_CallFunc_1(n, backKey); }),
        engine::Show::create(),
    }));
}

// True while the screen whose tap carries `tag` is up; a screen moves on only once.
bool isScreenUp(int tag) {
    // The tap menu stands for its screen: it is there from the moment the screen is built, even
    // while hidden, and clearScreen removes it. A second tap or Back on the same screen then finds
    // no menu and is ignored.
    if (!UILayer::_tutorialLy) return false;
    const engine::Node* menu = UILayer::_tutorialLy->getChildByName(kTapMenuName);
    return menu && menu->getChildByTag(tag);
}

// Leaves the dimming alone, clears the screen and disarms Back until the next screen arms it.
void clearScreen(UILayer& hud) {
    hud.runAction(
        engine::CallFuncN::create([&hud](engine::Node* n) { hud.androidTutorialStateKey_CallFunc_1(n, 0); }));
    // The dimming is the layer's own colour, so removing the children leaves it in place. It also
    // takes away the tap menu, which is what ends the screen for isScreenUp.
    UILayer::_tutorialLy->removeAllChildren();
}

// Builds a still picture from the block's number, capsule colour and position as they are at this
// moment. The copy is not tied to the block afterwards.
Ref<engine::Sprite> blockCopy(const CustomBlockSprite& block) {
    auto copy = engine::Sprite::createPixelArt(engine::format("GP_Block_%d.png", block.getBlockNumer()));
    copy->setAnchorPoint({0.5f, 0});
    copy->setPosition(block.getPosition());
    const float bw = copy->getContentSize().width;
    auto capsule = placed(engine::Sprite::createPixelArt(
                              engine::format("GP_BlockCapsule_%d.png", block.getCapsuleColorNumber()), 4),
                          {0.5f, 0}, {bw / 2, 32});
    capsule->setOpacity(190);
    copy->addChild(capsule);
    // Anchored by its top edge at y 0, so it hangs below the block's lower edge.
    copy->addChild(placed(engine::Sprite::createPixelArt("GP_BlockGasi.png", 4), {0.5f, 1}, {bw / 2, 0}));
    return copy;
}

// The magazine as it stands now: the same pictures in the same places as in the real view.
Ref<engine::Sprite> magazineCopy() {
    // Placed at the real view's position during play. The scale of 4 is the same as well, so the
    // offsets below can be given in the picture's own pixels.
    auto copy = placed(engine::Sprite::createPixelArt("GP_GunTypeView_B.png", 4), {0, 0}, {0, 352});
    // The tag of each queued picture is its colour. The real pictures sit inside a window at 14,
    // 30, while the copies are direct children, so that offset is added: a picture at 6, 11 goes
    // to 20, 41.
    for (const auto& queued : UILayer::_gunBlocks) {
        copy->addChild(
            placed(engine::Sprite::createPixelArt(engine::format("GP_GunSmallType_%d.png", queued->getTag())),
                   {0.5f, 0}, queued->getPosition() + Vec2{14, 30}));
    }
    // The same for the loaded bullet, whose window is at 13, 5: a resting position of 9, 0 becomes
    // 22, 5.
    for (const auto& loaded : UILayer::_gunBlock) {
        copy->addChild(
            placed(engine::Sprite::createPixelArt(engine::format("GP_GunBicType_%d.png", loaded->getTag())),
                   {0.5f, 0}, loaded->getPosition() + Vec2{13, 5}));
    }
    copy->addChild(placed(engine::Sprite::createPixelArt("GP_GunViewLayer.png"), {0, 0}, {12, 4}), 1);
    return copy;
}

Ref<engine::Sprite> boosterCopy(float w) {
    auto panel = engine::Sprite::create("GP_BoosterViewA.png");
    const engine::Size size = panel->getContentSize();  // the first picture fixes the panel's size
    panel->setTexture("GP_BoosterViewB.png");
    // The second picture may have another size, so the visible part is set back to the first one's
    // width and height, which the title, amount and price are placed against.
    panel->setTextureRect({0, 0, size.width, size.height});
    panel->setAnchorPoint({1, 0});
    panel->setPosition(w, 384);

    const BoosterTitle titleText = BoosterTitle::forLanguage(InfoData::getInstance()->getLanguageType());
    auto title = engine::Label::createWithLook(
        titleText.text, titleText.font, titleText.size, boosterTitleLook(titleText), {size.width, 40},
        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setPosition(size.width / 2 + 4, 138);
    panel->addChild(title);

    // Shows the player's real count of the first booster at the time the screen is built.
    auto amount =
        engine::Label::createWithLook(engine::format("%d", UILayer::boostCounts[0]), "8bit_Wonder.ttf", 24,
                                      {kWhite, 2, {0, 0, 0, 255}, false}, {size.width, 40},
                                      engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    amount->setPosition(size.width / 2 + 4, 110);
    panel->addChild(amount);

    auto buy = engine::Button::create("GP_Booster_NoAdsCoinButton_0.png", "GP_Booster_NoAdsCoinButton_1.png");
    buy->setAnchorPoint({0, 0});
    buy->setPosition(12, 16);
    // The button is there to be looked at: it has no handler, and being disabled it does not react
    // to the tap that moves the tutorial on.
    buy->setEnabled(false);
    const engine::Size buySize = buy->getContentSize();
    // The price the offer really asks.
    auto price =
        engine::BitmapLabel::create(engine::format("\\%d", UILayer::kBoosterPrice), "Kestrel_Dot_Font.fnt");
    price->setPosition(buySize.width / 2 - 2, buySize.height / 2 - 2);
    price->setScale(0.5f);
    buy->addChild(price);
    auto menu = engine::Menu::create({buy});
    menu->setPosition(0, 0);
    panel->addChild(menu);
    return panel;
}

}  // namespace

// Starts the tutorial: dims the game, draws the frame and then calls for the first screen. The
// block is merely remembered here and is read when the second screen is built, so it has to stay
// valid until then. Null is accepted and leaves out the block's callout.
void UILayer::setTutorialBlockAndNextAction(CustomBlockSprite* block) {
    UILayer* hud = _uiLy_Self;
    if (!hud) return;
    _tutorialBlock = block;
    // A tutorial still on screen is taken down first, so a repeated start does not stack two
    // dimmed layers.
    if (_tutorialLy) _tutorialLy->removeFromParent();

    const float w = _uiWinSize.width, h = _uiWinSize.height;
    auto layer = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, w, h);
    // Order 4 puts the tutorial above the pause layer, which is added at 3.
    hud->addChild(layer, 4);
    _tutorialLy = layer.get();

    addLine(*layer, w / 2 - 1, 0, 2, h);  // the border between the halves
    // The side lines start 2 up and are 4 shorter than the screen, so they meet the top and bottom
    // lines without crossing them. The lines are half transparent, and an overlap would show as
    // brighter corners.
    addLine(*layer, 0, 2, 2, h - 4);
    addLine(*layer, w - 2, 2, 2, h - 4);
    addLine(*layer, 0, h - 2, w, 2);
    addLine(*layer, 0, 0, w, 2);

    // The dimming takes 0.2 seconds and is held for another 0.2, so the first screen's contents
    // appear 0.4 seconds after the start.
    layer->runAction(engine::Sequence::create({
        engine::FadeTo::create(0.2f, 180),
        engine::DelayTime::create(0.2f),
        engine::CallFunc::create([hud] { hud->tutorialActionA_CallFunc_0(); }),
    }));
}

void UILayer::tutorialActionA_CallFunc_0() {
    // The call comes from a delayed action, so the layer is checked again before anything is added
    // to it.
    if (!_tutorialLy) return;
    const float w = _uiWinSize.width, h = _uiWinSize.height;
    const Language l = language();

    auto leftHand = placed(engine::Sprite::createPixelArt("Tutorial_TAP.png", 3), {0.5f, 0.5f},
                           {w / 4 + 10, h / 2 - 188});
    // One picture serves for both hands. The left one is mirrored and both are moved 10 towards
    // the middle: on a screen 640 wide they stand at 170 and 470.
    leftHand->setFlippedX(true);
    _tutorialLy->addChild(leftHand);
    _tutorialLy->addChild(placed(engine::Sprite::createPixelArt("Tutorial_TAP.png", 3), {0.5f, 0.5f},
                                 {3 * w / 4 - 10, h / 2 - 188}));

    const HalfLabels& labels = kHalfLabels[l];
    const float size = l == Japanese ? 28 : 32;
    const auto addHalfLabel = [&](const char* text, float x) {
        auto label = engine::Label::createWithTTF(text, textFont(l), size, {}, engine::TextHAlignment::Center,
                                                  engine::TextVAlignment::Center);
        label->setPosition(x, h / 2 - 296);
        label->setTextColor(kWhite);
        _tutorialLy->addChild(label);
    };
    // Each label is centred on its half of the screen, at a quarter and at three quarters of the
    // width.
    addHalfLabel(labels.reload, w / 4);
    addHalfLabel(labels.fire, 3 * w / 4);

    // From here the screen waits for a tap or Back. Back gets a different key state on each
    // screen, so its receiver can tell which step to take.
    addTapMenu(*this, *_tutorialLy, kFirstScreenTag, UILayerDelegate::kBackKeyTutorialFirst);
}

// Leaves the screen that is up. True goes from the first screen to the second, false ends the
// tutorial from the second. A call that does not fit the current screen is dropped, so asking
// twice cannot skip a screen or finish the tutorial twice.
void UILayer::tutorialAction(bool next) {
    UILayer* hud = _uiLy_Self;
    if (!hud || !isScreenUp(next ? kFirstScreenTag : kSecondScreenTag)) return;
    // Must come after the check above, which looks for the menu removed here, and before the
    // second screen adds its own children.
    clearScreen(*hud);

    if (!next) {
        // The children are gone by now, so only the dimming fades. The game starts 0.4 seconds
        // later through tutorialActionB_CallFunc_0.
        _tutorialLy->runAction(engine::Sequence::create({
            engine::FadeOut::create(0.2f),
            engine::DelayTime::create(0.2f),
            engine::CallFunc::create([hud] { hud->tutorialActionB_CallFunc_0(); }),
        }));
        return;
    }

    const float w = _uiWinSize.width;
    const Language l = language();
    const Captions& texts = kCaptions[l];

    // Without a block the other callouts are still shown and the tutorial can be finished as
    // usual.
    if (_tutorialBlock) {
        auto block = blockCopy(*_tutorialBlock);
        const float bw = block->getContentSize().width;
        block->addChild(placed(engine::Sprite::createPixelArt("Tutorial_Top.png", 4), {1, 1}, {-12, 32}));
        auto text = caption(texts.block, l, {w, 120}, engine::TextVAlignment::Top);
        // The text starts 140 left of the block's centre and 48 below its lower edge, and further
        // lines run downwards.
        block->addChild(placed(std::move(text), {0, 1}, {bw / 2 - 140, -48}));
        _tutorialLy->addChild(block);
    } else {
        engine::logWarning("the tutorial has no block to point at");
    }

    auto magazine = magazineCopy();
    // Children of the copy are placed in its own pixels, each worth 4 units on screen. The
    // caption's offset of 22, -3 thus puts it 88 to the right and 12 below the copy's corner.
    magazine->addChild(placed(engine::Sprite::createPixelArt("Tutorial_Left.png"), {0, 1}, {4, -2}));
    auto magazineText = caption(texts.magazine, l, {w, 80}, engine::TextVAlignment::Top);
    magazineText->setScale(0.25f);  // the copy itself is drawn at scale 4
    magazine->addChild(placed(std::move(magazineText), {0, 1}, {22, -3}));
    _tutorialLy->addChild(magazine);

    auto booster = boosterCopy(w);
    const float bh = booster->getContentSize().height;
    booster->addChild(placed(engine::Sprite::createPixelArt("Tutorial_Right.png", 4), {1, 0}, {-8, 204}));
    auto boosterText = caption(texts.booster, l, {w, 120}, engine::TextVAlignment::Bottom);
    // The caption's box rests 14 above the panel and its text is aligned to the bottom, so a text
    // with more lines grows upwards and stays clear of the panel. It starts left of the panel
    // because the panel touches the screen's right edge; the smaller Japanese text needs less
    // room.
    booster->addChild(placed(std::move(boosterText), {0, 0}, {l == Japanese ? -136.0f : -290.0f, bh + 14}));
    _tutorialLy->addChild(booster);

    auto special = engine::Button::create("GP_SpecialButton_0.png", "GP_SpecialButton_1.png");
    special->setAnchorPoint({0.5f, 0});
    special->setPosition(w / 2, 64);
    // Like the booster's button, this one is a still copy without a handler.
    special->setEnabled(false);
    special->addChild(placed(engine::Sprite::createPixelArt("Tutorial_Bottom.png", 4), {0, 0.5f}, {104, -8}));
    auto specialText = caption(texts.special, l, {w, 200}, engine::TextVAlignment::Bottom);
    special->addChild(placed(std::move(specialText), {0, 0}, {special->getContentSize().width + 20, 34}));
    auto specialMenu = engine::Menu::create({special});
    specialMenu->setPosition(0, 0);
    _tutorialLy->addChild(specialMenu);

    // Added last, over the copies, so the whole screen takes the next tap. That tap carries the
    // second tag and ends the tutorial.
    addTapMenu(*hud, *_tutorialLy, kSecondScreenTag, UILayerDelegate::kBackKeyTutorialSecond);
}

// Turns a tap into the matching step by the tag of the tapped area. Whether the step is still due
// is decided in tutorialAction, so a late tap makes its sound but changes nothing.
void UILayer::tutorialSkipButtonActions(engine::Node* sender) {
    GameAudio::playEffect("Sound_Button.wav");
    if (!sender) return;
    if (sender->getTag() == kFirstScreenTag) {
        tutorialAction(true);
    } else if (sender->getTag() == kSecondScreenTag) {
        tutorialAction(false);
    }
}

// Ends the tutorial: removes the layer, records that it was seen and starts play.
void UILayer::tutorialActionB_CallFunc_0() {
    if (_tutorialLy) _tutorialLy->removeFromParent();
    // The pointer is shared and checked in several places. Clearing it makes isScreenUp answer
    // false and keeps a later start from removing the same layer again.
    _tutorialLy = nullptr;
    engine::Store& store = engine::Stage::current().store();
    store.setBool(StoredKeys::kTutorial, true);
    // Written out before play begins, so leaving during the first game does not bring the tutorial
    // back.
    store.flush();
    // The delegate hears of the end before the HUD's own start sequence runs, and without a
    // delegate play starts all the same.
    if (_delegate) _delegate->tutorialEndCharacterAnimationAction_Delegate();
    onGamePlayStartAction();
}
