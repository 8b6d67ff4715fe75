// What every special shares: the start, the break of a block by a special and what it earns,
// the contact-break and one-block-per-shot schedules, the break-all step, the replacement block
// that ends a special, the end, and the sound steps.
//
// A special is chained through timed sequences. The steps that lead to the replacement block
// run on the scene or on the character, never on a hit sprite alone: a hit sprite may vanish
// on the way, and the special must still end, through exactly one replacement block.

#include <algorithm>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "game/data/GameAudio.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"
#include "game/specials/SpecialSteps.h"

using engine::Ref;
using specials::wait;

namespace {

constexpr float kHitRectRaise = 12;

}  // namespace

// ---- start

GamePlayScene::SpecialStep GamePlayScene::specialEntryStep(int character) {
    switch (character) {
        case 0:
            return &GamePlayScene::character_0_SpecialActionA;
        case 1:
            return &GamePlayScene::character_1_SpecialActionA;
        case 2:
            return &GamePlayScene::character_2_SpecialActionA;
        case 3:
            return &GamePlayScene::character_3_SpecialActionA;
        case 6:
            return &GamePlayScene::character_6_SpecialActionA;
        case 8:
            return &GamePlayScene::character_8_SpecialActionA;
        case 10:
            return &GamePlayScene::character_10_SpecialActionA;
        case 13:
            return &GamePlayScene::character_13_SpecialActionA;
        case 14:
            return &GamePlayScene::character_14_SpecialActionA;
        case 4:
            return &GamePlayScene::character_4_SpecialActionA;
        case 5:
            return &GamePlayScene::character_5_SpecialActionA;
        case 7:
            return &GamePlayScene::character_7_SpecialActionA;
        case 9:
            return &GamePlayScene::character_9_SpecialActionA;
        case 11:
            return &GamePlayScene::character_11_SpecialActionA;
        case 12:
            return &GamePlayScene::character_12_SpecialActionA;
        default:
            return nullptr;
    }
}

void GamePlayScene::specialAction_Delegate() {
    // A second special would stop nothing of the first and arm the column's advance twice.
    if (_characterState == Special) {
        engine::logInfo("a special is already running; the press is refused");
        return;
    }
    const SpecialStep entry = specialEntryStep(_characterNumber);
    if (!entry) {
        engine::logInfo(
            engine::format("the special attack of character %d is not available yet", _characterNumber));
        UILayer::specialEndAction();  // hands the button and the combo timer back
        return;
    }
    stopActionByTag(kBlockAdvanceTag);
    setCharacterAnimationAction(Special);
    for (const auto& bullet : _bullets) {
        bullet->stopAllActions();
        bullet->removeFromParent();
    }
    _bullets.clear();
    _isSpecialEnding = false;
    if (_characterNumber != 2) runSpecialStep(0.18f, [this] { sound_SpecialCh_EF_CallFunc_0(); });
    (this->*entry)();
}

void GamePlayScene::runSpecialStep(float delay, std::function<void()> step) {
    runAction(engine::Sequence::create({wait(delay), engine::CallFunc::create(std::move(step))}));
}

void GamePlayScene::showCharacterPicture(const std::string& picture) {
    _characterSprite->setTexture(picture);
}

engine::Vec2 GamePlayScene::specialMuzzlePoint() const {
    const float cw = _characterSprite->getContentSize().width;
    return {_bulletStartPoint.x + _winSize.width / 2 - cw / 2, _bulletStartPoint.y};
}

// ---- breaking

void GamePlayScene::specialBlockBreakAction(CustomBlockSprite* block) {
    block->setLocalZOrder(2);
    block->stopAllActions();
    // One point a block whatever the combo; the combo itself is left alone.
    scoreAndBreak(block, 1);
}

bool GamePlayScene::specialHitsBottomBlock() const {
    if (_mGameState != kPlaying || _characterState != Special) return false;
    if (_blocks.empty() || _bullets.empty()) return false;
    engine::Rect blockBox = _blocks.front()->getBoundingBox();
    blockBox.origin.y += kHitRectRaise;
    blockBox.size.height -= kHitRectRaise;
    return blockBox.intersectsRect(_bullets.front()->getBoundingBox());
}

void GamePlayScene::specialBreakBottomBlock() {
    const Ref<CustomBlockSprite> block = _blocks.front();
    _blocks.erase(_blocks.begin());
    if (!_blocks.empty()) addSpikes(_blocks.front().get());
    specialBlockBreakAction(block.get());
}

void GamePlayScene::character_0_1_2_3_6_8_10_13_14_SpecialAction_Schedule(float) {
    // The hit sprite keeps flying: it breaks each new bottom block it touches, one a frame.
    if (specialHitsBottomBlock()) specialBreakBottomBlock();
}

void GamePlayScene::character_4_11_SpecialAction_Schedule(float) {
    if (!specialHitsBottomBlock()) return;
    const Ref<engine::Sprite> shot = _bullets.front();
    _bullets.erase(_bullets.begin());
    specialBreakBottomBlock();
    if (shot->getName() != "TANG_END") {
        shot->removeFromParent();
        return;
    }
    shot->stopAllActions();
    shot->setVisible(false);
    runSpecialStep(1.0f, [this, shot] { characterSpecialNewBlockAction(shot.get(), true); });
}

void GamePlayScene::character_9_SpecialActionD() {
    for (const auto& block : _blocks) specialBlockBreakAction(block.get());
    _blocks.clear();
    _characterSprite->runAction(
        engine::Sequence::create({wait(1.4f), engine::CallFuncN::create([this](engine::Node* character) {
                                      characterSpecialNewBlockAction(character, false);
                                  })}));
}

void GamePlayScene::character_7_SpecialActionE() {
    character_9_SpecialActionD();
}

// ---- end

void GamePlayScene::characterSpecialNewBlockAction(engine::Node* sender, bool removeSender) {
    if (removeSender && sender) {
        const auto it = std::find_if(_bullets.begin(), _bullets.end(),
                                     [sender](const auto& bullet) { return bullet.get() == sender; });
        if (it != _bullets.end()) _bullets.erase(it);
        sender->removeFromParent();
    }
    if (_characterState != Special || _isSpecialEnding) return;  // one replacement block a special
    _isSpecialEnding = true;

    dropInFirstBlock(0, 0.2f, [this] { specialActionEND(); });
}

void GamePlayScene::specialActionEND() {
    if (_characterState != Special) return;
    _characterSprite->removeAllChildren();
    setCharacterAnimationAction(Standing);
    _isSpecialEnding = false;
    UILayer::specialEndAction();
    auto advance = engine::Sequence::create(
        {wait(_blockInterval), engine::CallFunc::create([this] { blocksChangeAction_CallFunc_0(); })});
    advance->setTag(kBlockAdvanceTag);
    runAction(advance);
    if (_characterNumber == 4) GameAudio::playBackgroundMusic(GameAudio::kMusicVolumePlay);
}

void GamePlayScene::remove_CallFunc_1(engine::Node* node) {
    node->removeFromParent();
}

// ---- sound steps

void GamePlayScene::sound_SpecialCh_EF_CallFunc_0() {
    GameAudio::playEffect("Sound_Specialp.wav");
}
void GamePlayScene::sound_SpecialCh2_EF_A_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch2_0.wav");
}
void GamePlayScene::sound_SpecialCh2_EF_B_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch2_1.wav");
}
void GamePlayScene::sound_SpecialCh4_EF_A_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch4_0.wav");
}
void GamePlayScene::sound_SpecialCh5_EF_A_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch5_0.wav");
}
void GamePlayScene::sound_SpecialCh5_EF_B_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch5_1.wav");
}
void GamePlayScene::sound_SpecialCh6_EF_A_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch6_0.wav");
}
void GamePlayScene::sound_SpecialCh6_EF_B_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch6_1.wav");
}
void GamePlayScene::sound_SpecialCh6_EF_C_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch6_2.wav");
}
void GamePlayScene::sound_SpecialCh7_EF_A_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch7_0.wav");
}
void GamePlayScene::sound_SpecialCh7_EF_B_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch7_1.wav");
}
void GamePlayScene::sound_SpecialCh7_EF_C_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch7_3.wav");  // "Sound_Ch7_2.wav" belongs to the character 7 schedule
}
void GamePlayScene::sound_SpecialCh9_EF_A_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch9_1.wav");
}
void GamePlayScene::sound_SpecialCh12_EF_A_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch12_0.wav");
}
void GamePlayScene::sound_SpecialCh12_EF_B_CallFunc_0() {
    GameAudio::playEffect("Sound_Ch12_1.wav");
}
