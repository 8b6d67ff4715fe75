// Every stored key of a player with progress given a damaged value in turn, through the program's
// start-up: only that key changes, to a value of its type, said in one log line, and the store
// on disk then reads back as what the game holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/data/AtomicFile.h"
#include "engine/data/Plist.h"
#include "engine/data/Store.h"
#include "game/data/StoredKeys.h"
#include "tests/support/GameHarness.h"

namespace {

// Property-list elements of every kind, and text that no strict reader takes.
const std::vector<std::string> kDamaged = {
    "<string>yes</string>",   "<string>\xff\xfe</string>",
    "<real>nan</real>",       "<real>-inf</real>",
    "<real>0.5</real>",       "<integer>-9223372036854775808</integer>",
    "<data>AAEC</data>",      "<date>2027-01-01T00:00:00Z</date>",
    "<array><true/></array>", "<dict><key>a</key><false/></dict>",
};

engine::Value::Type typeOf(const std::string& key) {
    if (key == StoredKeys::kGameTime) return engine::Value::Type::String;
    for (const char* k : {StoredKeys::kBestScore, StoredKeys::kBestCombo, StoredKeys::kCharacterNumber,
                          StoredKeys::kGameCoin, StoredKeys::kBoxTime})
        if (key == k) return engine::Value::Type::Int;
    return engine::Value::Type::Bool;
}

TEST(DamagedStores, EachKeyDamagedInTurnIsRepairedAloneAndTheRestKept) {
    GameHarness h;
    h.setPlayedBefore();
    h.setStore(StoredKeys::kGameCoin, 12345);
    h.setStore(StoredKeys::kBestScore, 900);
    h.setStore(StoredKeys::characterOpen(7), true);
    const engine::ValueMap saved = h.store().values();
    ASSERT_EQ(saved.size(), 113u);

    int cases = 0;
    for (const auto& [key, value] : saved) {
        for (const std::string& bad : kDamaged) {
            SCOPED_TRACE(key + " = " + bad);
            engine::ValueMap values = saved;
            values[key] = engine::Value("@BAD@");
            std::string xml = engine::toPlistXml(engine::Value(values));
            xml.replace(xml.find("<string>@BAD@</string>"), 22, bad);
            ASSERT_TRUE(engine::writeFileAtomically(h.dataDir() / "store.plist", xml));
            h.restartProgram();
            const size_t before = h.logLines().size();
            StoredKeys::writeFirstRunValues();

            const engine::ValueMap& now = h.store().values();
            ASSERT_EQ(now.size(), saved.size());
            for (const auto& [k, v] : saved) {
                if (k != key) {
                    ASSERT_EQ(now.at(k), v) << k << " changed";
                }
            }
            EXPECT_EQ(now.at(key).type(), typeOf(key));
            const auto repaired =
                std::count_if(h.logLines().begin() + long(before), h.logLines().end(),
                              [&](const std::string& l) { return l.find("repaired") != std::string::npos; });
            EXPECT_EQ(repaired, 1);
            EXPECT_EQ(engine::readPlistFile(h.dataDir() / "store.plist"), engine::Value(now));
            ++cases;
        }
    }
    std::printf("%d damaged stores, one key each\n", cases);
}

}  // namespace
