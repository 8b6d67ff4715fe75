/*
 * Gates sound requests on the stored switches before handing them to the stage's audio engine.
 */
#include "game/data/GameAudio.h"

#include "engine/Stage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/data/Store.h"
#include "game/data/StoredKeys.h"

namespace GameAudio {

void playEffect(const std::string& file) {
    engine::Stage& stage = engine::Stage::current();
    if (stage.store().getBool(StoredKeys::kSoundSfx)) stage.audio().playEffect(file, false, 1, 0, 1);
}

void playBackgroundMusic(float volume) {
    engine::Stage& stage = engine::Stage::current();
    // With music off, neither the track nor the volume is touched; switching it on later needs a
    // new call.
    if (!stage.store().getBool(StoredKeys::kSoundMusic)) return;
    stage.audio().playMusic(kBackgroundMusic, true);
    stage.audio().setMusicVolume(volume);
}

}  // namespace GameAudio
