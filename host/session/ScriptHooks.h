#pragma once

#include <functional>
#include <map>
#include <string>

namespace host {

// Named debugging aids that the game provides for scripts (e.g. "gauge": set the SP gauge).
// A hook returns false when it cannot act now (no game running, say).
class ScriptHooks {
public:
    using Hook = std::function<bool(double value)>;

    void set(const std::string& name, Hook hook) { _hooks[name] = std::move(hook); }
    void remove(const std::string& name) { _hooks.erase(name); }
    const Hook* find(const std::string& name) const {
        const auto it = _hooks.find(name);
        return it == _hooks.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Hook> _hooks;
};

}  // namespace host
