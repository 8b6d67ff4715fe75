#include "game/intro/LabelTypingEffect.h"

#include <map>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "game/data/GameAudio.h"

namespace {

struct Counter {
    engine::WeakRef<engine::Node> label;  // tells a live entry from one whose label has gone
    int shown = 0;
};

// One letter counter per label being typed.
std::map<const engine::Label*, Counter>& counters() {
    static std::map<const engine::Label*, Counter> map;
    return map;
}

// A label destroyed while it was typing takes its step with it but not its entry; such an
// entry must not be found by a newcomer at the same address.
void forgetDeadLabels() {
    std::erase_if(counters(), [](const auto& entry) { return entry.second.label.expired(); });
}

const engine::Color3B kWhite{255, 255, 255};

}  // namespace

void LabelTypingEffect::typeMessage(engine::Label* label, const std::string& text, float interval,
                                    engine::Color3B colour, Callback callback) {
    if (!label) return;
    label->setVisible(false);
    label->unschedule(kScheduleKey);
    label->setString(text);

    forgetDeadLabels();
    counters()[label] = Counter{label->weak_from_this(), 0};

    const int letterCount = label->getStringLength();
    for (int i = 0; i < letterCount; ++i) {
        if (engine::Sprite* letter = label->getLetter(i)) letter->setOpacity(0);
    }
    label->setVisible(true);

    if (letterCount == 0) {
        // Nothing to type: the callback still comes later, as it would after the letters, so
        // that a caller never runs its follow-up inside its own call.
        const unsigned long startFrame = engine::Stage::current().frameCount();
        label->schedule(kScheduleKey, 0, engine::Node::kRepeatForever, -1,
                        [label, startFrame, callback = std::move(callback)](float) {
                            if (engine::Stage::current().frameCount() > startFrame) finish(label, callback);
                        });
        return;
    }
    label->schedule(kScheduleKey, interval, static_cast<unsigned>(letterCount - 1), interval,
                    [label, letterCount, colour, callback = std::move(callback)](float) {
                        typeStep(label, letterCount, colour, callback);
                    });
}

void LabelTypingEffect::typeMessage(engine::Label* label, const std::string& text) {
    typeMessage(label, text, kDefaultInterval, kWhite, Callback{});
}

void LabelTypingEffect::typeMessage(engine::Label* label, const std::string& text, engine::Color3B colour) {
    typeMessage(label, text, kDefaultInterval, colour, Callback{});
}

void LabelTypingEffect::typeMessage(engine::Label* label, const std::string& text, float interval) {
    typeMessage(label, text, interval, kWhite, Callback{});
}

void LabelTypingEffect::typeMessage(engine::Label* label, const std::string& text, float interval,
                                    engine::Color3B colour) {
    typeMessage(label, text, interval, colour, Callback{});
}

void LabelTypingEffect::typeMessage(engine::Label* label, const std::string& text, float interval,
                                    Callback callback) {
    typeMessage(label, text, interval, kWhite, std::move(callback));
}

bool LabelTypingEffect::isTyping(const engine::Label* label) {
    return shownLetters(label) >= 0;
}

int LabelTypingEffect::shownLetters(const engine::Label* label) {
    const auto it = counters().find(label);
    if (it == counters().end() || it->second.label.expired()) return -1;
    return it->second.shown;
}

void LabelTypingEffect::typeStep(engine::Label* label, int letterCount, engine::Color3B colour,
                                 const Callback& callback) {
    GameAudio::playEffect(kClickSound);
    const auto it = counters().find(label);
    if (it == counters().end()) {
        engine::logError("a typing step ran for a label without a letter counter");
        label->unschedule(kScheduleKey);
        return;
    }
    const int k = it->second.shown;
    // A letter without a sprite still takes its tick, so the timing follows the text.
    if (engine::Sprite* letter = label->getLetter(k)) {
        letter->setOpacity(255);
        letter->setColor(colour);
    }
    it->second.shown = k + 1;
    if (it->second.shown >= letterCount) finish(label, callback);
}

void LabelTypingEffect::finish(engine::Label* label, const Callback& callback) {
    // The callback may start the label again, which replaces this step: call a copy.
    const Callback done = callback;
    label->unschedule(kScheduleKey);
    counters().erase(label);
    if (done) done();
}
