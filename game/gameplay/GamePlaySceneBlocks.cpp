// The block column: making blocks, the two starts of a game, the advance step and the
// death it can trigger.

#include <cstdlib>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "engine/scene/Texture.h"
#include "engine/scene/TextureCache.h"
#include "game/data/GameAudio.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"

using engine::Ref;
using engine::Vec2;

namespace {

// Equals kEntryY - kSettledY (1152 - 1040), so one advance brings a new block from its entry
// height to exactly the height where a first block rests. Changing one of the three means changing
// another.
constexpr float kBlockStep = 112;  // one block height: one advance
constexpr float kEntryY = 1152;    // where the advance step puts a new block
constexpr float kSettledY = 1040;  // where a first block comes to rest
constexpr int kDeadlyColumn = 7;   // an advance that leaves this many blocks kills

// The first block's fall with its small bounce, ending at the settled height.
std::vector<Ref<engine::FiniteTimeAction>> dropInSteps(float x) {
    // The moves pass through 1040, 1036, 1048, 1032 and 1040 again, and take 1.09 s in all.
    return {engine::MoveTo::create(0.88f, {x, kSettledY}), engine::MoveTo::create(0.03f, {x, 1036}),
            engine::MoveTo::create(0.06f, {x, 1048}), engine::MoveTo::create(0.08f, {x, 1032}),
            engine::MoveTo::create(0.04f, {x, kSettledY})};
}

}  // namespace

// Picture and colour are separate draws from 0 to 3, with no look at the block below, so a colour
// may repeat here. The advance step draws its own pair for that reason and calls buildBlock
// directly.
Ref<CustomBlockSprite> GamePlayScene::makeBlock(bool withSpikes) {
    const int picture = static_cast<int>(lrand48() % 4);
    const int colour = static_cast<int>(lrand48() % 4);
    auto block = buildBlock(picture, colour);
    if (withSpikes) addSpikes(block.get());
    return block;
}

// Gives back a block that is in neither the layer nor _blocks; the caller has to place it and
// record it.
Ref<CustomBlockSprite> GamePlayScene::buildBlock(int picture, int colour) {
    const std::string file = engine::format("GP_Block_%d.png", picture);
    auto block = CustomBlockSprite::create(file.c_str());
    // The lines below use the block without a check, so a failed create is replaced by an empty
    // block.
    if (!block) block = CustomBlockSprite::createEmpty();
    block->setPixelArt();
    block->setBlockNumer(picture);
    // The colour is read back later: the advance step compares it with its new draw, and a booster
    // run aims its first shot by it.
    block->setCapsuleColorNumber(colour);
    const float blockW = block->getContentSize().width;
    auto capsule = engine::Sprite::createPixelArt(engine::format("GP_BlockCapsule_%d.png", colour), 4);
    capsule->setAnchorPoint({0.5f, 0});
    capsule->setPosition(blockW / 2, 32);
    capsule->setOpacity(190);
    block->addChild(capsule, 1);
    return block;
}

// The spikes hang from the block's bottom edge, anchored by their top. The name "Gasi" is both the
// guard against a second set and the handle by which deathAction finds them to flatten.
void GamePlayScene::addSpikes(CustomBlockSprite* block) {
    if (block->getChildByName("Gasi")) return;
    auto spikes = engine::Sprite::createPixelArt("GP_BlockGasi.png", 4);
    spikes->setAnchorPoint({0.5f, 1});
    spikes->setPosition(block->getContentSize().width / 2, 0);
    block->addChild(spikes, 1, "Gasi");
}

// Raises the entry height by the spikes' height at their scale of 4, so that their tips, not the
// block's edge, start at 1152. A texture 10 high gives 1152 + 40 = 1192; without the texture it
// stays 1152.
float GamePlayScene::blockEntryY() const {
    const auto spikes = engine::Stage::current().textures().get("GP_BlockGasi.png");
    return kEntryY + 4 * (spikes ? static_cast<float>(spikes->height()) : 0.0f);
}

// y is the block's bottom edge. The block goes to the back of _blocks, so callers must add from
// the bottom up: front() is taken as the lowest block and back() as the highest.
void GamePlayScene::addToColumn(const Ref<CustomBlockSprite>& block, float y) {
    block->setAnchorPoint({0.5f, 0});
    block->setPosition(_winSize.width / 2, y);
    _gameLayer->addChild(block, 1);
    _blocks.push_back(block);
}

// The block joins _blocks at once, before it has landed. `then` is the last step of the block's
// own sequence, so stopping the block's actions early also drops the call.
void GamePlayScene::dropInFirstBlock(float lead, float rest, std::function<void()> then) {
    auto block = makeBlock(true);
    addToColumn(block, blockEntryY());
    std::vector<Ref<engine::FiniteTimeAction>> steps;
    if (lead > 0) steps.push_back(engine::DelayTime::create(lead));
    for (auto& step : dropInSteps(_winSize.width / 2)) steps.push_back(step);
    steps.push_back(engine::DelayTime::create(rest));
    steps.push_back(engine::CallFunc::create(std::move(then)));
    block->runAction(engine::Sequence::create(steps));
    GameAudio::playEffect("Sound_BloackStart.wav");
}

void GamePlayScene::gameStartAction() {
    scoreDataSettings(_score);
    float settleWait = 0.8f;
    // After a booster run the state is still kBoosterRun, which skips the mark and its sound. The
    // start call then comes after 0.2 + 1.09 + 0.8 = 2.09 s instead of 3.09 s.
    if (_mGameState != kBoosterRun) {
        settleWait = 1.8f;
        const engine::Size character = _characterSprite->getContentSize();
        auto mark = engine::Sprite::createPixelArt("GP_Mark_3.png");
        mark->setAnchorPoint({0.5f, 0});
        mark->setScale(0);
        mark->setPosition(character.width / 2, character.height);
        _characterSprite->addChild(mark);
        mark->runAction(
            engine::Sequence::create({engine::DelayTime::create(0.2f), engine::ScaleTo::create(0.07f, 1.4f),
                                      engine::ScaleTo::create(0.035f, 1.0f), engine::DelayTime::create(1.4f),
                                      engine::ScaleTo::create(0.1f, 0), engine::RemoveSelf::create()}));
        // Waits the same 0.2 s as the mark, so the sound falls together with its pop.
        runAction(engine::Sequence::create({engine::DelayTime::create(0.2f), engine::CallFunc::create([] {
                                                GameAudio::playEffect("Sound_ChPopEf.wav");
                                            })}));
    }
    dropInFirstBlock(0.2f, settleWait, [this] { gameStartAction_CallFunc_0(); });
}

// The start without a fall: the block is put at its resting height under a black cover, and the
// game begins 0.7 s later, once the cover has faded.
void GamePlayScene::gameSkipStartAction() {
    auto cover = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 255}, _winSize.width, _winSize.height);
    addChild(cover, 99);
    addToColumn(makeBlock(true), kSettledY);
    // The cover carries the start call, so it must remove itself last; removed earlier, it would
    // take the pending call with it.
    cover->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.2f), engine::FadeOut::create(0.3f), engine::DelayTime::create(0.2f),
         engine::CallFunc::create([this] { gameStartAction_CallFunc_0(); }), engine::RemoveSelf::create()}));
}

// Both starts end here, with the first block at rest. A stored flag that is true goes straight to
// the HUD's start; otherwise the scene enters its tutorial state and hands the HUD the lowest
// block, or null for an empty column.
void GamePlayScene::gameStartAction_CallFunc_0() {
    if (engine::Stage::current().store().getBool(StoredKeys::kTutorial)) {
        UILayer::onGamePlayStartAction();
        return;
    }
    // The tutorial shows the character still, on the first standing frame, so the running
    // animation and its child effects go first.
    _characterSprite->stopAllActions();
    _characterSprite->removeAllChildren();
    _characterSprite->setTexture(characterPicture("Normal", 0));
    _mGameState = kTutorial;
    UILayer::setTutorialBlockAndNextAction(_blocks.empty() ? nullptr : _blocks.front().get());
}

// Places at most two coins and one special point, and raises the block's counts in step with the
// sprites it adds.
void GamePlayScene::addBlockDecorations(CustomBlockSprite* block) {
    const float blockW = block->getContentSize().width;
    // Each pick-up starts in the middle; it is moved aside later if it has to share the block.
    const auto addPickup = [&](const char* picture, const char* name) {
        auto sprite = engine::Sprite::createPixelArt(picture, 4);
        sprite->setAnchorPoint({0.5f, 0});
        sprite->setPosition(blockW / 2, 40);
        block->addChild(sprite, 1, name);
        return sprite;
    };
    // Left and right places of two pick-ups side by side, 16 apart.
    const auto left = [&](const engine::Sprite& s) {
        // The factor 4 is the sprite's scale. With a block 200 wide and a picture 10 wide, the
        // centres are 72 here and 128 on the right, which leaves 92 to 108 free between the two.
        return blockW / 2 - 8 - 4 * s.getContentSize().width / 2;
    };
    const auto right = [&](const engine::Sprite& s) {
        return blockW / 2 + 8 + 4 * s.getContentSize().width / 2;
    };

    const long e = lrand48();
    const long f = lrand48();
    Ref<engine::Sprite> firstCoin;
    // The remainder is 0 to 99, so a percentage of 30 wins on 0 to 29, 0 never wins and 100 always
    // does.
    if (e % 100 < _coinPercent) {
        firstCoin = addPickup("GP_Coin.png", "CoinA");
        block->setCoinCount(block->getCoinCount() + 1);
    }
    // Above a score of 200 a second, separate roll has the same chance: at 30 percent, both coins
    // come 9 times in 100 and a single one 42 times.
    if (_score > 200) {
        const long g = lrand48();
        if (g % 100 < _coinPercent) {
            auto coin = addPickup("GP_Coin.png", "CoinA");
            block->setCoinCount(block->getCoinCount() + 1);
            if (firstCoin) {
                firstCoin->setPositionX(left(*firstCoin));
                coin->setPositionX(right(*coin));
                coin->setName("CoinB");
            } else {
                // A lone second coin takes the first one's role and keeps the name "CoinA", so the
                // special point below can move it aside.
                firstCoin = coin;
            }
        }
    }
    if (f % 100 < _spPercent) {
        auto sp = addPickup("GP_SpecialPoint.png", "SpPoint");
        block->setSpCount(block->getSpCount() + 1);
        // Only a single coin shares its place, with the sides drawn at random. With no coin or
        // two, the special point stays in the middle.
        if (block->getCoinCount() == 1) {
            if (lrand48() % 2 == 1) {
                sp->setPositionX(left(*sp));
                firstCoin->setPositionX(right(*firstCoin));
            } else {
                firstCoin->setPositionX(left(*firstCoin));
                sp->setPositionX(right(*sp));
            }
        }
    }
}

void GamePlayScene::blocksChangeAction_CallFunc_0() {
    const int picture = static_cast<int>(lrand48() % 4);
    // A matching colour is kept with a chance of 1 in 8 and otherwise drawn again, possibly
    // matching once more. Overall a repeat comes about 1 time in 25, not 1 in 4.
    int colour = static_cast<int>(lrand48() % 4);
    // A colour repeats on top of itself only when the extra draw has its three low bits clear.
    while (!_blocks.empty() && colour == _blocks.back()->getCapsuleColorNumber() && (lrand48() & 7) != 0) {
        colour = static_cast<int>(lrand48() % 4);
    }
    auto block = buildBlock(picture, colour);
    // Must be asked before the block is added: an empty column means this block will be the
    // lowest, the one that carries the spikes.
    if (_blocks.empty()) addSpikes(block.get());
    addBlockDecorations(block.get());
    addToColumn(block, kEntryY);

    // The new block is already counted, so six standing blocks plus this one kill. Returning here
    // also leaves no further advance scheduled.
    if (_blocks.size() >= kDeadlyColumn) {
        deathAction();
        return;
    }
    const float x = _winSize.width / 2;
    // Each target is reckoned from the block's present height, so a block still moving would end
    // off the grid. The moves last 0.18 + 0.06 + 0.03 = 0.27 s, and the next advance waits at
    // least that long.
    for (const auto& b : _blocks) {
        const float y = b->getPositionY();
        b->runAction(engine::Sequence::create({engine::MoveTo::create(0.18f, {x, y - kBlockStep}),
                                               engine::MoveTo::create(0.06f, {x, y - kBlockStep - 8}),
                                               engine::MoveTo::create(0.03f, {x, y - kBlockStep}),
                                               engine::MoveTo::create(0, {x, y - kBlockStep})}));
    }
    // The whole column moves as one: one sound, not one per block on the same frame.
    GameAudio::playEffect("Sound_BlockMove.wav");
    // The interval is read now, so a change of pace takes effect from the next scheduling, not on
    // a wait already running.
    auto next =
        engine::Sequence::create({engine::DelayTime::create(0.27f), engine::DelayTime::create(_blockInterval),
                                  engine::CallFunc::create([this] { blocksChangeAction_CallFunc_0(); })});
    next->setTag(kBlockAdvanceTag);
    runAction(next);
}

// Needs at least one block, since it reads both ends of the column without a check.
void GamePlayScene::deathAction() {
    _mAndroidState = kBackIgnored;
    _mGameState = kDead;
    UILayer::onGameOverStartActionA();

    for (const auto& bullet : _bullets) bullet->removeFromParent();
    _bullets.clear();

    const float top = _blocks.back()->getPositionY();
    // One more block above the top fills the space the column leaves as it drops by 168, which is
    // one and a half blocks. With the top at 1152 it is placed at 1264.
    addToColumn(makeBlock(false), top + kBlockStep);

    // The column slams down onto the character.
    const float x = _winSize.width / 2;
    for (const auto& b : _blocks) {
        const float y = b->getPositionY();
        // Both targets count from the starting height: 136 down, then 32 more. The times keep the
        // speed at 1700 units per second across both moves.
        b->runAction(engine::Sequence::create({engine::MoveTo::create(0.08f, {x, y - 136}),
                                               engine::MoveTo::create(0.01882353f, {x, y - 168})}));
    }
    setComboTimeEndAction_Delegate();

    const auto gameOver = engine::CallFunc::create([this] { gameOverActionA_CallFuncc_0(); });
    // The spikes flatten once the column has dropped 136. The game-over call follows at about
    // 0.089 s, slightly before the column stops at about 0.099 s.
    if (engine::Node* spikes = _blocks.front()->getChildByName("Gasi")) {
        spikes->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.08f), engine::ScaleTo::create(0.00882353f, 4, 0), gameOver}));
    } else {
        // A column without spikes still ends on the same frame.
        runAction(engine::Sequence::create({engine::DelayTime::create(0.08f + 0.00882353f), gameOver}));
    }
}
