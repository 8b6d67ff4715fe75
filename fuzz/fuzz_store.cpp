// A store file of any content: the store must start (moving a file it cannot read aside), keep
// what it read, save, and find on the next start exactly what it saved.
#include "engine/data/Plist.h"
#include "engine/data/Store.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLogs();
    const std::string_view bytes = fuzz::bytesOf(data, size);
    const std::filesystem::path file = fuzz::scratchDir() / "store.plist";
    const std::filesystem::path aside = file.string() + ".corrupt";
    std::error_code ec;
    std::filesystem::remove(aside, ec);
    fuzz::writeFile(file, bytes);

    engine::Store store(file);
    const engine::Value read = engine::readPlistData(bytes);
    if (read.type() == engine::Value::Type::Map) {
        // What the store keeps is what the file says ...
        for (const auto& [key, value] : store.values()) {
            FUZZ_CHECK(read[key] == value);
            // The game reads its keys with whichever type it expects, whatever the file holds.
            (void)store.getBool(key);
            (void)store.getInt(key);
            (void)store.getString(key);
        }
        // ... and it leaves out only keys that could never be saved again.
        for (const auto& [key, value] : read.asValueMap()) {
            if (store.has(key)) continue;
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
