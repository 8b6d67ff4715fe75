#pragma once

#include <string>
#include <vector>

#include "engine/scene/SpriteFrame.h"

namespace engine {

// Frames shown one after another, `delayPerUnit` seconds each, `loops` times.
class Animation {
public:
    static Ref<Animation> create(std::vector<Ref<SpriteFrame>> frames, float delayPerUnit,
                                 unsigned loops = 1);
    static Ref<Animation> create() { return create({}, 0); }

    void addSpriteFrame(const Ref<SpriteFrame>& frame) { _frames.push_back(frame); }
    // Adds the picture file as a frame (a missing picture logs and is skipped).
    void addSpriteFrameWithFile(const std::string& pictureFile);
    void setDelayPerUnit(float d) { _delay = d; }
    float getDelayPerUnit() const { return _delay; }
    void setLoops(unsigned n) { _loops = n; }
    unsigned getLoops() const { return _loops; }
    // Puts the sprite's original frame back when the animation ends.
    void setRestoreOriginalFrame(bool r) { _restore = r; }
    bool getRestoreOriginalFrame() const { return _restore; }
    const std::vector<Ref<SpriteFrame>>& frames() const { return _frames; }
    // Samples the pictures of every frame nearest-neighbour (pixel art), as Sprite::setPixelArt.
    void setPixelArt();
    float getDuration() const { return _delay * float(_frames.size()) * float(_loops); }

private:
    std::vector<Ref<SpriteFrame>> _frames;
    float _delay = 0;
    unsigned _loops = 1;
    bool _restore = false;
};

}  // namespace engine
