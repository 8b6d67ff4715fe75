// The HUD's counters stay on top of the play field: through a whole booster run, the score and
// coin labels come after every piece of it in the drawing order that the dump's tree gives.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Stage.h"
#include "engine/data/Store.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Menu.h"
#include "game/data/StoredKeys.h"
#include "game/gameplay/GamePlayScene.h"
#include "game/hud/UILayer.h"
#include "host/headless/Dump.h"
#include "host/headless/HeadlessRunner.h"
#include "host/session/Session.h"
#include "tests/host/GameSession.h"
#include "tests/host/HostTestSupport.h"

namespace {

// A dump's tree in drawing order: children with negative z, the node, then the rest (the
// dump lists children already sorted).
void flatten(const nlohmann::json& node, std::vector<const nlohmann::json*>& out) {
    if (!node.value("visible", true)) return;
    const auto& children = node["children"];
    size_t i = 0;
    for (; i < children.size() && children[i]["z"].get<int>() < 0; ++i) flatten(children[i], out);
    out.push_back(&node);
    for (; i < children.size(); ++i) flatten(children[i], out);
}

bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// What a booster run puts on the play field: shots, muzzle flashes, breaking blocks and their
// pieces, the rays and the pulse.
bool isBoosterPiece(const nlohmann::json& node) {
    const std::string picture = node["picture"].get<std::string>();
    for (const char* prefix :
         {"GP_GunBullet_", "GP_Break", "GP_Block_", "GP_BoosterEffect", "CharacterAttack_Effect_"})
        if (startsWith(picture, prefix)) return true;
    return node["type"] == "ColorLayer" && node["z"] == 4;  // a ray
}

struct HudOverBooster : ::testing::Test {
    hosttest::TempDir dir;
    std::unique_ptr<host::Session> session;
    std::unique_ptr<host::HeadlessRunner> runner;

    void SetUp() override {
        // A player with a best of 60 and coins: the countdown offers the 50-shot booster.
        ASSERT_TRUE(hosttest::writeReturningPlayer(dir.path(), [](engine::Store& store) {
            store.setInt(StoredKeys::kBestScore, 60);
            store.setInt(StoredKeys::kGameCoin, 100);
        }));
        session = hosttest::launchGame(dir.path());
        ASSERT_NE(session, nullptr);
        runner = std::make_unique<host::HeadlessRunner>(*session, std::nullopt);
    }

    bool runUntil(const std::function<bool()>& done, double seconds) {
        for (int frame = 0; frame < int(seconds * 60); ++frame) {
            if (done()) return true;
            runner->runFor(1);
        }
        return done();
    }
};

TEST_F(HudOverBooster, ScoreAndCoinsAreDrawnAboveEveryPieceOfTheRun) {
    ASSERT_TRUE(
        runUntil([] { return !UILayer::_boostMenus.empty() && UILayer::_boostMenus[0]->isEnabled(); }, 10));
    const engine::Node* buy = UILayer::_boostMenus[0]->getChildByTag(2);
    ASSERT_NE(buy, nullptr);
    const engine::Vec2 at =
        buy->convertToWorldSpace({buy->getContentSize().width / 2, buy->getContentSize().height / 2});
    session->stage().touchBegan(at);
    session->stage().touchEnded(at);
    ASSERT_TRUE(runUntil([] { return GamePlayScene::_mGameState == GamePlayScene::kBoosterRun; }, 2));

    int looked = 0, piecesSeen = 0;
    while (GamePlayScene::_mGameState == GamePlayScene::kBoosterRun && looked < 1800) {
        runner->runFor(2);
        ++looked;
        const nlohmann::json tree = host::nodeToJson(*session->stage().getRunningScene());
        std::vector<const nlohmann::json*> order;
        flatten(tree, order);

        const std::string score = UILayer::_scoreText->getString();
        const std::string coins = UILayer::_coinText->getString();
        long scoreAt = -1, coinsAt = -1, lastPiece = -1;
        for (size_t i = 0; i < order.size(); ++i) {
            const nlohmann::json& node = *order[i];
            const std::string text = node.value("text", std::string{});
            if (node["type"] == "Label" && text == score) scoreAt = static_cast<long>(i);
            if (node["type"] == "BitmapLabel" && text == coins) coinsAt = static_cast<long>(i);
            if (isBoosterPiece(node)) {
                lastPiece = static_cast<long>(i);
                ++piecesSeen;
            }
        }
        ASSERT_GE(scoreAt, 0) << "frame " << looked;
        ASSERT_GE(coinsAt, 0) << "frame " << looked;
        EXPECT_GT(scoreAt, lastPiece) << "score under a piece at look " << looked;
        EXPECT_GT(coinsAt, lastPiece) << "coins under a piece at look " << looked;
    }
    EXPECT_NE(GamePlayScene::_mGameState, GamePlayScene::kBoosterRun) << "the run never ended";
    EXPECT_GT(piecesSeen, 1000) << looked;  // the run did fill the screen with pieces
}

}  // namespace
