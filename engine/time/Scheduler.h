#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Node;

// Per-node schedules. Each frame: per-frame updates in registration order, then interval
// timers (each fires once per elapsed interval, with the interval as its dt; an interval
// of 0 fires every frame with the frame's dt).
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xffffffffu;

    Scheduler();
    ~Scheduler();

    void scheduleUpdate(Node* target, std::function<void(float)> fn);
    void unscheduleUpdate(Node* target);
    // repeats = extra runs after the first; delay < 0 means "first run after one interval".
    void schedule(Node* target, const std::string& key, float interval, unsigned repeats, float delay,
                  std::function<void(float)> fn);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void unscheduleAll(Node* target);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Global callbacks not tied to a node (the host's own hooks), run after node timers.
    void scheduleGlobal(const std::string& key, float interval, std::function<void(float)> fn);
    void unscheduleGlobal(const std::string& key);

    // Runs the per-frame updates and timers (the action manager is ticked by the stage first).
    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
