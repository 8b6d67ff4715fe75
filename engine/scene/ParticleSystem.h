#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Texture.h"

namespace engine {

// A particle emitter loaded from a particle-designer plist (gravity and radius modes).
// It has its own random generator so that it never touches the game's draws.
class ParticleSystem : public Node {
public:
    // Null (logged) when the file is missing or malformed.
    static Ref<ParticleSystem> create(const std::string& plistFile);
    // Reads the file and its picture now, so that the first emitter made during play reads
    // nothing; a missing file is left to be logged where it is used.
    static void preload(const std::string& plistFile);
    std::string typeName() const override { return "ParticleSystem"; }
    std::string pictureName() const override { return _file; }

    void setStartColor(Color4F c) { _startColor = c; }
    void setStartColorVar(Color4F c) { _startColorVar = c; }
    void setEndColor(Color4F c) { _endColor = c; }
    void setEndColorVar(Color4F c) { _endColorVar = c; }
    Color4F getStartColor() const { return _startColor; }
    Color4F getEndColor() const { return _endColor; }
    void setBlendAdditive(bool additive) { _additive = additive; }
    bool isBlendAdditive() const { return _additive; }
    void setAutoRemoveOnFinish(bool on) { _autoRemove = on; }
    bool isAutoRemoveOnFinish() const { return _autoRemove; }
    const Ref<Texture>& getTexture() const { return _texture; }
    // Samples the particles' picture nearest-neighbour (pixel art), as Sprite::setPixelArt.
    void setPixelArt() {
        if (_texture) _texture->setAliased(true);
    }
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    // Emission direction in degrees, counter-clockwise from the +x axis (90 = up).
    void setAngle(float degrees) { _angle = degrees; }
    float getAngle() const { return _angle; }
    void setAngleVar(float degrees) { _angleVar = degrees; }
    float getAngleVar() const { return _angleVar; }
    unsigned getTotalParticles() const { return _maxParticles; }
    float getEmissionRate() const { return _emitRate; }

    // Still emitting (duration not over, not stopped).
    bool isActive() const { return _active; }
    size_t getParticleCount() const { return _particles.size(); }
    void stopSystem();
    void resetSystem();
    void seed(uint32_t s) { _rng.seed(s); }

    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void onEnter() override;

    struct Particle {
        Vec2 pos, start, dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
    };

private:
    bool load(const std::string& plistFile);
    void emit();

    std::string _file;
    Ref<Texture> _texture;
    std::vector<Particle> _particles;
    std::mt19937 _rng{0x5eed};
    // configuration (from the plist)
    int _emitterType = 0;  // 0 gravity, 1 radius
    unsigned _maxParticles = 0;
    float _duration = -1, _elapsed = 0, _emitRate = 0, _emitCounter = 0;
    Vec2 _gravity, _posVar;
    float _speed = 0, _speedVar = 0, _angle = 0, _angleVar = 0, _life = 0, _lifeVar = 0;
    float _radialAccel = 0, _radialAccelVar = 0, _tangentialAccel = 0, _tangentialAccelVar = 0;
    float _startSize = 0, _startSizeVar = 0, _endSize = 0, _endSizeVar = 0;
    float _startSpin = 0, _startSpinVar = 0, _endSpin = 0, _endSpinVar = 0;
    float _startRadius = 0, _startRadiusVar = 0, _endRadius = 0, _endRadiusVar = 0;
    float _rotatePerSecond = 0, _rotatePerSecondVar = 0;
    Color4F _startColor, _startColorVar{0, 0, 0, 0}, _endColor, _endColorVar{0, 0, 0, 0};
    bool _additive = false, _autoRemove = false, _active = true;
};

}  // namespace engine
