// A store file of any content: the store must start (moving a bad file aside), read every key
// without trouble, save, and find on the next start exactly what it saved.
#include "engine/data/Store.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLogs();
    const std::filesystem::path file = fuzz::scratchDir() / "store.plist";
    std::error_code ec;
    std::filesystem::remove(file.string() + ".corrupt", ec);
    fuzz::writeFile(file, fuzz::bytesOf(data, size));

    engine::Store store(file);
    for (const auto& [key, value] : store.values()) {
        (void)store.getBool(key);
        (void)store.getInt(key);
        (void)store.getString(key);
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
