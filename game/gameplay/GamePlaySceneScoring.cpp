// Breaking and scoring: a matching hit, the combo points, the pace that the score sets,
// and the burst of a broken block.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "engine/base/Saturating.h"
#include "engine/data/Plist.h"
#include "game/data/GameAudio.h"
#include "game/data/GameData.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"

using engine::Ref;
using engine::Vec2;

namespace {

constexpr float kFlashFade = 0.16f;

// One band of the pace table. scoreDataSettings takes the first band whose maxScore is not below
// the score, so the rows must stand in ascending order.
struct Pace {
    int maxScore;  // the band holds scores up to this one
    float interval;
    int coinPercent;
    int spPercent;
};

// Scores 4 to 10, for example, fall in the fourth row: a block interval of 1.2, a coin percentage
// of 0 and an SP percentage of 32.
constexpr Pace kPaces[] = {
    {1, 1.7f, 0, 0},   {2, 1.6f, 0, 0},    {3, 1.5f, 0, 0},      {10, 1.2f, 0, 32},   {30, 0.9f, 6, 29},
    {60, 0.8f, 7, 28}, {100, 0.7f, 8, 27}, {160, 0.55f, 10, 26}, {280, 0.5f, 12, 25},
};

// +1 for an odd draw, -1 for an even one.
int side() {
    return lrand48() % 2 == 1 ? 1 : -1;
}

// "<prefix><a>_<b>.png". A break names some twenty frames: plain concatenation costs a
// fraction of printf-style formatting.
std::string pieceFrameName(const char* prefix, int a, int b) {
    return prefix + std::to_string(a) + '_' + std::to_string(b) + ".png";
}

Ref<engine::Sprite> framePiece(const std::string& frameName) {
    auto piece = engine::Sprite::createWithSpriteFrameName(frameName);
    // A missing frame gives an empty sprite instead of null. The piece still runs its actions,
    // which matters for the last one, whose sequence removes the block.
    if (!piece) piece = engine::Sprite::create();
    piece->setPixelArt();
    piece->setScale(4);
    return piece;
}

Ref<engine::Animation> coinAnimation() {
    auto animation = engine::Animation::create();
    for (int i = 0; i < 4; ++i) animation->addSpriteFrameWithFile(engine::format("GP_Coin_%d.png", i));
    animation->setDelayPerUnit(0.12f);
    return animation;
}

}  // namespace

// Past the table the integer division makes steps: 281 to 359 give 0.48, 360 gives 0.46, and the
// floor of 0.1 is reached at 1800.
void GamePlayScene::scoreDataSettings(int score) {
    for (const Pace& pace : kPaces) {
        if (score <= pace.maxScore) {
            _blockInterval = pace.interval;
            _coinPercent = pace.coinPercent;
            _spPercent = pace.spPercent;
            return;
        }
    }
    // Above 280 the wait shrinks by 0.02 s every 80 points, down to 0.1 s.
    _blockInterval = std::max(0.48f - 0.02f * static_cast<float>((score - 280) / 80), 0.1f);
    _coinPercent = 14;
    _spPercent = 24;
}

// blockMatchAction passes the combo with the new hit already counted, so the ninth hit in a row is
// the first worth 2.
int GamePlayScene::getResultComboScore(int combo) {
    if (combo <= 8) return 1;
    if (combo <= 32) return 2;
    if (combo <= 120) return 3;
    if (combo <= 312) return 4;
    return 5;
}

void GamePlayScene::blockMatchAction() {
    // Must run before the front block is erased, while index 1 is still the block next above the
    // one hit.
    if (_blocks.size() >= 2) addSpikes(_blocks[1].get());
    // The references keep bullet and block alive once the lists have dropped them.
    const Ref<engine::Sprite> bullet = _bullets.front();
    _bullets.erase(_bullets.begin());
    const Ref<CustomBlockSprite> block = _blocks.front();
    _blocks.erase(_blocks.begin());

    block->setLocalZOrder(2);
    block->stopAllActions();

    // The HUD gets the count before this hit, while the points use the count after it: with a
    // chain of 8, comboAction receives 8 and the scoring uses 9, worth 2 points.
    const int chain = _combo;
    UILayer::comboAction(true, chain);
    _combo = chain + 1;
    scoreAndBreak(block.get(), getResultComboScore(_combo));
    bullet->removeFromParent();
}

void GamePlayScene::scoreAndBreak(CustomBlockSprite* block, int points) {
    _score = engine::saturatingAdd(_score, points);
    UILayer::setScoreChange(_score);
    scoreDataSettings(_score);
    if (block->getCoinCount() != 0) {
        _gameCoin = engine::saturatingAdd(_gameCoin, block->getCoinCount());
        // The counter shows _gameCoin plus _startCoin, and the second saturating add keeps that
        // sum from overflowing.
        UILayer::setCoinChange(engine::saturatingAdd(_gameCoin, _startCoin));
    }
    if (block->getSpCount() != 0) UILayer::setSpecialGageAction(static_cast<float>(block->getSpCount() * 10));
    blockBreakAction(block);
}

// Throws a piece along an arc that ends below the screen. range must be above zero, as it divides
// a draw; direction sets the side, and the sideways distance is minimum + 1 to minimum + 400.
void GamePlayScene::flyOffAction(engine::Node* piece, CustomBlockSprite* block, float direction, int minimum,
                                 int range, int heightBase) {
    const float y = piece->getPositionY();
    const float sideways = direction * static_cast<float>(lrand48() % 400 + 1 + minimum);
    const float height = y + static_cast<float>(lrand48() % range + heightBase);
    // The piece's y is relative to the block, so the fall covers the block's height too: a block
    // at 500 and a piece at 56 give -956, which ends near 400 units below the layer's origin.
    piece->runAction(engine::JumpBy::create(1, {sideways, -(block->getPositionY() + y + 400)}, height, 1));
}

void GamePlayScene::blockBreakAction(CustomBlockSprite* block) {
    // The removal action below captures this reference, so the block lives until that has run.
    const Ref<CustomBlockSprite> keep = std::static_pointer_cast<CustomBlockSprite>(block->self());
    const float blockW = block->getContentSize().width;
    const float blockY = block->getPositionY();

    block->runAction(engine::FadeOut::create(0.02f));
    // Runs before the pieces are added, so the fade touches just the children the block already
    // had.
    for (const auto& child : block->getChildren()) child->runAction(engine::FadeOut::create(0.02f));

    auto flash = engine::Sprite::createPixelArt("GP_Block_White.png", 4);
    // The content size leaves out the scale, hence the 4: a picture 32 high is drawn 128 high and
    // centred at 64, which rests it on the block's bottom edge.
    flash->setPosition(blockW / 2, 4 * flash->getContentSize().height / 2);
    flash->setOpacity(0);
    block->addChild(flash, 99);
    // A flash of one frame went unseen: it lingers and swells as it fades, a pop at the block hit.
    flash->runAction(engine::Sequence::create({
        engine::FadeTo::create(0.02f, 160),
        engine::Together::create(
            {engine::FadeOut::create(kFlashFade), engine::ScaleTo::create(kFlashFade, 4.6f)}),
        engine::Hide::create(),
        engine::RemoveSelf::create(),
    }));

    // Coins and the SP point hop off the block.
    const auto hopOff = [&](engine::Node* source, const char* picture, bool animated) {
        auto pickup = engine::Sprite::createPixelArt(picture);
        pickup->setOpacity(210);
        pickup->setPosition(source->getPositionX(),
                            source->getPositionY() + pickup->getContentSize().height / 2);
        block->addChild(pickup, 2);
        if (animated) pickup->runAction(engine::Forever::create(engine::Animate::create(coinAnimation())));
        const float y = pickup->getPositionY();
        const int s = side();
        const float sideways = static_cast<float>(s * (lrand48() % 100 + 41));
        const float height = y + static_cast<float>(lrand48() % 200 + 321);
        pickup->runAction(engine::JumpBy::create(1, {sideways, -(blockY + y + 400)}, height, 1));
    };
    for (const char* name : {"CoinA", "CoinB"}) {
        if (engine::Node* coin = block->getChildByName(name)) hopOff(coin, "GP_Coin_0.png", true);
    }
    if (engine::Node* sp = block->getChildByName("SpPoint")) hopOff(sp, "GP_SpPoint.png", false);

    // The capsule in three pieces.
    struct CapsulePiece {
        Vec2 offset;
        int direction;  // 0: drawn
        int minimum;
        int range;
    };
    static constexpr CapsulePiece kCapsulePieces[] = {
        {{-32, 0}, -1, 40, 200}, {{32, 0}, 1, 40, 200}, {{-4, 12}, 0, 0, 240}};
    for (int k = 0; k < 3; ++k) {
        const CapsulePiece& spec = kCapsulePieces[k];
        auto piece = framePiece(pieceFrameName("GP_BreakCapsule_", block->getCapsuleColorNumber(), k));
        piece->setOpacity(190);
        piece->setPosition(Vec2{blockW / 2, 56} + spec.offset);
        block->addChild(piece, 1);
        const int direction = spec.direction != 0 ? spec.direction : side();
        const float degrees = static_cast<float>((lrand48() % 20 + 1) * direction);
        const float every = static_cast<float>(lrand48() % 4 + 1) * 0.008f;
        piece->runAction(engine::Forever::create(engine::RotateBy::create(every, degrees)));
        flyOffAction(piece.get(), block, static_cast<float>(direction), spec.minimum, spec.range, 181);
    }

    // The block itself, in the pieces its break data lists.
    const engine::ValueMap& pieces =
        GameData::dictionary(_blockBreakData, "Block_" + std::to_string(block->getBlockNumer()));
    const int count = static_cast<int>(pieces.size());
    const auto removeBlock = engine::CallFuncN::create(
        [this, keep](engine::Node* sender) { blockBreakRemoveAction_CallFunc_1(sender, keep.get()); });
    if (count == 0) {
        // Without break data the block still leaves when its pieces would have landed.
        block->runAction(engine::Sequence::create({engine::DelayTime::create(1.5f), removeBlock}));
    }
    for (int i = 0; i < count; ++i) {
        const engine::ValueMap& data = GameData::dictionary(pieces, std::to_string(i));
        auto piece = framePiece(pieceFrameName("GP_BreakBlock_", block->getBlockNumer(), i));
        piece->setPosition(engine::pointFromString(GameData::field(data, "Point").asString()));
        block->addChild(piece);
        // A rotation of 0 in the data becomes 1 or -1 by draw. The value also multiplies the
        // sideways distance below, so -2 with a draw of 150 sends the piece 300 units to the left.
        int r = GameData::field(data, "Rotation").asInt();
        if (r == 0) r = side();
        const float every = static_cast<float>(lrand48() % 4 + 1) * 0.008f;
        piece->runAction(engine::Forever::create(engine::RotateBy::create(every, static_cast<float>(r))));
        const float y = piece->getPositionY();
        const float sideways = static_cast<float>(r * (lrand48() % 400 + 1));
        const float height = y + static_cast<float>(lrand48() % 400 + 121);
        auto jump = engine::JumpBy::create(1, {sideways, -(blockY + y + 400)}, height, 1);
        // The pieces are children of the block, so removing it earlier would cut their flight
        // short. The jumps last 1 s and start together; the last piece waits 0.5 s more and then
        // removes the block, 1.5 s in all.
        if (i == count - 1) {
            piece->runAction(engine::Sequence::create({jump, engine::DelayTime::create(0.5f), removeBlock}));
        } else {
            piece->runAction(jump);
        }
    }
    GameAudio::playEffect("Sound_Break.wav");
}

// The sender may be the last piece or the block itself, so it is ignored; taking out the block
// takes its pieces too.
void GamePlayScene::blockBreakRemoveAction_CallFunc_1(engine::Node*, CustomBlockSprite* block) {
    block->removeFromParent();
}
