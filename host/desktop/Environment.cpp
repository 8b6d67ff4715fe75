/*
 * Wraps getenv as a callable and picks a language from the first locale variable that has a value.
 */
#include "host/desktop/Environment.h"

#include <cstdlib>

namespace host {

Environment processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (!value) return std::nullopt;
        return std::string(value);
    };
}

engine::Language languageFromEnvironment(const Environment& env) {
    // The first variable with text decides, even when its language is none of the three:
    // LC_ALL=de_DE with LANG=ko_KR gives English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const auto locale = env(name);
        if (!locale || locale->empty()) continue;
        const std::string code = locale->substr(0, 2);
        if (code == "ko") return engine::Language::Korean;
        if (code == "ja") return engine::Language::Japanese;
        if (code == "ru") return engine::Language::Russian;
        return engine::Language::English;
    }
    return engine::Language::English;
}

}  // namespace host
