// Headless scripts through the parser. A script it accepts must read the same line by line: the
// parse of a line may not depend on the lines around it.
#include <string>

#include "fuzz/FuzzSupport.h"
#include "host/headless/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::bytesOf(data, size);
    const host::ScriptResult script = host::parseScript(text);
    if (!script.ok()) {
        FUZZ_CHECK(script.error.starts_with("line "));
        FUZZ_CHECK(script.lines.empty());
        return 0;
    }
    int previous = 0;
    for (const host::ScriptLine& line : script.lines) {
        FUZZ_CHECK(line.number > previous);
        previous = line.number;
        const host::ScriptResult alone = host::parseScript(line.text);
        FUZZ_CHECK(alone.ok() && alone.lines.size() == 1);
        FUZZ_CHECK(alone.lines.front().command.index() == line.command.index());
    }
    return 0;
}
