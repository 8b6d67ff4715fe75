/*
 * Loads a particle emitter from a plist, simulates its particles on the CPU and draws each as a
 * textured or plain quad. Creation goes through load, which fills the configuration or fails; once
 * the node enters the running scene, its per-frame update spawns particles, ages and moves them,
 * drops the dead ones and may detach the node. Spawning turns each random start and end value into
 * a per-second rate, so update just adds rate times dt. Particles live in the node's own space, so
 * moving the node carries the live ones along.
 */
#include "engine/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Stage.h"
#include "engine/base/Log.h"
#include "engine/data/Assets.h"
#include "engine/render/Renderer.h"
#include "engine/scene/TextureCache.h"

namespace engine {

namespace {

// A file asking for more than this is taken as damaged rather than allocated for.
constexpr unsigned kParticleLimit = 20000;
// GL_ONE, the blend factor that load compares with the plist's destination factor.
constexpr int kGlOne = 1;

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180;
}

// Joins the prefix with each channel suffix, so "startColor" reads startColorRed, startColorGreen,
// startColorBlue and startColorAlpha.
Color4F readColor(const Value& root, const char* prefix) {
    const std::string p(prefix);
    return {root[p + "Red"].asFloat(), root[p + "Green"].asFloat(), root[p + "Blue"].asFloat(),
            root[p + "Alpha"].asFloat()};
}

// Clamps before scaling so the result cannot leave 0..scale and wrap in the byte. The scale is the
// node's tint or opacity: 0.5 with scale 255 gives 128, and with scale 100 gives 50.
uint8_t toByte(float unit, uint8_t scale) {
    return uint8_t(std::lround(std::clamp(unit, 0.0f, 1.0f) * float(scale)));
}

}  // namespace

Ref<ParticleSystem> ParticleSystem::create(const std::string& plistFile) {
    auto system = make<ParticleSystem>();
    if (!system->load(plistFile)) return nullptr;
    return system;
}

// The emitter built here is dropped at once; it exists for the loading it triggers. The find check
// comes first so that a missing file does not reach load, which would warn and report it.
void ParticleSystem::preload(const std::string& plistFile) {
    Stage* stage = Stage::currentOrNull();
    if (stage && stage->assets().find(plistFile)) create(plistFile);
}

bool ParticleSystem::load(const std::string& plistFile) {
    _file = plistFile;
    Stage* stage = Stage::currentOrNull();
    if (!stage) {
        logError("No stage to load particles " + plistFile + " from");
        return false;
    }
    // Parsed once per file: emitters are made in bursts during play.
    const auto parsed = stage->assets().plist(plistFile);
    // No parsed data has two causes: a file that cannot be found is also reported to the assets,
    // while one that exists but did not parse falls through to the malformed case below.
    if (!parsed && !stage->assets().find(plistFile)) {
        logWarning(format("Particle file not found: %s", plistFile.c_str()));
        stage->assets().reportMissing(plistFile);
        return false;
    }
    if (!parsed || parsed->type() != Value::Type::Map || (*parsed)["maxParticles"].isNull()) {
        logError(format("Particle file %s is malformed", plistFile.c_str()));
        return false;
    }
    const Value& root = *parsed;
    auto f = [&](const char* key) { return root[key].asFloat(); };

    const float maxParticles = f("maxParticles");
    // Written as a negated comparison so that NaN is rejected too. This must come before the cast
    // to unsigned, which is undefined for NaN, negative or oversized values.
    if (!(maxParticles >= 0) || maxParticles > float(kParticleLimit)) {
        logError(format("Particle file %s: maxParticles %g is out of range", plistFile.c_str(),
                        double(maxParticles)));
        return false;
    }
    _maxParticles = unsigned(maxParticles);
    // Any type other than 1 falls back to gravity mode.
    _emitterType = root["emitterType"].asInt() == 1 ? 1 : 0;
    _duration = f("duration");
    _life = f("particleLifespan");
    _lifeVar = f("particleLifespanVariance");
    // Spreads births over one mean lifetime, so the count levels off near the maximum: 100
    // particles living 2 seconds give 50 per second. A life of zero or less gives rate 0, and
    // update then emits nothing.
    _emitRate = _life > 0 ? float(_maxParticles) / _life : 0;
    _angle = f("angle");
    _angleVar = f("angleVariance");
    _posVar = {f("sourcePositionVariancex"), f("sourcePositionVariancey")};
    _startSize = f("startParticleSize");
    _startSizeVar = f("startParticleSizeVariance");
    _endSize = f("finishParticleSize");
    _endSizeVar = f("finishParticleSizeVariance");
    _startSpin = f("rotationStart");
    _startSpinVar = f("rotationStartVariance");
    _endSpin = f("rotationEnd");
    _endSpinVar = f("rotationEndVariance");
    _startColor = readColor(root, "startColor");
    _startColorVar = readColor(root, "startColorVariance");
    _endColor = readColor(root, "finishColor");
    _endColorVar = readColor(root, "finishColorVariance");
    // gravity mode
    _gravity = {f("gravityx"), f("gravityy")};
    _speed = f("speed");
    _speedVar = f("speedVariance");
    _radialAccel = f("radialAcceleration");
    _radialAccelVar = f("radialAccelVariance");
    _tangentialAccel = f("tangentialAcceleration");
    _tangentialAccelVar = f("tangentialAccelVariance");
    // radius mode
    _startRadius = f("maxRadius");
    _startRadiusVar = f("maxRadiusVariance");
    _endRadius = f("minRadius");
    _endRadiusVar = f("minRadiusVariance");
    _rotatePerSecond = f("rotatePerSecond");
    _rotatePerSecondVar = f("rotatePerSecondVariance");

    _additive = root["blendFuncDestination"].asInt() == kGlOne;

    const float numbers[] = {_duration,    _life,      _lifeVar,        _angle,        _angleVar,
                             _posVar.x,    _posVar.y,  _startSize,      _startSizeVar, _endSize,
                             _endSizeVar,  _gravity.x, _gravity.y,      _speed,        _speedVar,
                             _startRadius, _endRadius, _rotatePerSecond};
    if (!std::all_of(std::begin(numbers), std::end(numbers), [](float v) { return std::isfinite(v); })) {
        logError(format("Particle file %s has a value that is not a number", plistFile.c_str()));
        return false;
    }

    const std::string textureName = root["textureFileName"].asString();
    if (!textureName.empty()) {
        // The picture is looked for beside the plist first: "fx/fire.plist" naming "spark.png"
        // tries "fx/spark.png", then plain "spark.png".
        const auto slash = plistFile.find_last_of('/');
        const std::string beside =
            slash == std::string::npos ? textureName : plistFile.substr(0, slash + 1) + textureName;
        _texture = stage->textures().get(stage->assets().find(beside) ? beside : textureName);
    }
    // A missing picture is not a failure: load still succeeds and draw uses solid quads.
    if (!_texture && !root["textureImageData"].asString().empty())
        logOnce(LogLevel::Warning,
                format("Particle file %s: embedded picture data is not read; drawing plain squares",
                       plistFile.c_str()));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Ends emission only; live particles keep moving and fading in update until their time runs out.
void ParticleSystem::stopSystem() {
    _active = false;
    _emitCounter = 0;
}

// Restarts emission with the same configuration. The random generator is not reseeded, so a repeat
// run differs unless seed is called as well.
void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particles.clear();
}

// The order of the random draws is part of the result: adding or moving a vary call changes what a
// given seed produces.
void ParticleSystem::emit() {
    std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
    auto vary = [&](float base, float variance) { return base + variance * spread(_rng); };

    Particle p;
    p.timeToLive = vary(_life, _lifeVar);
    // The lifetime is the divisor of every rate below, so it must be positive. The caller still
    // charges an interval for this skipped birth, so its loop ends.
    if (p.timeToLive <= 0) return;
    p.pos = {vary(0, _posVar.x), vary(0, _posVar.y)};
    p.start = p.pos;

    auto color = [&](Color4F base, Color4F var) {
        return Color4F{
            std::clamp(vary(base.r, var.r), 0.0f, 1.0f), std::clamp(vary(base.g, var.g), 0.0f, 1.0f),
            std::clamp(vary(base.b, var.b), 0.0f, 1.0f), std::clamp(vary(base.a, var.a), 0.0f, 1.0f)};
    };
    const Color4F from = color(_startColor, _startColorVar), to = color(_endColor, _endColorVar);
    const float t = p.timeToLive;
    p.color = from;
    // Change per second that reaches the end colour exactly as life runs out: alpha from 1 to 0
    // over 2 seconds is -0.5.
    p.deltaColor = {(to.r - from.r) / t, (to.g - from.g) / t, (to.b - from.b) / t, (to.a - from.a) / t};

    p.size = std::max(0.0f, vary(_startSize, _startSizeVar));
    // A finish size of -1 keeps the start size.
    const float endSize = _endSize == -1 ? p.size : std::max(0.0f, vary(_endSize, _endSizeVar));
    p.deltaSize = (endSize - p.size) / t;

    p.rotation = vary(_startSpin, _startSpinVar);
    p.deltaRotation = (vary(_endSpin, _endSpinVar) - p.rotation) / t;

    const float direction = radians(vary(_angle, _angleVar));
    if (_emitterType == 0) {
        const float speed = vary(_speed, _speedVar);
        p.dir = Vec2{std::cos(direction), std::sin(direction)} * speed;
        p.radialAccel = vary(_radialAccel, _radialAccelVar);
        p.tangentialAccel = vary(_tangentialAccel, _tangentialAccelVar);
    } else {
        p.radius = vary(_startRadius, _startRadiusVar);
        // Runs from the plist's maxRadius to its minRadius: 100 to 0 over 2 seconds is -50 per
        // second.
        p.deltaRadius = (vary(_endRadius, _endRadiusVar) - p.radius) / t;
        p.angle = direction;
        // Holds radians per second despite the field's name, matching the angle it is added to in
        // update.
        p.degreesPerSecond = radians(vary(_rotatePerSecond, _rotatePerSecondVar));
        p.pos = p.start + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    _particles.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (_active && _emitRate > 0) {
        const float interval = 1.0f / _emitRate;
        // Time is not banked while the emitter is full, so freed slots are not refilled by a burst
        // of saved-up births.
        if (_particles.size() < _maxParticles) _emitCounter += dt;
        // Leftover time carries to the next frame: at 50 per second the interval is 0.02, so a dt
        // of 0.05 emits two and keeps 0.01.
        while (_particles.size() < _maxParticles && _emitCounter > interval) {
            emit();
            _emitCounter -= interval;
        }
    }
    if (_active) {
        _elapsed += dt;
        // A duration of -1 means no time limit. The check follows emission, so the frame that
        // passes the limit still emits.
        if (_duration != -1 && _duration < _elapsed) stopSystem();
    }

    for (Particle& p : _particles) {
        p.timeToLive -= dt;
        // Dead particles are left in place during the loop and erased together after it.
        if (p.timeToLive <= 0) continue;
        if (_emitterType == 0) {
            // Radial and tangential pulls are about the emitter's origin.
            const float length = p.pos.length();
            // A particle exactly at the origin has no direction; the zero vector avoids dividing
            // by zero and leaves gravity as its only pull.
            const Vec2 radial = length > 0 ? p.pos / length : Vec2{};
            // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
            const Vec2 tangential{-radial.y, radial.x};
            p.dir += (radial * p.radialAccel + tangential * p.tangentialAccel + _gravity) * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = p.start + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.timeToLive <= 0; });

    // Comes last because it may detach the node. An emitter without a time limit gets here only
    // after stopSystem.
    if (!_active && _particles.empty() && _autoRemove && getParent()) {
        const Ref<Node> keepAlive = self();  // the parent may hold the last reference
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const uint8_t opacity = getDisplayedOpacity();
    if (_particles.empty() || opacity == 0) return;
    const Color3B tint = getDisplayedColor();
    const BlendMode blend = _additive ? BlendMode::Additive : BlendMode::Normal;
    for (const Particle& p : _particles) {
        if (p.size <= 0) continue;
        const float half = p.size / 2;
        // Spin is clockwise on screen like node rotation.
        const float c = std::cos(radians(p.rotation)), s = std::sin(radians(p.rotation));
        // Turns the corner about the particle's centre before applying the node's transform: at 90
        // degrees (1, 0) goes to (0, -1).
        auto corner = [&](float x, float y) {
            return nodeToWorld.apply(p.pos + Vec2{x * c + y * s, -x * s + y * c});
        };
        const Color4B color(toByte(p.color.r, tint.r), toByte(p.color.g, tint.g), toByte(p.color.b, tint.b),
                            toByte(p.color.a, opacity));
        if (_texture) {
            // Corners run bottom left, bottom right, top left, top right; v is 1 at the bottom
            // because the picture's top row is at v 0.
            const Vertex quad[4] = {{corner(-half, -half), {0, 1}},
                                    {corner(half, -half), {1, 1}},
                                    {corner(-half, half), {0, 0}},
                                    {corner(half, half), {1, 0}}};
            renderer.drawQuad(_texture.get(), quad, color, blend);
        } else {
            const Vec2 quad[4] = {corner(-half, -half), corner(half, -half), corner(-half, half),
                                  corner(half, half)};
            renderer.drawSolid(quad, color, blend);
        }
    }
}

}  // namespace engine
