// The character selection's frame: data, layout, opening and closing, and its buttons.

#include "game/screens/CharactersLayer.h"

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"
#include "engine/scene/Sprite.h"
#include "game/app/Inspector.h"
#include "game/data/CaptionPicture.h"
#include "game/data/GameAudio.h"
#include "game/data/GameData.h"
#include "game/data/InfoData.h"
#include "game/data/StoredKeys.h"
#include "game/screens/ScreenParts.h"

using engine::Ref;
using engine::Vec2;

// Builds the character selection hidden, brings it in, takes it out again and passes the player's
// choice on. init() reads the stored data and then builds the layout; startAction() slides and
// fades the parts in, and menuOn_CallFunc_0() opens them to input once the slide has ended. The
// back and play buttons both go through endAction() and then report to the delegate. The parts are
// held as static raw pointers into the node tree, so they describe one current layer and are valid
// only between its init() and its destruction.
CharactersLayer* CharactersLayer::_chLy_Self = nullptr;
engine::ColorLayer* CharactersLayer::_chLy = nullptr;
engine::ScrollView* CharactersLayer::_scV = nullptr;
engine::ColorLayer* CharactersLayer::_scLy = nullptr;
std::vector<engine::Sprite*> CharactersLayer::_characters;
std::vector<float> CharactersLayer::_characterPointXs;
std::vector<engine::Sprite*> CharactersLayer::_countryAndStars;
std::vector<engine::Node*> CharactersLayer::_nodes;
std::vector<engine::Menu*> CharactersLayer::_chLy_ButtonMenus;
engine::Button* CharactersLayer::_backBt = nullptr;
engine::Button* CharactersLayer::_playBt = nullptr;
engine::Button* CharactersLayer::_selectBt = nullptr;
engine::Button* CharactersLayer::_purchaseBt = nullptr;
engine::Button* CharactersLayer::_leftBt = nullptr;
engine::Button* CharactersLayer::_rightBt = nullptr;
engine::BitmapLabel* CharactersLayer::_priceText = nullptr;
engine::BitmapLabel* CharactersLayer::_chLy_GameCoin = nullptr;
int CharactersLayer::_coin = 0;
engine::Label* CharactersLayer::_codeNameA = nullptr;
engine::Label* CharactersLayer::_codeNameB = nullptr;
engine::Sprite* CharactersLayer::_codeBar = nullptr;
engine::Label* CharactersLayer::_codeNameRanA = nullptr;
engine::Label* CharactersLayer::_codeNameRanB = nullptr;
engine::Label* CharactersLayer::_codeNameRanC = nullptr;
int CharactersLayer::_characterNumber = 0;
int CharactersLayer::_scrollTargetCharacterNumber = 0;
engine::ValueMap CharactersLayer::_chPlist;

namespace {

// How far above their resting place the back button and the coin panel are built. startAction()
// moves them down by this amount and endAction() up by it, so all three uses must stay equal.
constexpr float kSlide = 320;
constexpr float kStripHeight = 600;
// The code-name letters stand in the bar's two windows (624 + 4 to 692): their box sits a little
// above the bar's foot so that the capitals, on their baseline, fill the window's middle.
constexpr float kCodeNameY = 636;

// Language type 7 is the one whose captions are drawn with a TTF label instead of the bitmap font.
bool russian() {
    return InfoData::getInstance()->getLanguageType() == 7;
}

// White text with a black outline of width 2, centred horizontally in a fixed box. The box keeps
// its size whatever the text, so an empty label can be placed now and filled later without moving.
Ref<engine::Label> outlinedLabel(const std::string& text, const char* font, float size, engine::Size box,
                                 engine::TextVAlignment vertical) {
    auto label =
        engine::Label::createWithTTF(text, font, size, box, engine::TextHAlignment::Center, vertical);
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({0, 0, 0, 255}, 2);
    return label;
}

// The inspector may ask when no selection exists: the section is then JSON null. The scroll view
// is checked separately because _chLy_Self is set at the start of init(), before the strip is
// built.
nlohmann::json charactersState() {
    if (!CharactersLayer::_chLy_Self) return nullptr;
    return {
        {"CharactersLayer",
         {{"_characterNumber", CharactersLayer::_characterNumber},
          {"_scrollTargetCharacterNumber", CharactersLayer::_scrollTargetCharacterNumber},
          {"_coin", CharactersLayer::_coin},
          {"contentOffsetX", CharactersLayer::_scV ? CharactersLayer::_scV->getContentOffset().x : 0.0f}}}};
}

}  // namespace

// init() runs after construction, when the layer is already owned by a Ref; startAction() still
// has to be called to make anything visible.
Ref<CharactersLayer> CharactersLayer::create() {
    auto layer = engine::make<CharactersLayer>();
    layer->init();
    return layer;
}

// The random choice counts as open without a stored flag. The other characters are looked up in
// the store on each call, so a character unlocked meanwhile is seen at once.
bool CharactersLayer::isOpen(int character) {
    return character == InfoData::kRandomCharacter ||
           engine::Stage::current().store().getBool(StoredKeys::characterOpen(character));
}

CharactersLayer::CharactersLayer() : ColorLayer(engine::Color4B{0, 0, 0, 0}) {}

// Clears the shared pointers only if they still belong to this layer. When a new selection is
// initialised before the old one is destroyed, the pointers already lead to the new nodes and must
// survive.
CharactersLayer::~CharactersLayer() {
    if (_chLy_Self != this) return;
    _chLy_Self = nullptr;
    _chLy = nullptr;
    _scV = nullptr;
    _scLy = nullptr;
    _characters.clear();
    _countryAndStars.clear();
    _nodes.clear();
    _chLy_ButtonMenus.clear();
    _backBt = _playBt = _selectBt = _purchaseBt = _leftBt = _rightBt = nullptr;
    _priceText = _chLy_GameCoin = nullptr;
    _codeNameA = _codeNameB = _codeNameRanA = _codeNameRanB = _codeNameRanC = nullptr;
    _codeBar = nullptr;
}

// setData() must come before buildLayout(), which needs the window size, the coins and the
// character table. Everything then starts transparent and without input, the five main buttons
// also invisible, so that nothing shows before startAction().
bool CharactersLayer::init() {
    _chLy_Self = this;
    Inspector::addSection("CharactersLayer", charactersState);
    setData();
    buildLayout();

    setMenusEnabled(false);
    for (engine::Node* node : _nodes) node->setOpacity(0);
    for (const auto& child : _scLy->getChildren()) child->setOpacity(0);
    _scV->setOpacity(0);
    for (engine::Button* button : mainButtons()) {
        button->setEnabled(false);
        button->setVisible(false);
    }
    return true;
}

// Resets what the layer shares through its statics: the lists may still hold nodes of an earlier
// selection and would otherwise grow with each opening.
void CharactersLayer::setData() {
    _winSize = engine::Stage::current().getWinSize();
    const engine::Store& store = engine::Stage::current().store();
    _coin = store.getInt(StoredKeys::kGameCoin);
    _nodes.clear();
    _characterPointXs.clear();
    _characters.clear();
    _countryAndStars.clear();
    _chPlist = GameData::dictionary(InfoData::dataSet(), "CharacterDatas");
    _characterNumber = store.getInt(StoredKeys::kCharacterNumber);
    // The stored number is used to find pictures and table entries, so an unknown one is replaced
    // by 0. Only the copy in memory changes here; the store keeps its value.
    if (!InfoData::isPlayableCharacter(_characterNumber) && _characterNumber != InfoData::kRandomCharacter) {
        engine::logWarning(engine::format(
            "stored \"Chracter_Number\" %d is not a character; the selection starts at character 0",
            _characterNumber));
        _characterNumber = 0;
    }
    _scrollTargetCharacterNumber = 0;
}

// Entries are keyed by character number, not by card index: number 3 is found under "Character_3".
const engine::ValueMap& CharactersLayer::characterEntry(int number) const {
    return GameData::dictionary(_chPlist, engine::format("Character_%d", number));
}

// The buttons that share one menu and are switched one by one. The pointers are filled at the end
// of buildButtons(); the list must not be used before that.
std::vector<engine::Button*> CharactersLayer::mainButtons() const {
    return {_playBt, _selectBt, _purchaseBt, _leftBt, _rightBt};
}

// Reaches only the menus of the back button and the coin panel. The main buttons' menu is not in
// the list, so those buttons need their own setEnabled().
void CharactersLayer::setMenusEnabled(bool on) {
    for (engine::Menu* menu : _chLy_ButtonMenus) menu->setEnabled(on);
}

// ---- layout

void CharactersLayer::buildLayout() {
    const float w = _winSize.width, h = _winSize.height;

    auto back =
        ScreenParts::imageButton("VC_Title_BackButton", [this](engine::Node* s) { backButtonAction(s); });
    // Anchored at its top left corner and placed kSlide above the window's top edge; after the
    // slide down its top edge touches the window's.
    back->setAnchorPoint({0, 1});
    back->setPosition(0, h + kSlide);
    auto backMenu = ScreenParts::menuOf(back);
    addChild(backMenu);
    _backBt = back.get();

    auto panel = ScreenParts::makeCoinPanel(_coin, {w, h + kSlide});
    auto panelMenu = ScreenParts::menuOf(panel.panel);
    addChild(panelMenu);
    _coinPanel = panel.panel.get();
    _chLy_GameCoin = panel.balance;
    _chLy_ButtonMenus = {backMenu.get(), panelMenu.get()};

    auto holder = engine::ColorLayer::create({0, 0, 0, 0}, w, h);
    addChild(holder);
    _chLy = holder.get();

    auto board = engine::Sprite::createPixelArt("CharacterLayer_BackgroundBoard.png", 4);
    board->setAnchorPoint({0.5f, 0});
    board->setPosition(w / 2, 240);
    holder->addChild(board);
    const CaptionPicture headerPick =
        CaptionPicture::pick("CharacterLayer_CharactersText.png", 1, "CharactersText.png", 1, 0.5f);
    auto header = engine::Sprite::createPixelArt(headerPick.file, headerPick.scale);
    header->setAnchorPoint({0.5f, 1});
    // The header is a child of the board, so its position is measured in the board's own
    // coordinates: 17 below the board's top edge.
    header->setPosition(board->getContentSize().width / 2, board->getContentSize().height - 17);
    board->addChild(header);
    // This assignment starts the list of nodes that fade together. buildCodeNames() and
    // buildButtons() append to it, so they must run afterwards or their nodes would be dropped.
    _nodes = {board.get(), header.get()};

    buildCodeNames();
    buildButtons();

    // Distance between neighbouring cards; buildCards() computes the same value and the two must
    // agree. The content is wider than the view by _chMaxN steps, so at full scroll card _chMaxN
    // stands in the centre. In a window 640 wide a step is 200.
    const float step = w / 4 + 40;
    auto content = engine::ColorLayer::create({0, 0, 0, 0}, w + _chMaxN * step, kStripHeight);
    auto strip = engine::ScrollView::create({w, kStripHeight}, content);
    strip->setDirection(engine::ScrollView::Direction::Horizontal);
    strip->setPosition(0, 208);
    // Dragging stays off until menuOn_CallFunc_0(), so the strip cannot be moved while it is still
    // fading in.
    strip->setTouchEnabled(false);
    strip->setDelegate(this);
    addChild(strip);
    _scV = strip.get();
    _scLy = content.get();
    buildCards();
}

void CharactersLayer::buildCodeNames() {
    const float w = _winSize.width;
    // The bar frames the two letters, so it lies under them.
    auto bar = engine::Sprite::create("CharacterLayer_CodeNameBar.png");
    bar->setAnchorPoint({0.5f, 0});
    bar->setPosition(w / 2, 624);
    _chLy->addChild(bar);
    _codeBar = bar.get();

    // Both letters start empty, with 92 on either side of the centre; the first is set larger than
    // the second.
    auto a = outlinedLabel("", "8bit_Wonder.ttf", 44, {72, 72}, engine::TextVAlignment::Bottom);
    a->setAnchorPoint({0.5f, 0});
    a->setPosition(w / 2 - 92, kCodeNameY);
    _chLy->addChild(a);
    _codeNameA = a.get();
    auto b = outlinedLabel("", "8bit_Wonder.ttf", 36, {72, 72}, engine::TextVAlignment::Bottom);
    b->setAnchorPoint({0.5f, 0});
    b->setPosition(w / 2 + 92, kCodeNameY);
    _chLy->addChild(b);
    _codeNameB = b.get();

    // The outer two question marks stand at the same x as the two letters, so marks and letters
    // would overlap if shown together.
    std::vector<engine::Label*> unknown;
    for (const float x : {w / 2 - 92, w / 2, w / 2 + 92}) {
        auto mark = outlinedLabel("?", "DungGeunMo.ttf", 64, {88, 88}, engine::TextVAlignment::Bottom);
        mark->setAnchorPoint({0.5f, 0});
        mark->setPosition(x, 602);
        _chLy->addChild(mark);
        unknown.push_back(mark.get());
    }
    _codeNameRanA = unknown[0];
    _codeNameRanB = unknown[1];
    _codeNameRanC = unknown[2];

    const CaptionPicture titlePick =
        CaptionPicture::pick("CharacterLayer_BackgroundBoard_CodeNameText.png", 4, "CodeNameText.png", 4, 2);
    auto title = engine::Sprite::createPixelArt(titlePick.file, titlePick.scale);
    title->setAnchorPoint({0.5f, 0});
    title->setPosition(w / 2, 896);
    _chLy->addChild(title);

    // The element type is spelled out because the list mixes labels and sprites, from which no
    // common type could be deduced.
    for (engine::Node* node : std::initializer_list<engine::Node*>{
             _codeNameA, _codeNameB, _codeBar, _codeNameRanA, _codeNameRanB, _codeNameRanC, title.get()}) {
        _nodes.push_back(node);
    }
}

void CharactersLayer::buildButtons() {
    const float w = _winSize.width;
    // Play, select and unlock share this handler and the same spot on the screen; their tags 0, 1
    // and 2 tell mainButtonActions() which one was pressed.
    const auto onMain = [this](engine::Node* s) { mainButtonActions(s); };

    auto play = ScreenParts::imageButton("CharacterLayer_PlayButton", onMain);
    play->setAnchorPoint({0.5f, 0});
    play->setPosition(w / 2, 96);
    play->setTag(0);
    const float playWidth = play->getContentSize().width;

    auto select = ScreenParts::imageButton("CharacterLayer_NoneButton", onMain);
    select->setAnchorPoint({0.5f, 0});
    select->setPosition(w / 2, 96);
    select->setTag(1);
    const engine::Size selectSize = select->getContentSize();
    if (russian()) {
        auto caption =
            outlinedLabel("ВЫБРАТЬ", "DungGeunMo.ttf", 48, selectSize, engine::TextVAlignment::Center);
        caption->setPosition(selectSize.width / 2 + 1, selectSize.height / 2 + 8);
        select->addChild(caption);
    } else {
        auto caption = engine::BitmapLabel::create("SELECT", "Kestrel_Dot_Font.fnt");
        caption->setScale(0.8f);
        caption->setPosition(selectSize.width / 2 + 1, selectSize.height / 2 - 1);
        select->addChild(caption);
    }

    auto unlock = ScreenParts::imageButton("CharacterLayer_NoneButton", onMain);
    unlock->setAnchorPoint({0.5f, 0});
    unlock->setPosition(w / 2, 96);
    unlock->setTag(2);
    const engine::Size unlockSize = unlock->getContentSize();
    if (russian()) {
        auto caption =
            outlinedLabel("ОТКРЫТЬ", "DungGeunMo.ttf", 32, selectSize, engine::TextVAlignment::Center);
        // The caption is raised above the button's middle to leave room for the price below it.
        caption->setPosition(unlockSize.width / 2, unlockSize.height / 2 + 27);
        unlock->addChild(caption);
    } else {
        auto caption = engine::BitmapLabel::create("UNLOCK", "Kestrel_Dot_Font.fnt");
        caption->setScale(0.6f);
        caption->setPosition(unlockSize.width / 2, unlockSize.height / 2 + 17);
        unlock->addChild(caption);
    }
    auto price = engine::BitmapLabel::create("", "Kestrel_Dot_Font.fnt");
    price->setScale(0.6f);
    price->setPosition(unlockSize.width / 2 - 2, unlockSize.height / 2 - 3);
    unlock->addChild(price);
    _priceText = price.get();

    // The arrows are placed from the play button's width, 16 away from its sides. With a play
    // button 200 wide in a window of 640, the left arrow ends at 204 and the right one begins at
    // 436.
    auto left = ScreenParts::imageButton("CharacterLayer_LeftButton",
                                         [this](engine::Node* s) { leftButtonAction(s); });
    left->setAnchorPoint({1, 0});
    left->setPosition(w / 2 - playWidth / 2 - 16, 96);
    auto right = ScreenParts::imageButton("CharacterLayer_RightButton",
                                          [this](engine::Node* s) { rightButtonAction(s); });
    right->setAnchorPoint({0, 0});
    right->setPosition(w / 2 + playWidth / 2 + 16, 96);

    auto menu = engine::Menu::create({play, select, unlock, left, right});
    menu->setPosition(0, 0);
    _chLy->addChild(menu);
    _playBt = play.get();
    _selectBt = select.get();
    _purchaseBt = unlock.get();
    _leftBt = left.get();
    _rightBt = right.get();
    // The buttons fade with the rest of the frame. mainButtons() reads the members, so this has to
    // follow the assignments above.
    for (engine::Button* button : mainButtons()) _nodes.push_back(button);
}

void CharactersLayer::buildCards() {
    const float w = _winSize.width;
    const float step = w / 4 + 40;
    // Card k stands k steps to the right of the first, which is centred in the window. With a step
    // of 200 in a window of 640 the cards stand at 320, 520, 720, and their scroll distances are
    // 0, 200, 400.
    for (int k = 0; k < kCardCount; ++k) {
        const int number = characterOfCard(k);
        const float x = w / 2 + step * static_cast<float>(k);
        auto card =
            engine::Sprite::createPixelArt(engine::format("CharacterLayer_Ch_%d_0.png", number), kCardScale);
        card->setAnchorPoint({0.5f, 0});
        card->setPosition(x, 136);
        // The tag is the card's index in the strip; code that needs the character must convert it
        // with characterOfCard().
        card->setTag(k);
        _scLy->addChild(card);
        _characters.push_back(card.get());
        _characterPointXs.push_back(step * static_cast<float>(k));
        // The random card has no stars, so it gets no badge and no entry in _countryAndStars.
        if (k == kRandomCard) continue;
        const std::string stars = GameData::field(characterEntry(number), "StarIconNumber").asString();
        auto badge = engine::Sprite::createPixelArt(
            engine::format("CharacterLayer_CountryIcon_Star_a%s.png", stars.c_str()), 4);
        badge->setPosition(x, 72);
        _scLy->addChild(badge);
        _countryAndStars.push_back(badge.get());
    }
}

// ---- opening and closing

void CharactersLayer::startAction(bool delayed) {
    // The optional delay goes in front of both the slide and the fades, so that they stay in step:
    // input opens after 0.6 seconds with it and after 0.4 without.
    const float d = delayed ? 0.2f : 0.0f;
    setFirstScrollViewPosition();
    setMainButtonOnOffAction(true);

    setMenusEnabled(false);
    // Makes a new action for each call, since the back button and the coin panel each need one of
    // their own.
    const auto slideDown = [d] {
        return engine::Sequence::create({
            engine::DelayTime::create(d),
            engine::EaseOut::create(engine::MoveBy::create(0.4f, {0, -kSlide}), 8),
        });
    };
    _backBt->runAction(slideDown());
    // The coin panel's slide also carries the end of the opening: the callback runs when both
    // slides are over.
    _coinPanel->runAction(engine::Sequence::create({
        slideDown(),
        engine::CallFunc::create([this] { menuOn_CallFunc_0(); }),
    }));

    // Stopping the old actions first keeps a fade left over from endAction() from working against
    // the new one.
    const auto fadeIn = [d](engine::Node* node) {
        node->stopAllActions();
        node->setOpacity(0);
        node->runAction(
            engine::Sequence::create({engine::DelayTime::create(d), engine::FadeIn::create(0.4f)}));
    };
    for (engine::Node* node : _nodes) fadeIn(node);
    for (engine::Sprite* badge : _countryAndStars) fadeIn(badge);
    fadeIn(_scV);

    for (engine::Sprite* card : _characters) {
        card->stopAllActions();
        // The comparison is exact: it matches a card whose scale is kFocusScale itself, which is
        // taken out of focus before the cards fade in.
        if (card->getScale() == kFocusScale) setCharacterAnimations(false, card, false);
        card->setOpacity(0);
        // Locked cards stay dimmed, so the fade has to end at a chosen opacity; FadeIn would bring
        // them all to 255.
        const uint8_t opacity = isOpen(characterOfCard(card->getTag())) ? 255 : _offChOpacity;
        card->runAction(
            engine::Sequence::create({engine::DelayTime::create(d), engine::FadeTo::create(0.4f, opacity)}));
    }
}

// Ends the opening. Only buttons that are visible become enabled, because play, select and unlock
// lie on top of each other. The delegate is told last, when the screen already accepts input.
void CharactersLayer::menuOn_CallFunc_0() {
    setMenusEnabled(true);
    _scV->setTouchEnabled(true);
    for (engine::Button* button : mainButtons()) button->setEnabled(button->isVisible());
    if (_delegate) _delegate->charactersLy_AndroidKeyChangeAction_Delegate();
}

// Input is closed first, so a second press cannot start the closing again. The slide is relative
// and brings the buttons back to their starting place only if the slide down has finished, which
// is also when menuOn_CallFunc_0() opens the menus.
void CharactersLayer::endAction() {
    _scV->setTouchEnabled(false);
    setMenusEnabled(false);
    for (engine::Button* button : {_backBt, _coinPanel}) {
        button->runAction(engine::EaseIn::create(engine::MoveBy::create(0.4f, {0, kSlide}), 8));
    }
    // Each fade starts from the node's resting opacity, given by the caller; for a locked card
    // that is _offChOpacity, so it does not flash bright before it disappears.
    const auto fadeOut = [](engine::Node* node, uint8_t from) {
        node->stopAllActions();
        node->setOpacity(from);
        node->runAction(engine::FadeOut::create(0.36f));
    };
    for (engine::Node* node : _nodes) fadeOut(node, 255);
    for (engine::Button* button : mainButtons()) {
        button->setEnabled(false);
        button->setVisible(false);
    }
    for (engine::Sprite* card : _characters) {
        fadeOut(card, isOpen(characterOfCard(card->getTag())) ? 255 : _offChOpacity);
    }
    for (engine::Sprite* badge : _countryAndStars) fadeOut(badge, 255);
    fadeOut(_scV, 255);
}

// Text and number come separately and the caller must keep them in agreement. The number is not
// written to the store here.
void CharactersLayer::setCoinChange(const std::string& text, int coins) {
    _coin = coins;
    _chLy_GameCoin->setString(text);
}

// ---- buttons

void CharactersLayer::backButtonAction(engine::Node* sender) {
    (void)sender;
    // The layer only starts its closing and stays in the tree; what follows is up to the delegate.
    GameAudio::playEffect("Sound_BackButton.wav");
    endAction();
    if (_delegate) _delegate->charactersLy_End_Delegate();
}

void CharactersLayer::mainButtonActions(engine::Node* sender) {
    switch (sender->getTag()) {
        case 0:
            GameAudio::playEffect("Sound_StartButton.wav");
            endAction();
            // The scene change is requested after 0.3 seconds, shortly before the fades (0.36) and
            // slides (0.4) end. The wait runs on the layer itself, whose actions endAction() does
            // not stop.
            runAction(engine::Sequence::create({
                engine::DelayTime::create(0.3f),
                engine::CallFunc::create([this] { changeScene_CallFunc_0(); }),
            }));
            break;
        case 1:
            selectAction();
            break;
        case 2:
            unlockAction();
            break;
        default:
            break;
    }
}

void CharactersLayer::selectAction() {
    GameAudio::playEffect("Sound_ChSelectButton.wav");
    // Select and play share one place, so the hidden button is also disabled and the shown one
    // enabled.
    _selectBt->setVisible(false);
    _selectBt->setEnabled(false);
    _playBt->setVisible(true);
    _playBt->setEnabled(true);
    engine::Sprite* card = firstCardInFocus();
    if (!card) return;
    // The layer's own number and the one in InfoData are set together, so the selection and the
    // game agree on the character.
    _characterNumber = characterOfCard(card->getTag());
    setCharacterAnimations(true, card, false);
    InfoData::getInstance()->setCharacterNumber(_characterNumber);
}

void CharactersLayer::changeScene_CallFunc_0() {
    if (_delegate) _delegate->charactersLy_ChangeScene_Delegate();
}

void CharactersLayer::remove_CallFunc_1(engine::Node* sender) {
    // The parent's reference may have been the last one, so the node must not be used after this
    // call.
    sender->removeFromParent();
}
