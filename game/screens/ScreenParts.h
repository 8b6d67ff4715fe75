#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/text/BitmapLabel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"

// Pieces the title and its overlays share.
namespace ScreenParts {

// "\%d": the font draws the backslash as a coin.
std::string coinText(int coins);

// An image button with its normal ("_0.png") and pressed ("_1.png") pictures.
engine::Ref<engine::Button> imageButton(const std::string& stem, engine::Button::Callback callback = {});

// A menu at the origin holding one button.
engine::Ref<engine::Menu> menuOf(const engine::Ref<engine::Button>& button);

// The coin panel at the top right: the panel picture carrying the balance label, drawn at full
// size so that it reads beside the bag.
inline constexpr float kBalanceScale = 1.0f;
struct CoinPanel {
    engine::Ref<engine::Button> panel;
    engine::BitmapLabel* balance = nullptr;  // owned by the panel
};
CoinPanel makeCoinPanel(int coins, engine::Vec2 position);

}  // namespace ScreenParts
