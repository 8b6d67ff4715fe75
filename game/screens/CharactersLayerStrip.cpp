// The character strip: which card is in focus while dragging, the snap after a glide,
// previous and next, the buttons that fit the focused card, and the card animations.

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Animation.h"
#include "engine/base/Log.h"
#include "engine/scene/Texture.h"
#include "game/data/GameAudio.h"
#include "game/data/GameData.h"
#include "game/screens/CharactersLayer.h"
#include "game/screens/ScreenParts.h"

using engine::Ref;

namespace {

// Idle loops and poses; a new one replaces the last without touching the card's fades.
constexpr int kCardAnimationTag = 6301;

// Formats the file name with the character's number first and the frame index second, counting
// from 0: number 3 with count 2 loads the files ending in 3_0 and 3_1. A format passed here must
// hold two integer places in that order.
Ref<engine::Animation> framesOf(const std::string& format, int number, int count, float delay) {
    auto animation = engine::Animation::create();
    for (int i = 0; i < count; ++i)
        animation->addSpriteFrameWithFile(engine::format(format.c_str(), number, i));
    animation->setPixelArt();
    animation->setDelayPerUnit(delay);
    return animation;
}

// Asks for pixel-art drawing again after the texture change, so a caller can't swap a card's
// picture and forget the second call.
void showPicture(engine::Sprite& card, const std::string& picture) {
    card.setTexture(picture);
    card.setPixelArt();
}

}  // namespace

// Gives null both for an index outside the strip and for a card that isn't enlarged. The exact
// float comparison works because focusCard sets the scale from the same constant; a card scaled by
// an animation would fail it until it reached 5.
engine::Sprite* CharactersLayer::focusedCard() const {
    if (_scrollTargetCharacterNumber < 0 ||
        _scrollTargetCharacterNumber >= static_cast<int>(_characters.size())) {
        return nullptr;
    }
    engine::Sprite* card = _characters[static_cast<size_t>(_scrollTargetCharacterNumber)];
    return card->getScale() == kFocusScale ? card : nullptr;
}

// Searches by scale and ignores _scrollTargetCharacterNumber. After focusCard at most one card has
// the focus scale, so the first match is the focused one.
engine::Sprite* CharactersLayer::firstCardInFocus() const {
    for (engine::Sprite* card : _characters) {
        if (card->getScale() == kFocusScale) return card;
    }
    return nullptr;
}

// Resets every card first and enlarges the chosen one last; the other way round the reset would
// shrink it again. The index isn't checked here, so callers must pass 0 to 15. The strip's
// position and the buttons are left to the caller.
void CharactersLayer::focusCard(int index) {
    _scrollTargetCharacterNumber = index;
    setCharacterScale_OnOffProcess();
    _characters[static_cast<size_t>(index)]->setScale(kFocusScale);
}

// The content moves left to bring a later card into view, hence the minus sign. The inner cast
// drops the fraction: a card at 412.7 gives an offset of -412.
void CharactersLayer::moveStripTo(int index, float duration) {
    _scV->setContentOffset(
        {-static_cast<float>(static_cast<int>(_characterPointXs[static_cast<size_t>(index)])), 0}, duration);
}

// Turns the chosen character back into a card index, the reverse of characterOfCard: 99 gives card
// 0, character 4 gives card 5. The strip jumps there without a glide.
void CharactersLayer::setFirstScrollViewPosition() {
    const int index = _characterNumber == 99 ? kRandomCard : _characterNumber + 1;
    focusCard(index);
    _scV->setContentOffset({-_characterPointXs[static_cast<size_t>(index)], 0});
}

// A card's tag is its index in the strip, from which the still picture's number follows. Unlike
// setCharacterAnimations, this stops all of a card's actions, fades included, so an idle loop has
// to be started after it.
void CharactersLayer::setCharacterScale_OnOffProcess() {
    for (engine::Sprite* card : _characters) {
        card->stopAllActions();
        showPicture(*card, engine::format("CharacterLayer_Ch_%d_0.png", characterOfCard(card->getTag())));
        card->setScale(kCardScale);
    }
}

// ---- dragging and snapping

void CharactersLayer::scrollViewDidScroll(engine::ScrollView* view) {
    // Movement with touch or scrolling off doesn't change the focus. unlockAction relies on this
    // when it switches scrolling off before its own glide.
    if (!view->isTouchEnabled() || !view->isScrollEnabled()) return;
    // The distance between the first two cards serves for the whole strip, so the cards must be
    // evenly spaced.
    const int step = static_cast<int>(_characterPointXs[1] - _characterPointXs[0]);
    const float x = view->getContentOffset().x;
    for (int i = 0; i < kCardCount; ++i) {
        const float cardOffset = -_characterPointXs[static_cast<size_t>(i)];
        // A card takes the focus within half a step of the offset. With cards at 500 and 800 the
        // half step is 150: offset -620 accepts -770 to -470, so card 0 (-500) matches. At exactly
        // -650 both would match and the lower index wins. Beyond the ends nothing matches and the
        // last focus stays.
        if (x - static_cast<float>(step / 2) <= cardOffset &&
            cardOffset <= x + static_cast<float>(step / 2)) {
            // focusCard has to come first: it stops the card's actions, which would end a newly
            // started idle loop, and it sets the scale that setMainButtonOnOffAction checks
            // through focusedCard.
            focusCard(i);
            setCharacterAnimations(false, _characters[static_cast<size_t>(i)], false);
            setMainButtonOnOffAction(false);
            return;
        }
    }
}

void CharactersLayer::scrollViewScrollEnd_Delegate(engine::ScrollView* view) {
    if (!view->isTouchEnabled()) return;
    // The drag has already chosen the card, so the snap merely centres the one that is enlarged.
    // With none in focus the strip rests where it stopped, without a sound.
    engine::Sprite* card = firstCardInFocus();
    if (!card) return;
    GameAudio::playEffect("Sound_Button.wav");
    moveStripTo(card->getTag(), 0.2f);
}

void CharactersLayer::leftButtonAction(engine::Node* sender) {
    (void)sender;
    GameAudio::playEffect("Sound_Button.wav");
    const int index = _scrollTargetCharacterNumber - 1;
    // At the first card the press is still heard, but nothing moves.
    if (index < 0) return;
    moveStripTo(index, 0.2f);
    focusCard(index);
    setMainButtonOnOffAction(false);
    setCharacterAnimations(false, _characters[static_cast<size_t>(index)], false);
}

void CharactersLayer::rightButtonAction(engine::Node* sender) {
    (void)sender;
    GameAudio::playEffect("Sound_Button.wav");
    const int index = _scrollTargetCharacterNumber + 1;
    // From card 15 the next index would be 16, one past the end of the strip.
    if (index >= kCardCount) return;
    moveStripTo(index, 0.2f);
    focusCard(index);
    setMainButtonOnOffAction(false);
    setCharacterAnimations(false, _characters[static_cast<size_t>(index)], false);
}

// ---- buttons for the focused card

void CharactersLayer::setMainButtonOnOffAction(bool keepDisabled) {
    const int focus = _scrollTargetCharacterNumber;
    // Without an enlarged card the arrows and main buttons keep their state, while the code name
    // below still follows the index.
    if (engine::Sprite* card = focusedCard()) {
        const int number = characterOfCard(card->getTag());
        _leftBt->setVisible(focus != 0);
        _rightBt->setVisible(focus != kCardCount - 1);
        const bool open = isOpen(number);
        // The random card counts as open, so its number 99 never reaches the price table, which
        // has 15 entries.
        if (!open) {
            _priceText->setString(
                engine::format("\n\\%d", _characterPricesData[static_cast<size_t>(number)]));
        }
        // Exactly one of the three shows: purchase for a locked character, play for the open one
        // already chosen, select for another open one. With character 4 chosen, card 5 offers play
        // and an open card 6 offers select.
        _purchaseBt->setVisible(!open);
        _playBt->setVisible(open && number == _characterNumber);
        _selectBt->setVisible(open && number != _characterNumber);
        // Hidden buttons are disabled along with being hidden. With keepDisabled the visibility
        // changes but the enabled states stay as the caller left them.
        if (!keepDisabled) {
            for (engine::Button* button : mainButtons()) button->setEnabled(button->isVisible());
        }
    }

    const bool random = focus == kRandomCard;
    for (engine::Node* node : std::initializer_list<engine::Node*>{_codeNameA, _codeNameB, _codeBar}) {
        node->setVisible(!random);
    }
    for (engine::Node* node :
         std::initializer_list<engine::Node*>{_codeNameRanA, _codeNameRanB, _codeNameRanC}) {
        node->setVisible(random);
    }
    if (random) return;
    // The names start at card 1, so card 3 reads entry 2, "D2", shown as "D" and "2". The split
    // expects names of two characters.
    const std::string name = _characterCodeNames[static_cast<size_t>(focus - 1)];
    _codeNameA->setString(name.substr(0, 1));
    _codeNameB->setString(name.substr(1, 1));
}

// ---- card animations

void CharactersLayer::setCharacterAnimations(bool pose, engine::Sprite* card, bool afterUnlock) {
    const int number = characterOfCard(card->getTag());
    const engine::ValueMap& entry = characterEntry(number);
    card->stopAllActionsByTag(kCardAnimationTag);

    // The random card has no pose and falls through to its idle loop even when a pose is asked
    // for.
    if (pose && card->getTag() != kRandomCard) {
        const int count = GameData::field(entry, "CharacterPoseCount").asInt();
        const float delay = GameData::field(entry, "CharacterPoseTime").asFloat();
        showPicture(*card, engine::format("CharacterLayer_Ch_%d_Action_0.png", number));
        std::vector<Ref<engine::FiniteTimeAction>> steps;
        steps.push_back(
            engine::Animate::create(framesOf("CharacterLayer_Ch_%d_Action_%d.png", number, count, delay)));
        // The overlay is released after the pose has played. Stopping this sequence earlier would
        // skip the call and leave the strip and menus locked.
        if (afterUnlock)
            steps.push_back(engine::CallFunc::create([this] { scrollViewScrollOn_CallFun_0(); }));
        steps.push_back(engine::DelayTime::create(0.1f));
        // Returns the card to its idle loop. That call stops the action carrying this same tag,
        // which is the running sequence, so it belongs at the end.
        steps.push_back(
            engine::CallFuncN::create([this](engine::Node* n) { characterSpAnimation_CallFunc_1(n); }));
        auto sequence = engine::Sequence::create(std::move(steps));
        sequence->setTag(kCardAnimationTag);
        card->runAction(sequence);
        return;
    }

    // Set before the data is checked, so a card without usable idle data still shows its still
    // picture.
    showPicture(*card, engine::format("CharacterLayer_Ch_%d_0.png", number));
    const int count = GameData::field(entry, "Normal_ImageCount").asInt();
    const float delay = GameData::field(entry, "Normal_AnimationTime").asFloat();
    // Keeps an animation with no frames or no duration out of the endless loop below.
    if (count <= 0 || delay <= 0) {
        engine::logWarning(engine::format("character %d has no idle animation in the game data", number));
        return;
    }
    auto idle = engine::Forever::create(
        engine::Animate::create(framesOf("CharacterLayer_Ch_%d_%d.png", number, count, delay)));
    idle->setTag(kCardAnimationTag);
    card->runAction(idle);
}

void CharactersLayer::characterSpAnimation_CallFunc_1(engine::Node* card) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(card)) setCharacterAnimations(false, sprite, false);
}
