#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Stage.h"

namespace host {

// Reads an environment variable; nullopt when unset. Tests pass their own.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;
Environment processEnvironment();

// The player's language from the locale variables (LC_ALL, LC_MESSAGES, LANG): Korean,
// Japanese or Russian when they say so, English otherwise.
engine::Language languageFromEnvironment(const Environment& env);

}  // namespace host
