/*
 * Fills one layer with a moving show of text, sprites, actions, particles and a button that counts
 * its taps. build() runs from create() and adds everything as children; actions then do the
 * moving, with no per-frame code here. Pictures are looked up among the assets first, and a
 * missing one becomes a drawn block. A missing bitmap font or particle file is left out with a
 * warning.
 */
#include "examples/demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/action/Ease.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Listeners.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/BitmapLabel.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"

namespace host {
namespace {

using engine::Color3B;
using engine::Color4B;
using engine::make;
using engine::Ref;
using engine::Vec2;

constexpr const char* kUnifont = "/usr/share/fonts/opentype/unifont/unifont.otf";

// Needs a current Stage, and so do picture(), demoFont() and build(), which ask it before loading
// anything.
bool hasAsset(const std::string& name) {
    return engine::Stage::current().assets().find(name).has_value();
}

// The game's pixel font through the alias table, or the system's unifont when the
// generated assets are not there.
std::string demoFont() {
    if (hasAsset("fonts/fonts.plist")) return "DungGeunMo.ttf";
    return kUnifont;
}

// A stand-in picture: a framed block of colour with a lighter top-left, so that rotation
// and flips can still be seen. It is named after the picture it stands in for, so dumps
// and tap-on find it by that name.
Ref<engine::Texture> standIn(int w, int h, Color4B fill, const std::string& name) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The two-pixel frame wins over the light patch, which fills the first third each way:
            // in a 176 by 112 block, columns 2 to 57 and rows 2 to 36.
            const bool frame = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            const bool light = x < w / 3 && y < h / 3;
            // The sums are capped because 230 + 70 = 300 would wrap to 44 in a byte.
            const Color4B c =
                frame   ? Color4B{16, 16, 24, 255}
                : light ? Color4B{uint8_t(std::min(255, fill.r + 70)), uint8_t(std::min(255, fill.g + 70)),
                                  uint8_t(std::min(255, fill.b + 70)), 255}
                        : fill;
            // Rows are packed, four bytes a pixel: pixel (1, 1) of a block 40 wide starts at byte
            // 164.
            uint8_t* p = &rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto texture = make<engine::Texture>(w, h, std::move(rgba), name);
    texture->setAliased(true);
    return texture;
}

// A generated picture when present (pixel art: aliased, at `scale`), else a stand-in of
// the size the picture would have on screen.
Ref<engine::Sprite> picture(const std::string& name, float scale, int standInW, int standInH, Color4B fill) {
    if (hasAsset(name)) {
        auto sprite = engine::Sprite::create(name);
        if (auto texture = sprite->getTexture()) texture->setAliased(true);
        sprite->setScale(scale);
        return sprite;
    }
    return engine::Sprite::createWithTexture(standIn(standInW, standInH, fill, name));
}

Ref<engine::Label> text(const std::string& s, float size, Color4B color) {
    auto label = engine::Label::createWithTTF(s, demoFont(), size);
    label->setTextColor(color);
    label->setAliased(true);
    return label;
}

// A soft round light for additive blending: bright in the middle, fading to nothing.
Ref<engine::Texture> glowTexture(int size, Color3B color) {
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
    const float r = float(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the texture's centre to the pixel's middle, as a share of the radius.
            // Corners lie beyond 1, and the clamp below makes them fully transparent.
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
            const float a = std::clamp(1 - d, 0.0f, 1.0f);
            uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            // Squaring makes the light fall off quickly: halfway out a is 0.5, which gives an
            // alpha of 63 instead of 127.
            p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = uint8_t(255 * a * a);
        }
    return make<engine::Texture>(size, size, std::move(rgba), "glow");
}

// T is deduced from the argument, so a sequence, a rotation or a jump can be passed straight in.
template <class T>
Ref<engine::Action> forever(Ref<T> step) {
    return engine::Forever::create(std::move(step));
}

}  // namespace

Ref<DemoLayer> DemoLayer::create() {
    auto layer = make<DemoLayer>();
    // weak_from_this() is empty while a constructor runs, so the children are added only once the
    // layer has an owner.
    layer->build();
    return layer;
}

// Meant to run once per layer: a second call would add every child again under the same names.
void DemoLayer::build() {
    const engine::Size size = getContentSize();
    const float w = size.width, mid = w / 2;

    // Sky: the game's background when generated, else a dark gradient of two layers.
    addChild(engine::ColorLayer::create({22, 26, 44, 255}), -10);
    if (hasAsset("GP_Background.png")) {
        auto sky = picture("GP_Background.png", 4, 0, 0, {});
        sky->setAnchorPoint({0.5f, 0});
        sky->setPosition(mid, 0);
        addChild(sky, -9);
    } else {
        addChild(engine::ColorLayer::create({40, 34, 70, 255}, w, size.height / 2), -9);
    }
    // A width of w - 40 from x 20 leaves 20 on each side. The height of 470 from y 620 reaches
    // 1090, so the texts placed from 655 to 1050 lie over the panel.
    auto panel = engine::ColorLayer::create({10, 12, 20, 170}, w - 40, 470);
    panel->setPosition(20, 620);
    addChild(panel, -1);

    // Text: one TrueType font for four scripts, with an outline on the title.
    auto title = text("VALCREST ENGINE DEMO", 40, {255, 230, 150, 255});
    title->enableOutline({60, 20, 0, 255}, 3);
    title->setPosition(mid, 1050);
    addChild(title, 1, "title");
    const struct {
        const char* words;
        Color4B color;
    } greetings[] = {
        {"Hello, soldier!", {255, 255, 255, 255}},
        {"안녕하세요, 병사님!", {140, 220, 255, 255}},
        {"こんにちは、兵士さん！", {255, 170, 190, 255}},
        {"Привет, солдат!", {170, 255, 160, 255}},
    };
    // Steps of 56 put the four lines at 980, 924, 868 and 812, which leaves 740 free for the
    // wrapped label.
    float y = 980;
    for (const auto& g : greetings) {
        auto label = text(g.words, 32, g.color);
        label->setPosition(mid, y);
        addChild(label, 1);
        y -= 56;
    }
    auto wrapped = engine::Label::createWithTTF(
        "Labels wrap their words inside a box and align them left, centre or right.", demoFont(), 24,
        {w - 120, 80}, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    wrapped->setAliased(true);
    wrapped->setPosition(mid, 740);
    addChild(wrapped, 1, "wrapped");

    // Bitmap font with the coin glyph at the backslash; letters wave one after another.
    if (hasAsset("Kestrel_Dot_Font.fnt")) {
        auto coins = engine::BitmapLabel::create("\\12345  SCORE 67890", "Kestrel_Dot_Font.fnt",
                                                 engine::TextHAlignment::Center);
        coins->setAnchorPoint({0.5f, 0.5f});
        coins->setScale(0.75f);
        coins->setPosition(mid, 655);
        // Letter 10 starts after 0.8 s, half of a 1.6 s jump behind letter 0. The wait must happen
        // once only, so a call step starts the endless jump after it; looping the whole sequence
        // would repeat the wait each time.
        for (int i = 0; i < coins->getStringLength(); ++i)
            if (auto* letter = coins->getLetter(i))
                letter->runAction(engine::Sequence::create(
                    {engine::DelayTime::create(0.08f * float(i)),
                     engine::CallFuncN::create([](engine::Node* n) {
                         n->runAction(forever(engine::JumpBy::create(1.6f, {0, 0}, 8, 1)));
                     })}));
        addChild(coins, 1, "coins");
    } else {
        engine::logWarning("Demo: Kestrel_Dot_Font.fnt is missing; the bitmap label is left out");
    }

    // Sprites: rotated, scaled, tinted, flipped, additive; each keeps moving.
    const Color4B fills[] = {
        {200, 60, 60, 255}, {230, 140, 40, 255}, {70, 170, 80, 255}, {60, 110, 210, 255}};
    for (int i = 0; i < 4; ++i) {
        auto block = picture("GP_Block_" + std::to_string(i) + ".png", 1, 176, 112, fills[i]);
        block->setScale(0.6f);
        // The factors 0.14, 0.38, 0.62 and 0.86 spread the blocks evenly around the middle.
        block->setPosition(w * (0.14f + 0.24f * float(i)), 520);
        addChild(block, 1, "block" + std::to_string(i));
    }
    // This lookup and the three below depend on the names given in the loop above. The plain
    // pointers hold because the layer keeps its children.
    auto* spinning = getChildByName("block0");
    spinning->setRotation(-20);
    spinning->runAction(forever(engine::RotateBy::create(4, 360)));
    auto* pulsing = getChildByName("block1");
    // The round ends at 0.6, the scale the block already has, so it repeats without a jump. Its
    // first half widens the block to 0.8 while flattening it to 0.4.
    pulsing->runAction(forever(
        engine::Sequence::create({engine::EaseInOut::create(engine::ScaleTo::create(0.8f, 0.8f, 0.4f), 2),
                                  engine::EaseInOut::create(engine::ScaleTo::create(0.8f, 0.6f), 2)})));
    auto* tinted = getChildByName("block2");
    // The same colour as the second tint ends on, so the first round looks like the later ones.
    tinted->setColor({255, 120, 255});
    tinted->setRotation(15);
    tinted->runAction(forever(engine::Sequence::create({engine::TintTo::create(1, Color3B{120, 255, 255}),
                                                        engine::TintTo::create(1, Color3B{255, 120, 255})})));
    // picture() returned a Sprite for each block, so the cast holds; it gives access to the flip.
    auto* flipped = static_cast<engine::Sprite*>(getChildByName("block3"));
    flipped->setFlippedX(true);
    flipped->setScale(0.6f, 0.9f);
    flipped->runAction(
        forever(engine::Sequence::create({engine::FadeTo::create(1, 90), engine::FadeTo::create(1, 255)})));

    // Capsules hop across in bounce-out falls.
    for (int i = 0; i < 4; ++i) {
        auto capsule = picture("GP_BlockCapsule_" + std::to_string(i) + ".png", 4, 40, 40, fills[i]);
        capsule->setPosition(w * (0.2f + 0.2f * float(i)), 400);
        // The two delays add up to 1 s for each capsule, so every round lasts 1.9 s and neighbours
        // stay a quarter of a second apart. The rise and fall of 60 cancel out, so no capsule
        // drifts.
        capsule->runAction(forever(engine::Sequence::create(
            {engine::DelayTime::create(0.25f * float(i)), engine::MoveBy::create(0.3f, {0, 60}),
             engine::EaseBounceOut::create(engine::MoveBy::create(0.6f, {0, -60})),
             engine::DelayTime::create(1 - 0.25f * float(i))})));
        addChild(capsule, 2);
    }

    // The soldier paces the floor between two glowing sparks.
    auto soldier = picture("CharacterNormal_0_0.png", 1, 176, 176, {90, 120, 90, 255});
    // With the anchor at the bottom middle, y 150 is the floor line whatever the picture's height.
    soldier->setAnchorPoint({0.5f, 0});
    soldier->setPosition(mid - 120, 150);
    // The two moves cancel out: from mid - 120 to mid + 120 and back. Each flip follows a walk, so
    // the turn comes at the end of the path, and the last one restores the facing for the next
    // round.
    soldier->runAction(forever(engine::Sequence::create({
        engine::EaseInOut::create(engine::MoveBy::create(1.5f, {240, 0}), 2),
        engine::FlipX::create(true),
        engine::EaseInOut::create(engine::MoveBy::create(1.5f, {-240, 0}), 2),
        engine::FlipX::create(false),
    })));
    addChild(soldier, 2, "soldier");
    for (float x : {mid - 220, mid + 220}) {
        auto glow = engine::Sprite::createWithTexture(glowTexture(96, {255, 190, 90}));
        glow->setBlendMode(engine::BlendMode::Additive);
        glow->setPosition(x, 230);
        // ScaleTo takes a target and not a step, so the first growth starts at 1 and the later
        // ones at 0.9.
        glow->runAction(forever(engine::Sequence::create(
            {engine::ScaleTo::create(0.7f, 1.4f), engine::ScaleTo::create(0.7f, 0.9f)})));
        addChild(glow, 3);
    }

    // Particles from the generated particle files.
    const struct {
        const char* file;
        Vec2 at;
    } emitters[] = {{"Particle_Bullet.plist", {w * 0.2f, 300}}, {"Particle_Run.plist", {w * 0.8f, 300}}};
    // Each file is checked by itself, so a missing one does not keep the other from showing.
    for (const auto& e : emitters) {
        if (!hasAsset(e.file)) {
            engine::logWarning(std::string("Demo: ") + e.file + " is missing; no particles there");
            continue;
        }
        if (auto particles = engine::ParticleSystem::create(e.file)) {
            particles->setPosition(e.at);
            particles->setDuration(-1);
            addChild(particles, 4, e.file);
        }
    }

    // A button that counts its taps and clicks.
    auto button =
        engine::Button::create(picture("PauseLayer_ResumeButton_0.png", 1, 200, 70, {70, 90, 140, 255}),
                               picture("PauseLayer_ResumeButton_1.png", 1, 200, 70, {50, 60, 100, 255}), {});
    // Captures the layer as a plain pointer. The button hangs below this layer through the menu,
    // and it must not be tapped once the layer is gone.
    button->setCallback([this](engine::Node*) { onTap(); });
    if (!hasAsset("PauseLayer_ResumeButton_0.png")) {
        // The generated button has its own icon; the stand-in gets words.
        auto caption = text("TAP ME", 28, {255, 255, 255, 255});
        // These coordinates are in the button's own space, whose size comes from the normal
        // picture: 200 by 70 puts the words at (100, 35).
        caption->setPosition(button->getContentSize().width / 2, button->getContentSize().height / 2);
        button->addChild(caption, 1);
    }
    button->setPosition(mid, 80);
    auto menu = engine::Menu::create({button});
    addChild(menu, 5, "menu");
    auto tapLabel = text("Taps: 0", 28, {255, 255, 255, 255});
    tapLabel->setPosition(mid, 150);
    // Does not own the label. Adding it as a child on the next step keeps it alive, so it must
    // stay in the layer for as long as onTap() can run.
    _tapLabel = tapLabel.get();
    addChild(tapLabel, 5, "taps");
}

void DemoLayer::onEnter() {
    engine::Layer::onEnter();
    // Back (Escape) leaves the demo, as it leaves the game from its title.
    auto keys = engine::EventListenerKeyboard::create();
    // Captures nothing and asks for the current stage only when a key is released, so the handler
    // does not depend on this layer's lifetime.
    keys->onKeyReleased = [](engine::KeyCode key) {
        if (key == engine::KeyCode::Back) engine::Stage::current().requestQuit();
    };
    engine::Stage::current().events().addListenerWithSceneGraphPriority(keys, this);
}

// Called through the button's callback, after build() has set _tapLabel, which is used here
// without a null check.
void DemoLayer::onTap() {
    ++_taps;
    _tapLabel->setString("Taps: " + std::to_string(_taps));
    engine::Stage::current().audio().playEffect("Sound_Button.wav", false, 1, 0, 1);
}

engine::Ref<engine::Scene> createDemoScene() {
    auto scene = engine::Scene::create();
    scene->addChild(DemoLayer::create());
    return scene;
}

}  // namespace host
