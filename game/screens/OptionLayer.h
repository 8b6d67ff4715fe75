#pragma once

#include <string>
#include <vector>

#include "engine/scene/ColorLayer.h"
#include "engine/text/BitmapLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "game/screens/OptionLayerDelegate.h"

// The options overlay on the title: music, effects and notification switches and the
// more-games button. Made hidden with the title, opened by its options button, closed by
// its back button or the Back key. The node pointers observe nodes the overlay owns.
class OptionLayer : public engine::ColorLayer {
public:
    static OptionLayer* _opLy_Self;
    static engine::ColorLayer* _opLy;  // holds the switches, captions and title picture
    static std::vector<engine::Menu*> _opLy_ButtonMenus;
    static engine::Button* _backBt;
    static engine::BitmapLabel* _opLy_GameCoin;
    static engine::Button* _musicBt;
    static engine::Button* _sfxBt;
    static engine::Button* _notifiBt;
    static engine::Button* _moreGameBt;

    static engine::Ref<OptionLayer> create();
    // The store page the more-games button opens (a build setting).
    static const char* moreGamesAddress();

    OptionLayer();
    ~OptionLayer() override;
    std::string typeName() const override { return "OptionLayer"; }

    void setDelegate(OptionLayerDelegate* delegate) { _delegate = delegate; }

    void startAction();
    void endAction();
    void setCoinChange(const std::string& text);
    void notifiCationMenuSelectOnAction();
    void notifiCationOnAction();

    void backButtonAction(engine::Node* sender);
    void musicButtonAction(engine::Node* sender);
    void sfxButtonAction(engine::Node* sender);
    void notificationButtonAction(engine::Node* sender);
    void moreGamesButtonAction(engine::Node* sender);
    void menuOn_CallFunc_0();

private:
    bool init();
    void buildLayout();
    // The switches show the pictures of a stored state.
    static void showMusic(bool on);
    static void showSfx(bool on);
    static void showNotification(bool on);
    void setMenusEnabled(bool on);

    OptionLayerDelegate* _delegate = nullptr;
    engine::Button* _coinPanel = nullptr;
};
