#pragma once

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/data/Store.h"

// What the crash writer stores for generation g: every key changes with g, so a file holding
// keys of two generations, or only some keys, cannot pass for one whole generation.
namespace generation {

inline constexpr const char* kKey = "Generation";

// Generation 0 is the store before its first flush: nothing at all.
inline engine::ValueMap valuesOf(int g) {
    if (g == 0) return {};
    std::string journal;  // long enough that the file spans more than one page
    for (int i = 0; i < 300; ++i) journal += engine::format("%d:%d <&> ", g, i);
    return {
        {kKey, g},
        {"Score", int((g * 7919LL) % 1000003)},
        {"Coins", -g},
        {"Combo", g ^ 0x5A5A5A},
        {"Bit0", (g & 1) != 0},
        {"Bit1", (g & 2) != 0},
        {"Bit2", (g & 4) != 0},
        {"Name", engine::format("generation %d", g)},
        {"Journal", journal},
    };
}

inline void store(engine::Store& s, int g) {
    for (const auto& [key, value] : valuesOf(g)) {
        if (value.type() == engine::Value::Type::Bool) {
            s.setBool(key, value.asBool());
        } else if (value.type() == engine::Value::Type::Int) {
            s.setInt(key, value.asInt());
        } else {
            s.setString(key, value.asString());
        }
    }
}

}  // namespace generation
