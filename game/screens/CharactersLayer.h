#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/screens/CharactersLayerDelegate.h"

// The character selection on the title: a strip of sixteen cards (the random choice, then
// characters 0-14) to browse, select, unlock with coins, or start a game from. Made hidden
// with the title, opened and closed by it. Its operations live in
// screens/CharactersLayer*.cpp: the frame, opening and buttons (CharactersLayer.cpp), the
// strip's focus and card animations (Strip) and the unlock (Unlock). The node pointers
// observe nodes the overlay owns.
class CharactersLayer : public engine::ColorLayer, public engine::ScrollViewDelegate {
public:
    static constexpr int _chMaxN = 15;
    static constexpr int kCardCount = _chMaxN + 1;
    static constexpr uint8_t _offChOpacity = 120;
    static constexpr int kRandomCard = 0;
    static constexpr float kFocusScale = 5;
    static constexpr float kCardScale = 4;
    static constexpr std::array<const char*, _chMaxN> _characterCodeNames{
        "M1", "C0", "D2", "J9", "K2", "O6", "K3", "J0", "M3", "R7", "N0", "C4", "E2", "A2", "U4"};
    static constexpr std::array<int, _chMaxN> _characterPricesData{0,   200, 200, 200, 200, 260, 420, 580,
                                                                   400, 540, 550, 550, 560, 600, 620};

    static CharactersLayer* _chLy_Self;
    static engine::ColorLayer* _chLy;
    static engine::ScrollView* _scV;
    static engine::ColorLayer* _scLy;
    static std::vector<engine::Sprite*> _characters;
    static std::vector<float> _characterPointXs;
    static std::vector<engine::Sprite*> _countryAndStars;
    static std::vector<engine::Node*> _nodes;
    static std::vector<engine::Menu*> _chLy_ButtonMenus;
    static engine::Button* _backBt;
    static engine::Button* _playBt;
    static engine::Button* _selectBt;
    static engine::Button* _purchaseBt;
    static engine::Button* _leftBt;
    static engine::Button* _rightBt;
    static engine::BitmapLabel* _priceText;
    static engine::BitmapLabel* _chLy_GameCoin;
    static int _coin;
    static engine::Label* _codeNameA;
    static engine::Label* _codeNameB;
    static engine::Sprite* _codeBar;
    static engine::Label* _codeNameRanA;
    static engine::Label* _codeNameRanB;
    static engine::Label* _codeNameRanC;
    static int _characterNumber;
    static int _scrollTargetCharacterNumber;
    static engine::ValueMap _chPlist;

    static engine::Ref<CharactersLayer> create();
    // A card's character number: 99 for the random card, index - 1 otherwise.
    static int characterOfCard(int index) { return index == kRandomCard ? 99 : index - 1; }
    // The random choice is always open, whatever the store says.
    static bool isOpen(int character);

    CharactersLayer();
    ~CharactersLayer() override;
    std::string typeName() const override { return "CharactersLayer"; }

    void setDelegate(CharactersLayerDelegate* delegate) { _delegate = delegate; }

    // ---- frame, opening and buttons (CharactersLayer.cpp)
    void setData();
    void startAction(bool delayed);
    void endAction();
    void setCoinChange(const std::string& text, int coins);
    void backButtonAction(engine::Node* sender);
    void mainButtonActions(engine::Node* sender);
    void menuOn_CallFunc_0();
    void changeScene_CallFunc_0();
    void remove_CallFunc_1(engine::Node* sender);

    // ---- strip (CharactersLayerStrip.cpp)
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override { (void)view; }
    void scrollViewScrollEnd(engine::ScrollView* view) override { scrollViewScrollEnd_Delegate(view); }
    void scrollViewScrollEnd_Delegate(engine::ScrollView* view);
    void leftButtonAction(engine::Node* sender);
    void rightButtonAction(engine::Node* sender);
    void setFirstScrollViewPosition();
    void setMainButtonOnOffAction(bool keepDisabled);
    void setCharacterScale_OnOffProcess();
    void setCharacterAnimations(bool pose, engine::Sprite* card, bool afterUnlock);
    void characterSpAnimation_CallFunc_1(engine::Node* card);

    // ---- unlock (CharactersLayerUnlock.cpp)
    void characterOpenA_CallFunc_1(engine::Node* ray, int number, engine::Sprite* card);
    void characterOpenB_CallFunc_1(engine::Node* copy, int number, engine::Sprite* card);
    void scrollViewScrollOn_CallFun_0();
    void sound_GatherGage_CallFunc_0();

    engine::Size winSize() const { return _winSize; }

private:
    bool init();
    void buildLayout();
    void buildCards();
    void buildButtons();
    void buildCodeNames();
    void selectAction();
    void unlockAction();
    void lightRays(int number, engine::Sprite* card);
    void setMenusEnabled(bool on);
    // The card in focus, when it is shown in focus (scale 5); otherwise null.
    engine::Sprite* focusedCard() const;
    engine::Sprite* firstCardInFocus() const;
    void focusCard(int index);
    void moveStripTo(int index, float duration);
    std::vector<engine::Button*> mainButtons() const;
    const engine::ValueMap& characterEntry(int number) const;

    CharactersLayerDelegate* _delegate = nullptr;
    engine::Size _winSize;
    engine::Button* _coinPanel = nullptr;
};
