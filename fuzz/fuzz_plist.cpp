// Property lists of any form (XML, binary) through the reader, and what it reads back through the
// writer: whatever the reader accepts, the writer must be able to write and the reader to read again.
#include <string>

#include "engine/data/Plist.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLogs();
    const std::string_view bytes = fuzz::bytesOf(data, size);

    const engine::Value value = engine::readPlistData(bytes, "fuzz");
    if (value.isNull()) return 0;
    const std::string xml = engine::toPlistXml(value);
    FUZZ_CHECK(!xml.empty());
    const engine::Value again = engine::readPlistData(xml, "fuzz (written)");
    FUZZ_CHECK(!again.isNull());
    // One write settles every lenient reading, so a second one changes nothing.
    FUZZ_CHECK(engine::toPlistXml(again) == xml);
    return 0;
}
