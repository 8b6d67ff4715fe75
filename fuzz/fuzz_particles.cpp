// Particle-designer plists through ParticleSystem::create, and every system that loads is run and
// drawn for a while: no value in the file may break emission, movement or drawing.
#include "engine/data/Plist.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TextureCache.h"
#include "fuzz/FuzzStage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLogs();
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(fuzz::scratchDir() / "particles.plist", bytes);

    fuzz::FuzzStage fs;
    // Whatever picture the file names exists, so the textured path is taken too.
    const engine::Value root = engine::readPlistData(bytes);
    const std::string textureName = root["textureFileName"].asString();
    if (!textureName.empty()) fs.stage().textures().add(textureName, fuzz::picture());

    const auto system = engine::ParticleSystem::create("particles.plist");
    if (!system) return 0;
    system->setAutoRemoveOnFinish(true);
    fs.scene().addChild(system);
    // A few frames at 60 a second, then the slowest the desktop host makes. Few, because a
    // file may ask for thousands of particles a frame.
    for (const auto& [frames, dt] : {std::pair{3, 1.0f / 60}, std::pair{2, 1.0f / 20}}) {
        for (int i = 0; i < frames; ++i) {
            fs.frames(1, dt);
            FUZZ_CHECK(system->getParticleCount() <= system->getTotalParticles());
        }
    }
    system->stopSystem();
    system->resetSystem();
    fs.frames(1, 1.0f / 60);
    return 0;
}
