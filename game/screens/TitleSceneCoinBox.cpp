// The title's coin box: free coins every four hours, with the wait kept in "GameTime" and
// "Box_Time" across scene changes, restarts and background periods.

#include <cstdlib>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "engine/base/Saturating.h"
#include "engine/data/Store.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Texture.h"
#include "game/data/GameAudio.h"
#include "game/data/StoredKeys.h"
#include "game/screens/CoinBoxClock.h"
#include "game/screens/ScreenParts.h"
#include "game/screens/TitleScene.h"

using engine::Ref;
using engine::Vec2;

namespace {

// The wobble of a ready box; a waiting box stops only this, not its fades.
constexpr int kWobbleTag = 6201;
constexpr int kFlyingCoins = 12;

// Four pictures at 0.12 seconds each make a turn of 0.48 seconds. The flying coins share one such
// animation.
Ref<engine::Animation> coinSpin() {
    auto animation = engine::Animation::create();
    for (int i = 0; i < 4; ++i) animation->addSpriteFrameWithFile(engine::format("GP_Coin_%d.png", i));
    animation->setPixelArt();
    animation->setDelayPerUnit(0.12f);
    return animation;
}

}  // namespace

void TitleScene::buildCoinBox() {
    const float w = _winSize.width;
    const float titlePictureHeight = _titleSpr->getContentSize().height;
    auto box = engine::Button::create("VC_Title_CoinBox_0.png", "VC_Title_CoinBox_1.png",
                                      [this](engine::Node* s) { coinBoxButtonAction(s); });
    box->setAnchorPoint({0.5f, 1});
    // The box hangs by its top edge, 24 below the drawn lower edge of the title picture. With the
    // title at 944 and a picture 100 high, that is 944 - 200 - 24 = 720.
    box->setPosition(w / 2 - 200, _titleHeight - 2 * titlePictureHeight - 24);
    // Opacity 0 is more than a look: coinBoxAnimation takes it as the sign that the interface is
    // hidden.
    box->setOpacity(0);
    addChild(ScreenParts::menuOf(box), 0);
    _coinBoxBt = box.get();

    auto text = engine::Label::createWithTTF("", "DungGeunMo.ttf", 32, {320, 40},
                                             engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    text->setTextColor({255, 255, 255, 255});
    text->enableOutline({0, 0, 0, 255}, 2);
    // The box is anchored at its top, so subtracting its height puts the caption at its lower
    // edge.
    text->setPosition(box->getPositionX(), box->getPositionY() - box->getContentSize().height);
    text->setOpacity(0);
    addChild(text, 0);
    _coinTimeText = text.get();
}

// Needs the button and caption from buildCoinBox. The count is loaded before the ticks start, and
// sceneExitAction ends them by the same key.
void TitleScene::setCoinBox() {
    coinTimeLoad();
    schedule(kCoinBoxScheduleKey, 1.0f, [this](float dt) { coinBox_Schedule(dt); });
}

void TitleScene::coinTimeLoad() {
    engine::Stage& stage = engine::Stage::current();
    // Works out what is left from the stored wait, the moment it was stored and the present time.
    // Zero or less means the box is ready.
    _coinBox_Sec = CoinBoxClock::remaining(stage.store().getInt(StoredKeys::kBoxTime), StoredKeys::gameTime(),
                                           stage.clock().unixSeconds());
    if (_coinBox_Sec > 0) {
        coinBoxAnimation(false);
        _coinTimeText->setString(CoinBoxClock::displayText(_coinBox_Sec));
    } else {
        _coinTimeText->setString("");
        _coinBox_Sec = 0;
        coinBoxAnimation(true);
    }
}

void TitleScene::coinTimeSave() {
    engine::Stage& stage = engine::Stage::current();
    engine::Store& store = stage.store();
    // The moment and the wait belong together: the next load combines them, so storing just one
    // would give a wrong remainder.
    store.setString(StoredKeys::kGameTime,
                    engine::format("%ld", static_cast<long>(stage.clock().unixSeconds())));
    store.setInt(StoredKeys::kBoxTime, _coinBox_Sec);
    store.flush();
}

void TitleScene::coinBox_Schedule(float dt) {
    (void)dt;
    // One second per tick, whatever the wall clock did; a load corrects it.
    if (_coinBox_Sec <= 0) return;
    --_coinBox_Sec;
    if (_coinBox_Sec > 0) {
        _coinTimeText->setString(CoinBoxClock::displayText(_coinBox_Sec));
        return;
    }
    // Reached only on the step from 1 to 0. Later ticks return early, so the wobble isn't
    // restarted every second.
    _coinTimeText->setString("");
    coinBoxAnimation(true);
}

void TitleScene::coinBoxAnimation(bool ready) {
    // Removes the running wobble in both cases, so that repeated calls don't stack several on the
    // button.
    _coinBoxBt->stopAllActionsByTag(kWobbleTag);
    if (!ready) {
        _coinBoxBt->setEnabled(false);
        _coinBoxBt->setRotation(0);
        // Dims a visible box but leaves a hidden one at 0.
        if (_coinBoxBt->getOpacity() != 0) _coinBoxBt->setOpacity(120);
        return;
    }
    // A hidden interface (opacity 0) keeps the box hidden and disabled until it shows again.
    if (_coinBoxBt->getOpacity() != 0) {
        _coinBoxBt->setOpacity(255);
        _coinBoxBt->setEnabled(true);
    }
    // The first swing goes from 0 to 8 degrees in 0.45 seconds, half the way and half the time of
    // the later swings, so the speed stays even. The endless part starts from a callback because a
    // sequence needs steps that finish.
    auto wobble = engine::Sequence::create({
        engine::RotateTo::create(0.45f, 8),
        engine::CallFunc::create([this] { coinBoxAnimationAction_CallFunc_0(); }),
    });
    wobble->setTag(kWobbleTag);
    _coinBoxBt->runAction(wobble);
}

void TitleScene::coinBoxAnimationAction_CallFunc_0() {
    auto wobble = engine::Forever::create(
        engine::Sequence::create({engine::RotateTo::create(0.9f, -8), engine::RotateTo::create(0.9f, 8)}));
    // Carries the same tag as the first swing, so one stop call catches the wobble in either
    // stage.
    wobble->setTag(kWobbleTag);
    _coinBoxBt->runAction(wobble);
}

void TitleScene::coinBoxBtOn_CallFunc_0() {
    // An empty caption stands for a ready box; a box still counting down stays disabled.
    _coinBoxBt->setEnabled(_coinTimeText->getString().empty());
}

void TitleScene::coinBoxButtonAction(engine::Node* sender) {
    (void)sender;
    GameAudio::playEffect("Sound_Coin.wav");
    // Disabled before the payout starts, so a second press can't collect twice.
    _coinBoxBt->setEnabled(false);

    const Ref<engine::Animation> spin = coinSpin();
    const Vec2 start = _coinBoxBt->getPosition() - Vec2{0, 52};
    for (int i = 0; i < kFlyingCoins; ++i) {
        auto coin = engine::Sprite::createPixelArt("GP_Coin_0.png", 1);
        coin->setPosition(start);
        addChild(coin);
        coin->runAction(engine::Forever::create(engine::Animate::create(spin)));
        const long r1 = lrand48(), r2 = lrand48(), r3 = lrand48();
        const float sign = r1 % 2 == 1 ? 1.0f : -1.0f;
        // Each coin flies 41 to 240 to the left or right and ends at y -88, below the screen: from
        // a start at 668 the drop is -756. The jump height is 321 to 520.
        const Vec2 by{sign * static_cast<float>(r2 % 200 + 41), -(start.y + 88)};
        coin->runAction(engine::JumpBy::create(1.0f, by, static_cast<float>(r3 % 200 + 321), 1));
        // Lasts as long as the jump, one second. Removing the coin also ends its endless spin.
        coin->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.6f),
            engine::FadeOut::create(0.4f),
            engine::RemoveSelf::create(),
        }));
    }
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([this] { coinBox_CoinAnimationTextAction_CallFunc_0(); }),
    }));
}

void TitleScene::coinBox_CoinAnimationTextAction_CallFunc_0() {
    // The remainder is 0 to 20, so a box pays 25 to 45 coins.
    const int amount = 25 + static_cast<int>(lrand48() % 21);
    auto text = engine::BitmapLabel::create(engine::format("+\\%d", amount), "Kestrel_Dot_Font.fnt");
    text->setPosition(_winSize.width / 2 - 24, _coinBoxBt->getPositionY() - 60);
    addChild(text);
    // The payout is the first step, so the coins are stored as the text appears and don't depend
    // on its animation finishing.
    text->runAction(engine::Sequence::create({
        engine::CallFuncN::create(
            [this, amount](engine::Node* n) { coinBox_CoinChangeAction_CallFunc_1(n, amount); }),
        engine::DelayTime::create(0.8f),
        engine::Together::create({engine::ScaleBy::create(0.1f, 1.4f), engine::FadeOut::create(0.1f)}),
        engine::RemoveSelf::create(),
    }));
}

void TitleScene::coinBox_CoinChangeAction_CallFunc_1(engine::Node* sender, int amount) {
    (void)sender;
    coinBoxAnimation(false);
    // Shows the full wait at once instead of leaving the caption empty, the sign of a ready box,
    // until the next tick.
    _coinTimeText->setString(CoinBoxClock::displayText(CoinBoxClock::kFullWait));
    _coinBox_Sec = CoinBoxClock::kFullWait;

    // The moment goes with the wait: a program ended before the next save (Back on the
    // title, a crash) must not find the box ready again.
    engine::Stage& stage = engine::Stage::current();
    engine::Store& store = stage.store();
    store.setString(StoredKeys::kGameTime,
                    engine::format("%ld", static_cast<long>(stage.clock().unixSeconds())));
    store.setInt(StoredKeys::kBoxTime, CoinBoxClock::kFullWait);
    // A balance near the top of int stops at the limit instead of wrapping to a negative number.
    const int coins = engine::saturatingAdd(store.getInt(StoredKeys::kGameCoin), amount);
    store.setInt(StoredKeys::kGameCoin, coins);
    // One flush covers the moment, the wait and the coins, after all three are set.
    store.flush();
    setCoinChange(coins);
}
