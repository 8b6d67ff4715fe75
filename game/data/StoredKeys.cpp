/*
 * Sets up and mends the persistent values through a table that gives every key a kind and a
 * fallback. At start writeFirstRunValues() repairs first, then fills whichever of two blocks has
 * no marker, and flushes once at the end. A repair looks for a usable meaning in the wrong value
 * and otherwise takes the fallback. gameTime() does its own checks, so that a stored time that was
 * not repaired still yields a number in the clock's range.
 */
#include "game/data/StoredKeys.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/Store.h"

namespace StoredKeys {

namespace {

// Int means an integer that fits in 32 bits; Time is a string holding a decimal number within the
// clock's range, not a number value.
enum class Kind { Bool, Int, Time };

struct Rule {
    std::string key;
    Kind kind;
    engine::Value repaired;  // when the wrong value says nothing usable
};

std::vector<Rule> rules() {
    std::vector<Rule> table = {
        // A marker that is there at all means its block has run.
        {kGameFirst, Kind::Bool, engine::Value(true)},
        {kGameSecond, Kind::Bool, engine::Value(true)},
        {kTutorial, Kind::Bool, engine::Value(false)},
        {kSoundMusic, Kind::Bool, engine::Value(true)},
        {kSoundSfx, Kind::Bool, engine::Value(true)},
        {kNotificationQuestion, Kind::Bool, engine::Value(false)},
        {kSetNotification, Kind::Bool, engine::Value(false)},
        {kBestScore, Kind::Int, engine::Value(0)},
        {kBestCombo, Kind::Int, engine::Value(0)},
        {kCharacterNumber, Kind::Int, engine::Value(0)},
        {kGameCoin, Kind::Int, engine::Value(0)},
        // As gameTime() reads a time that is not a number: the coin box is ready.
        {kGameTime, Kind::Time, engine::Value("0")},
        {kBoxTime, Kind::Int, engine::Value(0)},
    };
    // Character 0 and the random slot 99 start open, the other 98 closed, matching the first-run
    // block.
    for (int i = 0; i < kCharacterOpenCount; ++i)
        table.push_back({characterOpen(i), Kind::Bool, engine::Value(i == 0 || i == 99)});
    return table;
}

// A whole decimal number as text, as "GameTime" is written.
std::optional<long> numberFromText(const std::string& text) {
    // strtol() reports overflow through errno but does not clear it, so an old ERANGE would reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be used: "12a" stops at the a and is refused, as are an empty text and a
    // value too large for long.
    if (text.empty() || end == text.c_str() || *end != '\0' || errno == ERANGE) return std::nullopt;
    return value;
}

bool inClockRange(int64_t t) {
    return t >= 0 && t <= engine::Clock::kLatestUnixSeconds;
}

bool hasKind(const engine::Value& v, Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return v.type() == engine::Value::Type::Bool;
        case Kind::Int:
            return v.type() == engine::Value::Type::Int && v.asInt64() == v.asInt();  // 32 bits
        case Kind::Time: {
            if (v.type() != engine::Value::Type::String) return false;
            const auto t = numberFromText(v.asString());
            return t && inClockRange(*t);
        }
    }
    return false;
}

// What a value of the wrong type plainly meant, if anything.
std::optional<engine::Value> meaning(const engine::Value& v, Kind kind) {
    using T = engine::Value::Type;
    // 3.0 becomes 3, while 3.5 or an infinite value has no meaning here. The range test precedes
    // the cast because casting a double outside int's range is undefined.
    if (kind == Kind::Int && v.type() == T::Double) {
        const double d = v.asDouble();
        if (std::isfinite(d) && d == std::floor(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            return engine::Value(static_cast<int>(d));
    }
    if (kind == Kind::Int && v.type() == T::Int) return engine::Value(v.asInt());  // the nearest that fits
    if (kind == Kind::Int && v.type() == T::String) {
        const auto n = numberFromText(v.asString());
        if (n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
            return engine::Value(static_cast<int>(*n));
    }
    // A number stored where text belongs keeps its value: 1200 becomes "1200". Text outside the
    // range has no case here and so falls back to "0".
    if (kind == Kind::Time && v.type() == T::Int && inClockRange(v.asInt64()))
        return engine::Value(engine::format("%lld", static_cast<long long>(v.asInt64())));
    return std::nullopt;
}

const char* kindName(Kind kind) {
    switch (kind) {
        case Kind::Bool:
            return "a boolean";
        case Kind::Int:
            return "an integer";
        case Kind::Time:
            return "a time in decimal text";
    }
    return "";
}

// Used for the log alone; strings are cut to 40 bytes plus dots to keep the warning short.
std::string described(const engine::Value& v) {
    using T = engine::Value::Type;
    switch (v.type()) {
        case T::Bool:
            return v.asBool() ? "true" : "false";
        case T::Int:
        case T::Double:
            return v.asString();
        case T::String: {
            const std::string text = v.asString();
            return "\"" + (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "\"";
        }
        case T::Vector:
            return "an array";
        case T::Map:
            return "a dictionary";
        default:
            return "nothing";
    }
}

}  // namespace

std::string characterOpen(int number) {
    return engine::format("Chracter_Open_%d", number);
}

int repairStoredValues() {
    engine::Stage& stage = engine::Stage::current();
    engine::Store& store = stage.store();
    int repaired = 0;
    for (const Rule& rule : rules()) {
        // A dropped key has no value to examine, so it goes straight to the fallback. If the key
        // has been written since, it is checked like the others.
        const bool dropped = store.droppedKeys().contains(rule.key) && !store.has(rule.key);
        const auto it = store.values().find(rule.key);
        if (!dropped && (it == store.values().end() || hasKind(it->second, rule.kind))) continue;
        // Described before the write below, which replaces the value the iterator refers to.
        const std::string was = dropped ? "a value that cannot be saved" : described(it->second);
        const engine::Value value =
            (dropped ? std::nullopt : meaning(it->second, rule.kind)).value_or(rule.repaired);
        switch (rule.kind) {
            case Kind::Bool:
                store.setBool(rule.key, value.asBool());
                break;
            case Kind::Int:
                store.setInt(rule.key, value.asInt());
                break;
            case Kind::Time:
                store.setString(rule.key, value.asString());
                break;
        }
        engine::logWarning(engine::format("stored \"%s\" held %s, not %s; repaired it to %s",
                                          rule.key.c_str(), was.c_str(), kindName(rule.kind),
                                          described(value).c_str()));
        ++repaired;
    }
    return repaired;
}

void writeFirstRunValues() {
    engine::Stage& stage = engine::Stage::current();
    engine::Store& store = stage.store();
    // Must precede the marker tests: a GameFirst of the wrong type becomes true here, so the block
    // below does not wipe scores and coins.
    repairStoredValues();
    if (!store.getBool(kGameFirst)) {
        store.setBool(kTutorial, false);
        store.setBool(kSoundMusic, true);
        store.setBool(kSoundSfx, true);
        store.setBool(kNotificationQuestion, false);
        store.setBool(kSetNotification, false);
        store.setInt(kBestScore, 0);
        store.setInt(kBestCombo, 0);
        store.setInt(kCharacterNumber, 0);
        // Closes the 100 slots, then 0 and 99 are reopened; character 0 gives the random draw at
        // least one candidate.
        for (int i = 0; i < kCharacterOpenCount; ++i) store.setBool(characterOpen(i), false);
        store.setBool(characterOpen(0), true);
        store.setBool(characterOpen(99), true);
        store.setInt(kGameCoin, 0);
        store.setBool(kGameFirst, true);
    }
    // Tested on its own marker, so a store that has the first block but not the second gets just
    // the time and the box value.
    if (!store.getBool(kGameSecond)) {
        store.setString(kGameTime, engine::format("%ld", static_cast<long>(stage.clock().unixSeconds())));
        store.setInt(kBoxTime, 0);
        store.setBool(kGameSecond, true);
    }
    store.flush();
}

long gameTime() {
    const std::string text = engine::Stage::current().store().getString(kGameTime);
    const auto value = numberFromText(text);
    if (!value) {
        engine::logWarning("stored \"GameTime\" \"" + text + "\" is not a number; reading it as 0");
        return 0;
    }
    if (!inClockRange(*value)) {
        // "-5" reads as 0, a time past the end as the latest one.
        const long nearest = *value < 0 ? 0L : static_cast<long>(engine::Clock::kLatestUnixSeconds);
        engine::logWarning(
            engine::format("stored \"GameTime\" \"%s\" is outside the clock's range; reading it as %ld",
                           text.c_str(), nearest));
        return nearest;
    }
    return *value;
}

}  // namespace StoredKeys
