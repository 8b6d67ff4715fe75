/*
 * Builds the small interface pieces that the title and its overlays share, from the coin string up
 * to the finished coin panel. The references returned here own the new nodes, so a caller keeps
 * them until it has added them to a parent.
 */
#include "game/screens/ScreenParts.h"

#include "engine/base/Log.h"

namespace ScreenParts {

std::string coinText(int coins) {
    // The escaped pair prints one backslash, so 250 becomes \250.
    return engine::format("\\%d", coins);
}

engine::Ref<engine::Button> imageButton(const std::string& stem, engine::Button::Callback callback) {
    return engine::Button::create(stem + "_0.png", stem + "_1.png", std::move(callback));
}

engine::Ref<engine::Menu> menuOf(const engine::Ref<engine::Button>& button) {
    auto menu = engine::Menu::create({button});
    menu->setPosition(0, 0);
    return menu;
}

CoinPanel makeCoinPanel(int coins, engine::Vec2 position) {
    // Only a frame for the balance: pressing it does nothing.
    CoinPanel out;
    out.panel = engine::Button::create("VC_Title_CoinPanel.png", "VC_Title_CoinPanel.png");
    out.panel->setAnchorPoint({1, 1});
    out.panel->setPosition(position);
    auto balance =
        engine::BitmapLabel::create(coinText(coins), "Kestrel_Dot_Font.fnt", engine::TextHAlignment::Left);
    balance->setAnchorPoint({1, 0});
    balance->setPosition(24, 26);
    balance->setScale(kBalanceScale);
    out.panel->addChild(balance);
    // Valid only while the panel lives.
    out.balance = balance.get();
    return out;
}

}  // namespace ScreenParts
