#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Value.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Listeners.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/TapArea.h"

// The story before every game from the title: the drawn character runs through the
// landscape while the story is typed, then stops, and the six wall pieces of the shaft drop
// in one after the other. When the last has landed the stage is handed over (InfoData) and
// the gameplay scene takes over the same picture. Once the tutorial is done, a touch or the
// Back key skips the rest.
class IntroScene : public engine::ColorLayer {
public:
    enum IntroChracterState : int { Running = 0, Standing = 1 };

    // What the text layer's lines look like.
    static constexpr engine::Color3B kTextColor{253, 243, 213};
    static constexpr float kLetterInterval = 0.14f;
    static constexpr float kTextCentreAbove = 240;  // above the window's centre
    static constexpr float kLineStep = 56;
    static constexpr float kTextSideMargin = 12;

    static IntroScene* _Intro_Self;

    static engine::Ref<engine::Scene> createScene();

    IntroScene();
    ~IntroScene() override;
    std::string typeName() const override { return "IntroScene"; }

    bool init();
    // Also drops the Back-key listener.
    void cleanup() override;

    void setDatas();
    void settings();
    void setCharacterAnimationAction(IntroChracterState state);

    // The story's steps, in the order they run.
    void firstIntroAction();
    void gameStartActionA_CallFunc_0();
    void gameStartIntroFlagChange_CallFunc_0();
    void gameStartActionAA_CallFunc_1(engine::Node* sender, bool nextSentence);
    void gameStartActionAB_CallFunc_0();
    void gameStartActionAC_CallFunc_0();
    void gameStartActionAD_CallFunc_0();
    void gameStartActionB_CallFunc_0();
    void markActionA_CallFunc_0();
    void markOneAction_CallFunc_1(engine::Node* mark);
    void gameStartActionC_CallFunc_0();
    void gameStartActionD_CallFunc_0();
    void wallAction_CallFunc_1(engine::Node* wall, int index);
    void markTwoAction_CallFunc_1(engine::Node* mark);
    void gameStartActionE_CallFunc_0();
    void gameStartActionF_CallFunc_0();

    void skipButtonAction(engine::Node* sender);
    void onKeyReleased(engine::KeyCode key);
    void setEndData(bool isSkip);
    // A touch or the Back key would skip now (the opening is over, the tutorial done and
    // nothing handed over yet).
    bool canSkip() const;
    void removeAndroidListenerAction();
    void sound_ChPop_EF_CallFunc_0();
    void remove_CallFunc_1(engine::Node* node);

    // Vertical offset of line `line` in a sentence of `lines` lines, from the text centre.
    static float lineOffset(int lines, int line);
    // "Intro_Text" key of a language: "en", or "kr", "jp", "ru".
    static const char* languageKey(int language);

    // ---- read access for the inspector and tests
    const engine::ValueMap& introText() const { return _introText; }
    int characterNumber() const { return _characterNumber; }
    const std::array<int, 6>& wallNumbers() const { return _wallNumbers; }
    int bottomNumber() const { return _bottomParallax ? _bottomParallax->getTag() : -1; }
    engine::Node* gameLayer() const { return _gameLayer.get(); }
    engine::Node* textLayer() const { return _textLayer.get(); }
    engine::ParallaxNode* backgroundParallax() const { return _backgroundParallax.get(); }
    engine::ParallaxNode* bottomParallax() const { return _bottomParallax.get(); }
    engine::Sprite* characterSprite() const { return _characterSprite.get(); }
    IntroChracterState characterState() const { return _characterState; }
    bool isSkipEnabled() const { return _isSkipEnabled; }
    int sentenceIndex() const { return _sentenceIndex; }
    int lineIndex() const { return _lineIndex; }

private:
    int sentenceCount() const;
    const engine::ValueMap& sentence(int index) const;
    std::string characterPicture(const char* kind, int frame) const;
    // The skip, by touch or by the Back key: hands over and fades out to the game.
    void skipIntro();
    void fadeOutLines(engine::Ref<engine::FiniteTimeAction> next);
    void addWallDust(engine::Sprite& wall, int index);

    engine::Size _winSize;
    engine::ValueMap _introText;
    int _characterNumber = 0;
    engine::ValueMap _characterData;
    engine::Ref<engine::ParticleSystem> _runParticle;
    std::vector<engine::Ref<engine::ParticleSystem>> _wallParticles;
    engine::Ref<engine::Sprite> _characterSprite;
    std::array<int, 6> _wallNumbers{};
    engine::Ref<engine::ColorLayer> _gameLayer;
    engine::Ref<engine::ParallaxNode> _backgroundParallax;
    engine::Ref<engine::ParallaxNode> _bottomParallax;
    engine::Ref<engine::TapArea> _skipItem;
    bool _isSkipEnabled = false;
    engine::Ref<engine::Layer> _textLayer;
    int _sentenceIndex = 0;
    int _lineIndex = 0;
    engine::Ref<engine::EventListenerKeyboard> _keyListener;

    IntroChracterState _characterState = Standing;
    // The end data have been handed over (by the last wall or by a skip): the story must not
    // hand over or change the scene a second time.
    bool _isEndDataSet = false;
    bool _isLeaving = false;
};
