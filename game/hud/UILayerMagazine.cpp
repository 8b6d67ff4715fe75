// The magazine view: the per-game colour cycle, the queue of the next four bullets, the
// loaded bullet, and the reload that turns the cycle by one.

#include <cstdlib>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/data/GameAudio.h"
#include "game/hud/UILayer.h"

using engine::Vec2;

namespace {

// Layout inside the magazine picture, in its own pixels (the view is drawn at scale 4).
constexpr Vec2 kQueueWindowAt{14, 30};
constexpr engine::Size kQueueWindow{12, 45};
constexpr Vec2 kLoadedWindowAt{13, 5};
constexpr engine::Size kLoadedWindow{18, 18};
// Resting queue pictures stand at y 0, 11, 22 and 33, lowest first. The exit at -12 lies one pixel
// further than a full step down.
constexpr float kQueueX = 6, kQueueStep = 11, kQueueExitY = -12;
constexpr float kLoadedX = 9, kLoadedStep = 18, kLoadedExitY = -18;
constexpr float kSlide = 0.08f;
constexpr Vec2 kShownAt{0, 352};

// The colour is kept as the sprite's tag as well as in its picture. The reload and the tutorial's
// magazine copy read the tag back, so a picture made without it would lose its colour there.
engine::Ref<engine::Sprite> queuePicture(int colour) {
    auto sprite = engine::Sprite::createPixelArt(engine::format("GP_GunSmallType_%d.png", colour));
    sprite->setTag(colour);
    sprite->setAnchorPoint({0.5f, 0});
    return sprite;
}

engine::Ref<engine::Sprite> loadedPicture(int colour) {
    auto sprite = engine::Sprite::createPixelArt(engine::format("GP_GunBicType_%d.png", colour));
    sprite->setTag(colour);
    sprite->setAnchorPoint({0.5f, 0});
    return sprite;
}

// The scroll view serves as a clipping frame: touch is off so the player cannot drag it, and
// clipping hides pictures that slide past its edge.
engine::Ref<engine::ScrollView> magazineWindow(engine::Size size, Vec2 at,
                                               const engine::Ref<engine::Node>& content,
                                               engine::ScrollViewDelegate* listener) {
    auto window = engine::ScrollView::create(size, content);
    window->setDirection(engine::ScrollView::Direction::Vertical);
    window->setTouchEnabled(false);
    window->setClippingToBounds(true);
    window->setContentOffset({0, 0});
    window->setDelegate(listener);
    window->setPosition(at);
    return window;
}

}  // namespace

// Fills the cycle with distinct colours from 0 to 3 by drawing again on a repeat. With 2, 0, 3
// already placed, the last slot keeps drawing until it gets 1. Four values exist, so a cycle
// longer than four would never finish.
void UILayer::drawColourCycle() {
    for (size_t i = 0; i < _tanRanNems.size(); ++i) {
        int c = 0;
        bool repeated = true;
        while (repeated) {
            // The top two bits of the draw: lrand48's low bits repeat with a short period, and
            // taken % 4 straight after seeding with the time they allow only 8 of the 24 orders.
            c = static_cast<int>(lrand48() >> 29);
            repeated = false;
            for (size_t j = 0; j < i; ++j) repeated = repeated || _tanRanNems[j] == c;
        }
        _tanRanNems[i] = c;
    }
    // One step before the start, so the first reload moves it to 0 and appends the cycle's first
    // colour after the four already on show.
    _tanCountCheck = -1;
}

// Needs drawColourCycle to have run, since the pictures are made from the drawn colours.
void UILayer::buildMagazineView() {
    auto view = engine::Sprite::createPixelArt("GP_GunTypeView_B.png");
    view->setScale(4);
    view->setAnchorPoint({0, 0});
    view->setPosition(kShownAt);
    _playLy->addChild(view, 0);
    _gunTypeViewB = view.get();

    auto queue = engine::ColorLayer::create({0, 0, 0, 0}, kQueueWindow.width, kQueueWindow.height);
    queue->setAnchorPoint({0, 0});
    queue->setPosition(0, 0);
    view->addChild(magazineWindow(kQueueWindow, kQueueWindowAt, queue, this), 0);
    _gunViewScLy_A = queue.get();

    _gunBlocks.clear();
    for (size_t i = 0; i < _tanRanNems.size(); ++i) {
        auto picture = queuePicture(_tanRanNems[i]);
        picture->setPosition(kQueueX, kQueueStep * static_cast<float>(i));
        queue->addChild(picture);
        _gunBlocks.push_back(picture);
    }

    auto loaded = engine::ColorLayer::create({0, 0, 0, 0}, kLoadedWindow.width, kLoadedWindow.height);
    loaded->setAnchorPoint({0, 0});
    loaded->setPosition(0, 0);
    view->addChild(magazineWindow(kLoadedWindow, kLoadedWindowAt, loaded, this), 0);
    _gunViewScLy_B = loaded.get();

    _gunBlock.clear();
    // The loaded bullet shows slot 3, the colour that comes just before slot 0 in the cycle. For a
    // cycle of 2, 0, 3, 1 the queue reads 2, 0, 3, 1 and the loaded bullet is 1.
    auto bullet = loadedPicture(_tanRanNems[3]);
    bullet->setPosition(kLoadedX, 0);
    loaded->addChild(bullet);
    _gunBlock.push_back(bullet);

    auto frame = engine::Sprite::createPixelArt("GP_GunViewLayer.png");
    frame->setAnchorPoint({0, 0});
    frame->setPosition(12, 4);
    view->addChild(frame, 1);

    // Waits off screen to the left until play starts.
    view->setPositionX(-4 * view->getContentSize().width);
}

// Moves the queue's head into the loaded window and refills the queue from the cycle. With 2, 0,
// 3, 1 queued and 1 loaded, the first reload leaves 0, 3, 1, 2 queued and 2 loaded; the second
// leaves 3, 1, 2, 0 and 0.
void UILayer::gunBlockChangeAction() {
    UILayer* hud = _uiLy_Self;
    if (!hud || _gunBlocks.empty() || _gunBlock.empty()) return;

    GameAudio::playEffect("Sound_CapsuleChange.wav");
    _tanCountCheck = _tanCountCheck == 3 ? 0 : _tanCountCheck + 1;

    // A reload inside the previous slide starts from the resting layout.
    for (size_t i = 0; i < _gunBlocks.size(); ++i) {
        // The slides below aim at the current position minus one step, so starting from a
        // half-finished slide would leave the pictures out of place for good. Pictures already
        // leaving are no longer in the vectors and finish their exit undisturbed.
        _gunBlocks[i]->stopAllActions();
        _gunBlocks[i]->setPosition(kQueueX, kQueueStep * static_cast<float>(i));
    }
    _gunBlock.front()->stopAllActions();
    _gunBlock.front()->setPosition(kLoadedX, 0);

    // The leaving pictures stay on screen for their exit.
    const engine::Ref<engine::Sprite> leavingQueue = _gunBlocks.front();
    const engine::Ref<engine::Sprite> leavingLoaded = _gunBlock.front();
    // The vectors drop the leaving pictures at once, so they describe the magazine after the
    // reload even while the slide is still running.
    _gunBlocks.erase(_gunBlocks.begin());
    _gunBlock.erase(_gunBlock.begin());

    // The newcomer waits in a fifth place at y 44 and slides to 33 with the rest.
    auto next = queuePicture(_tanRanNems[static_cast<size_t>(_tanCountCheck)]);
    next->setPosition(kQueueX, kQueueStep * 4);
    _gunViewScLy_A->addChild(next);
    _gunBlocks.push_back(next);

    auto bullet = loadedPicture(leavingQueue->getTag());
    bullet->setPosition(kLoadedX, kLoadedStep);
    _gunViewScLy_B->addChild(bullet);
    _gunBlock.push_back(bullet);

    // The new colour is reported at once, not when the slide ends.
    if (UILayerDelegate* d = delegate()) d->nowGunBulletNumberChangeAction_Delegate(bullet->getTag());

    auto slideOut = [hud](Vec2 to) {
        return engine::Sequence::create({
            engine::MoveTo::create(kSlide, to),
            engine::CallFuncN::create([hud](engine::Node* n) { hud->remove_CallFunc_1(n); }),
        });
    };
    leavingQueue->runAction(slideOut({kQueueX, kQueueExitY}));
    leavingLoaded->runAction(slideOut({kLoadedX, kLoadedExitY}));
    // Only the staying pictures and the newcomer are left in the vector here, so each moves down
    // one place, such as 11 to 0 or 44 to 33.
    for (const auto& picture : _gunBlocks)
        picture->runAction(engine::MoveTo::create(kSlide, {kQueueX, picture->getPositionY() - kQueueStep}));
    for (const auto& picture : _gunBlock)
        picture->runAction(engine::MoveTo::create(kSlide, {kLoadedX, picture->getPositionY() - kLoadedStep}));
}
