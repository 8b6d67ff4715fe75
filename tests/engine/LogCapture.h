#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"

// Collects log lines for the lifetime of a test and restores the previous sink afterwards.
class LogCapture {
public:
    LogCapture() {
        _previous = engine::setLogSink(
            [this](engine::LogLevel, std::string_view line) { _lines.emplace_back(line); });
    }
    ~LogCapture() { engine::setLogSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    void clear() { _lines.clear(); }

    // Number of lines that mention `text`.
    size_t count(std::string_view text) const {
        return static_cast<size_t>(std::count_if(_lines.begin(), _lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }

private:
    engine::LogSink _previous;
    std::vector<std::string> _lines;
};
