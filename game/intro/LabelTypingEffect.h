#pragma once

#include <functional>
#include <string>

#include "engine/base/Color.h"
#include "engine/text/Label.h"

// Makes a label's text appear letter by letter, like a typewriter, with a click for each
// letter, then calls back. Starting again on a label that is still typing restarts it with
// the new text; the old run's callback is never called. An empty text calls back on the
// next frame, without a click.
class LabelTypingEffect {
public:
    using Callback = std::function<void()>;

    static constexpr float kDefaultInterval = 0.02f;
    // Key of the typing step scheduled on the label.
    static constexpr const char* kScheduleKey = "typeMessage";
    static constexpr const char* kClickSound = "Sound_IntroText.wav";

    static void typeMessage(engine::Label* label, const std::string& text, float interval,
                            engine::Color3B colour, Callback callback);
    static void typeMessage(engine::Label* label, const std::string& text);
    static void typeMessage(engine::Label* label, const std::string& text, engine::Color3B colour);
    static void typeMessage(engine::Label* label, const std::string& text, float interval);
    static void typeMessage(engine::Label* label, const std::string& text, float interval,
                            engine::Color3B colour);
    static void typeMessage(engine::Label* label, const std::string& text, float interval, Callback callback);

    // True while the label is being typed (it has a letter counter).
    static bool isTyping(const engine::Label* label);
    // Letters of the label already shown, or -1 when it is not being typed.
    static int shownLetters(const engine::Label* label);

private:
    static void typeStep(engine::Label* label, int letterCount, engine::Color3B colour,
                         const Callback& callback);
    static void finish(engine::Label* label, const Callback& callback);
};
