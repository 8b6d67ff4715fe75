// Unlocking a character with coins: the payment, then the light rays, the flash of the
// card's copy and its pose, while the overlay is locked.

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/base/Log.h"
#include "engine/base/Saturating.h"
#include "engine/data/Store.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameAudio.h"
#include "game/data/StoredKeys.h"
#include "game/screens/CharactersLayer.h"
#include "game/screens/ScreenParts.h"

using engine::Ref;

namespace {

// Sixteen rays at 22.5 degrees apart make the full 360, so this count and the angle in lightRays
// must change together.
constexpr int kRays = 16;
constexpr engine::Color3B kRayColor{253, 243, 213};
// The shaft is 860 long and ends at 1000, where the lit tip of 160 begins.
constexpr float kShaftBottom = 140, kShaftTop = 1000;  // along a ray, from its foot

}  // namespace

// Pays and stores first, then locks the overlay and starts the show. The rest runs through
// callbacks: lightRays, characterOpenA_CallFunc_1, characterOpenB_CallFunc_1, the pose, and
// finally scrollViewScrollOn_CallFun_0, which unlocks the overlay.
void CharactersLayer::unlockAction() {
    const int index = _scrollTargetCharacterNumber;
    const int number = index - 1;
    // The random card is never for sale.
    if (number < 0 || number >= _chMaxN) return;
    const int price = _characterPricesData[static_cast<size_t>(number)];

    // Too few coins closes the whole overlay, with nothing stored and no busy state announced. A
    // balance equal to the price is enough and leaves 0.
    if (_coin < price) {
        GameAudio::playEffect("Sound_NoPurchase.wav");
        endAction();
        if (_delegate) _delegate->charactersLy_End_Delegate();
        return;
    }

    // Announces the busy state, which lasts until scrollViewScrollOn_CallFun_0 reports false at
    // the end of the chain.
    if (_delegate) _delegate->charactersLy_AndroidStateChange_Delegate(true);
    GameAudio::playEffect("Sound_Button.wav");
    _coin = engine::saturatingSub(_coin, price);
    engine::Store& store = engine::Stage::current().store();
    // Balance, open flag and choice are written together and flushed before any animation starts,
    // so the purchase doesn't depend on the show running to its end. The bought character also
    // becomes the chosen one.
    store.setInt(StoredKeys::kGameCoin, _coin);
    store.setBool(StoredKeys::characterOpen(number), true);
    store.setInt(StoredKeys::kCharacterNumber, number);
    store.flush();
    if (_delegate) _delegate->charactersLy_CoinChange_Delegate(_coin);
    _characterNumber = number;
    // Must run before the lines below: it shows and enables buttons for the focused card, which
    // would undo the hiding that follows.
    setMainButtonOnOffAction(false);

    setMenusEnabled(false);
    for (engine::Button* button : mainButtons()) button->setVisible(false);
    // Switched off before the glide so that scrollViewDidScroll ignores the movement and keeps the
    // focus on the bought card.
    _scV->setScrollEnabled(false);
    moveStripTo(index, 0.2f);
    engine::Sprite* card = _characters[static_cast<size_t>(index)];
    // Ends the idle loop, which would otherwise keep changing the picture under the rays.
    card->stopAllActions();
    card->setTexture(engine::format("CharacterLayer_Ch_%d_0.png", number));

    lightRays(number, card);
    // The 0.3 second wait equals the delay in lightRays, so the sound starts as the rays begin to
    // move.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(0.3f),
        engine::CallFunc::create([this] { sound_GatherGage_CallFunc_0(); }),
    }));
}

void CharactersLayer::lightRays(int number, engine::Sprite* card) {
    for (int i = 0; i < kRays; ++i) {
        const bool even = i % 2 == 0;
        const float width = even ? 16 : 12;
        // A transparent holder for the tip and the shaft, 1160 tall because the tip starts at 1000
        // and is 160 long. Anchored at its foot, it turns and shrinks about that point: ray 4
        // stands at 90 degrees.
        auto ray = engine::ColorLayer::create({0, 0, 0, 0}, width, 1160);
        ray->setAnchorPoint({0.5f, 0});
        ray->setPosition(_winSize.width / 2, 388);
        ray->setRotation(22.5f * static_cast<float>(i));
        _chLy->addChild(ray, 99);

        auto light = engine::ColorLayer::create({kRayColor, 0}, width, 160);
        light->setAnchorPoint({0.5f, 0});
        light->setPosition(width / 2, 1000);
        ray->addChild(light);
        light->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.3f),
            engine::FadeTo::create(0.3f, even ? 200 : 160),
        }));
        // The lit tip alone starts off screen and reads as dashes at the edge; a fainter shaft
        // from clear of the card out to the tip makes each one a ray drawn in to the card.
        auto shaft = engine::ColorLayer::create({kRayColor, 0}, width, kShaftTop - kShaftBottom);
        shaft->setAnchorPoint({0.5f, 0});
        shaft->setPosition(width / 2, kShaftBottom);
        ray->addChild(shaft);
        shaft->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.3f),
            engine::FadeTo::create(0.3f, even ? 110 : 80),
        }));

        Ref<engine::FiniteTimeAction> last;
        // All rays take the same 0.8 seconds, so one of them is enough to carry the chain on; a
        // callback on each would open the character sixteen times. This last ray is removed by the
        // callback instead of by RemoveSelf.
        if (i == kRays - 1) {
            last = engine::CallFuncN::create(
                [this, number, card](engine::Node* n) { characterOpenA_CallFunc_1(n, number, card); });
        } else {
            last = engine::RemoveSelf::create();
        }
        // Scaling the height to 0 pulls the tip down to the foot while the width narrows to 0.4.
        // The fades begin at the same moment, so the rays light up as they move.
        ray->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.3f),
            engine::EaseOut::create(engine::ScaleTo::create(0.5f, 0.4f, 0), 1.6f),
            last,
        }));
    }
}

void CharactersLayer::sound_GatherGage_CallFunc_0() {
    GameAudio::playEffect("Sound_GatherGage.wav");
}

void CharactersLayer::characterOpenA_CallFunc_1(engine::Node* ray, int number, engine::Sprite* card) {
    ray->removeFromParent();
    // The copy takes the card's scale, anchor and position so that it covers the card exactly
    // during the flash.
    auto copy = engine::Sprite::createPixelArt(engine::format("CharacterLayer_ChCopy_%d.png", number),
                                               card->getScale());
    copy->setAnchorPoint(card->getAnchorPoint());
    copy->setPosition(card->getPosition());
    copy->setOpacity(0);
    _scLy->addChild(copy, 99);
    // The flash lasts 0.33 seconds in all: a 0.2 wait, 0.03 in, 0.05 held and 0.05 out. Its end
    // leads to the pose.
    copy->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.2f),
        engine::FadeIn::create(0.03f),
        engine::DelayTime::create(0.05f),
        engine::FadeOut::create(0.05f),
        engine::CallFuncN::create(
            [this, number, card](engine::Node* n) { characterOpenB_CallFunc_1(n, number, card); }),
    }));
}

void CharactersLayer::characterOpenB_CallFunc_1(engine::Node* copy, int number, engine::Sprite* card) {
    (void)number;
    GameAudio::playEffect("Sound_Specialp.wav");
    copy->removeFromParent();
    // The unlocked card is shown at full strength before it poses, whatever opacity it had while
    // locked.
    card->setOpacity(255);
    // The last argument makes the pose call scrollViewScrollOn_CallFun_0 when it ends; without it
    // the overlay would stay locked.
    setCharacterAnimations(true, card, true);
}

void CharactersLayer::scrollViewScrollOn_CallFun_0() {
    _scV->setScrollEnabled(true);
    // Brings back the main buttons that unlockAction hid. As the new character is already the
    // chosen one, its card now offers play.
    setMainButtonOnOffAction(false);
    menuOn_CallFunc_0();
    if (_delegate) _delegate->charactersLy_AndroidStateChange_Delegate(false);
}
