/*
 * Plays a list of sprite frames on a sprite over an action's running time. An Animate fixes its
 * length when it is created from an Animation; start() then remembers the sprite's current frame,
 * and update() turns progress into a frame index and changes the picture when that index changes.
 * Clones point to the same Animation and do not copy its frames.
 */
#include "engine/action/Animation.h"

#include <algorithm>

#include "engine/Stage.h"
#include "engine/action/Actions.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

namespace engine {

Ref<Animation> Animation::create(std::vector<Ref<SpriteFrame>> frames, float delayPerUnit, unsigned loops) {
    auto a = make<Animation>();
    std::erase(frames, nullptr);
    a->_frames = std::move(frames);
    a->_delay = delayPerUnit;
    a->_loops = loops;
    return a;
}

void Animation::addSpriteFrameWithFile(const std::string& pictureFile) {
    Stage* stage = Stage::currentOrNull();
    // The texture cache logs a missing picture itself.
    const Ref<Texture> texture = stage ? stage->textures().get(pictureFile) : nullptr;
    if (!texture) return;
    auto frame = SpriteFrame::create(texture, Rect({0, 0}, texture->size()));
    frame->setName(pictureFile);
    _frames.push_back(std::move(frame));
}

Ref<Animate> Animate::create(const Ref<Animation>& animation) {
    auto a = Ref<Animate>(new Animate(animation ? animation->getDuration() : 0.0f));
    a->_animation = animation;
    return a;
}

void Animate::start(Node* target) {
    ActionInterval::start(target);
    // Matches no index, so the first update() sets a picture even for frame 0.
    _shown = -1;
    const auto* sprite = dynamic_cast<Sprite*>(target);
    _original = sprite ? sprite->getSpriteFrame() : nullptr;
}

void Animate::stop() {
    ActionInterval::stop();
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(_target);
    if (!sprite || !_animation || _animation->frames().empty()) return;
    const auto& frames = _animation->frames();
    // The end is handled before the index is worked out, otherwise the last frame would be shown
    // instead of the original.
    if (t >= 1 && _animation->getRestoreOriginalFrame()) {
        if (_original) sprite->setSpriteFrame(_original);
        _shown = -1;
        return;
    }
    const int n = static_cast<int>(frames.size());
    const int total = n * static_cast<int>(std::max(_animation->getLoops(), 1u));
    // A hair of slack so a frame boundary that the clock reaches exactly is not missed.
    const int index = std::clamp(static_cast<int>(t * float(total) + 1e-4f), 0, total - 1);
    if (index == _shown) return;
    _shown = index;
    sprite->setSpriteFrame(frames[static_cast<size_t>(index % n)]);
}

Ref<FiniteTimeAction> Animate::cloneFinite() const {
    return create(_animation);
}

void Animation::setPixelArt() {
    // The flag belongs to the texture, so anything else drawn from the same texture changes too.
    for (const auto& frame : _frames) {
        if (frame && frame->texture()) frame->texture()->setAliased(true);
    }
}

}  // namespace engine
