// A store file of any content: the store must start (moving a file it cannot read aside), keep
// what it read (text that is not UTF-8 repaired), save, and find on the next start exactly what it
// saved.
#include "engine/data/Plist.h"
#include "engine/data/Store.h"
#include "engine/text/Utf8.h"
#include "fuzz/FuzzSupport.h"

namespace {

bool textIsValid(const engine::Value& v) {
    switch (v.type()) {
        case engine::Value::Type::String:
            return engine::isValidUtf8(v.asString());
        case engine::Value::Type::Vector:
            for (const auto& item : v.asValueVector())
                if (!textIsValid(item)) return false;
            return true;
        case engine::Value::Type::Map:
            for (const auto& [key, item] : v.asValueMap())
                if (!engine::isValidUtf8(key) || !textIsValid(item)) return false;
            return true;
        default:
            return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLogs();
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const std::filesystem::path file = fuzz::scratchDir() / "store.plist";
    const std::filesystem::path aside = file.string() + ".corrupt.1";
    std::error_code ec;
    for (int n = 1; n <= engine::Store::kKeptDamagedCopies + 1; ++n)
        std::filesystem::remove(file.string() + ".corrupt." + std::to_string(n), ec);
    fuzz::writeFile(file, bytes);

    engine::Store store(file);
    const engine::Value read = engine::readPlistData(bytes);
    if (read.type() == engine::Value::Type::Map) {
        // What the store keeps is what the file says ...
        FUZZ_CHECK(textIsValid(engine::Value(store.values())));
        for (const auto& [key, value] : store.values()) {
            const engine::Value& was = read[key];
            FUZZ_CHECK(was == value || (!textIsValid(was) && textIsValid(value)));
            // The game reads its keys with whichever type it expects, whatever the file holds.
            (void)store.getBool(key);
            (void)store.getInt(key);
            (void)store.getString(key);
        }
        // ... and it leaves out only keys that could never be saved again.
        for (const auto& [key, value] : read.asValueMap()) {
            if (store.has(key) || !engine::isValidUtf8(key)) continue;
            const engine::Value alone(engine::ValueMap{{key, value}});
            FUZZ_CHECK(engine::readPlistData(engine::toPlistXml(alone)) != alone);
        }
        FUZZ_CHECK(!std::filesystem::exists(aside));
    } else {
        FUZZ_CHECK(store.values().empty());
        FUZZ_CHECK(std::filesystem::exists(aside));
    }

    // Toggling a key always changes the store, so the flush must really write.
    const std::string key = "fuzz.saved";
    store.setBool(key, !store.getBool(key));
    FUZZ_CHECK(store.flush());
    FUZZ_CHECK(store.writeCount() == 1);

    const engine::Store reopened(file);
    FUZZ_CHECK(reopened.values() == store.values());
    return 0;
}
