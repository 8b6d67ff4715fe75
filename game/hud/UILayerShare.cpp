// The share picture: the result panel rebuilt off screen as it stands at the end of the
// count-out, with the title logo over the buttons, saved as a PNG with a transparent margin
// and handed to the host's share sheet.

#include <filesystem>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/scene/Snapshot.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/data/InfoData.h"
#include "game/hud/NewRecordMark.h"
#include "game/hud/ResultCaptions.h"
#include "game/hud/UILayer.h"

#include "game/platform/PlatformBridge.h"

using engine::Ref;
using engine::Vec2;

namespace {

// Used twice: to push the panel away from the lower left corner and, doubled, to enlarge the
// picture.
constexpr float kMargin = 40;  // transparent border around the panel
constexpr const char* kShareText = "#Valcrest";
constexpr int kRussian = 7, kKorean = 8, kJapanese = 9;

// Korean and Japanese have logos of their own. The remaining languages, Russian among them, use
// the English one.
const char* titlePicture(int language) {
    switch (language) {
        case kKorean:
            return "VC_TitleImage_KR.png";
        case kJapanese:
            return "VC_TitleImage_JP.png";
        default:
            return "VC_TitleImage_EN.png";
    }
}

void setButtonsEnabled(bool on) {
    for (engine::Button* button : UILayer::gameOverButtons()) button->setEnabled(on);
}

// One caption row of the panel: the top edge of its text, before the language's lift is added, and
// its colour.
struct Caption {
    float y;
    engine::Color4B colour;
};

// The result panel as the game-over view shows it after its count-out; captions, values and
// marks sit 8 units lower than there.
Ref<engine::ColorLayer> buildCapture(engine::Size container, int language) {
    // A fresh tree of nodes is built, and the labels of the live view are only read, so the view
    // on screen does not change. The caller has to make sure that those labels exist.
    const bool russian = language == kRussian;
    const ResultCaptions captions = ResultCaptions::forLanguage(language);
    auto capture = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0}, container.width, container.height);
    capture->setAnchorPoint({0, 0});
    // Shifts the whole panel by the margin, which leaves the left and lower borders empty. The
    // right and upper ones come from the larger picture size in setImageCapture.
    capture->setPosition(kMargin, kMargin);

    auto logo = engine::Sprite::createPixelArt(titlePicture(language));
    logo->setScale(2);
    logo->setPosition(container.width / 2, 128);
    capture->addChild(logo, 1);

    // The captions and values sit 8 units lower than in the view: the picture's panel has its
    // rows 8 units lower to match.
    auto panel = engine::Sprite::createPixelArt("Share_GameoverView.png");
    const engine::Size pictureSize = panel->getContentSize();
    panel->setScale(4);
    // Twice the unscaled size is half the size drawn at scale 4, so the panel's centre lands where
    // its lower left corner meets the origin. A picture 100 wide covers 400 and is centred at 200.
    panel->setPosition(2 * pictureSize.width, 2 * pictureSize.height);
    auto frame = engine::Sprite::createPixelArt("GameoverLayer_ScoreView.png");
    frame->setAnchorPoint({0.5f, 1});
    // The frame is a child of the panel and is scaled with it, so these 10 pixels come out as 40
    // units below the panel's top.
    frame->setPosition(pictureSize.width / 2, pictureSize.height - 10);
    panel->addChild(frame);
    capture->addChild(panel);

    // The text is taken from the live label as it reads now, so the count-out has to be over for
    // the final score to appear in the picture.
    auto score = engine::Label::createWithTTF(UILayer::_gameoverNowScoreText->getString(), "DungGeunMo.ttf",
                                              80, {368, 80}, engine::TextHAlignment::Center,
                                              engine::TextVAlignment::Center);
    score->setAliased(true);
    score->setPosition(UILayer::_gameoverNowScoreText->getPosition());
    score->setTextColor({255, 255, 255, 255});
    capture->addChild(score);

    // Builds one record mark with its top left corner at the given height, drawn at order 1 so
    // that it lies over the panel and captions.
    const auto addNewMark = [&](float y) {
        auto mark = engine::Label::createWithLook(russian ? "НОВЫЙ" : "NEW", "DungGeunMo.ttf", 32,
                                                  kNewRecordLook, {120, 44}, engine::TextHAlignment::Left,
                                                  engine::TextVAlignment::Top);
        mark->setAnchorPoint({0, 1});
        mark->setPosition(captions.newMarkX, y);
        mark->setScale(kNewRecordScale);
        mark->setRotation(-12);
        capture->addChild(mark, 1);
    };
    // The marks start 24 above the tops of their rows: 452 over the row at 428, and 380 over the
    // one at 356.
    if (UILayer::_isNewBestScore) addNewMark(452);
    if (UILayer::_isNewBestCombo) addNewMark(380);

    // The rows are 72 apart, and their order has to match that of captions.texts, since both are
    // read with the same index.
    static constexpr Caption kCaptions[] = {
        {428, {9, 163, 19, 255}}, {356, {212, 62, 33, 255}}, {284, {56, 78, 221, 255}}};
    for (size_t i = 0; i < 3; ++i) {
        const Caption& c = kCaptions[i];
        auto label =
            engine::Label::createWithTTF(captions.texts[i], captions.font, captions.size, {120, 40},
                                         engine::TextHAlignment::Left, engine::TextVAlignment::Center);
        label->setAnchorPoint({0, 1});
        // The lift moves the text vertically by an amount that belongs to the language's captions,
        // while the row heights stay common to all languages.
        label->setPosition(44, c.y + captions.lift);
        label->setTextColor(c.colour);
        capture->addChild(label);
    }

    // Each copy takes its height from its own source label, so the order of this list does not
    // affect the layout.
    for (const engine::Label* value :
         {UILayer::_gameoverBestScoreText, UILayer::_gameoverComboText, UILayer::_gameoverCoinText}) {
        auto label =
            engine::Label::createWithTTF(value->getString(), "8bit_Wonder.ttf", 28, {200, 40},
                                         engine::TextHAlignment::Right, engine::TextVAlignment::Center);
        label->setAliased(true);
        label->setAnchorPoint({1, 1});
        // The right edge is 44 in from the container's right side, mirroring the captions' 44 on
        // the left. In a container 400 wide the values end at 356.
        label->setPosition(container.width - 44, value->getPositionY() - 8);
        label->setTextColor({255, 255, 255, 255});
        label->enableOutline({0, 0, 0, 255}, 2);
        capture->addChild(label);
    }
    return capture;
}

}  // namespace

// Draws the result panel into a picture, saves it and passes its path to the share sheet. Every
// way out turns the game-over buttons on again: the guard below, a failed save, and
// saveToFileCallback after a good one.
void UILayer::setImageCapture() {
    UILayer* hud = _uiLy_Self;
    const engine::Node* container = _gameoverLy ? _gameoverLy->getChildByName("GameOverView_Ly") : nullptr;
    // buildCapture reads the four labels without checking them, so all have to be there before it
    // is called.
    if (!hud || !container || !_gameoverNowScoreText || !_gameoverBestScoreText || !_gameoverComboText ||
        !_gameoverCoinText) {
        engine::logError("the share picture needs the game-over view, which is not there");
        setButtonsEnabled(true);
        return;
    }

    const Ref<engine::ColorLayer> capture =
        buildCapture(container->getContentSize(), InfoData::getInstance()->getLanguageType());
    const engine::Rect box = capture->getBoundingBox();
    // The margin counts on both sides, so a panel of 400 by 600 gives a picture of 480 by 680. A
    // fraction of a pixel is cut off by the conversion.
    engine::Snapshot picture(static_cast<int>(box.size.width + 2 * kMargin),
                             static_cast<int>(box.size.height + 2 * kMargin));
    picture.render(*capture);

    const std::filesystem::path file = engine::Stage::current().dataDir() / kSharePicture;
    picture.saveToFile(file, [hud, &file](bool ok, const std::filesystem::path& written) {
        if (ok) {
            hud->saveToFileCallback(written.string());
            return;
        }
        // Nothing to share; give the player the buttons back rather than leave them dead.
        engine::logError(
            engine::format("the share picture could not be written to %s", file.string().c_str()));
        setButtonsEnabled(true);
    });
}

void UILayer::saveToFileCallback(const std::string& path) {
    // The buttons come back before the share sheet is asked for, so they do not depend on how
    // sharing ends.
    setButtonsEnabled(true);
    PlatformBridge::Share::ShareAction(kShareText, path.c_str(), true);
}
