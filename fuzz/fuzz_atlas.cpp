// Texture-atlas plists through the stage's sprite-frame cache, as the game loads them. Every
// frame kept must lie inside its picture (the renderer samples it without further checks), a
// sheet called good must have given every frame, and a sprite of each frame must draw.
#include "engine/data/Plist.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "fuzz/FuzzStage.h"

namespace {

bool insidePicture(const engine::SpriteFrame& frame) {
    const engine::Rect r = frame.rect();
    const float w = frame.rotated() ? r.size.height : r.size.width;
    const float h = frame.rotated() ? r.size.width : r.size.height;
    const engine::Texture& t = *frame.texture();
    return r.origin.x >= 0 && r.origin.y >= 0 && w >= 0 && h >= 0 && r.origin.x + w <= float(t.width()) &&
           r.origin.y + h <= float(t.height());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLogs();
    const std::string_view bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(fuzz::scratchDir() / "sheet.plist", bytes);

    fuzz::FuzzStage fs;
    // The picture the sheet names (or the one beside it by default) exists, so the frames are
    // checked against a real size rather than failing on a missing file.
    const engine::Value root = engine::readPlistData(bytes);
    const engine::Value& meta = root["metadata"];
    for (const std::string& name : {meta["realTextureFileName"].asString(),
                                    meta["textureFileName"].asString(), std::string("sheet.png")})
        if (!name.empty()) fs.stage().textures().add(name, fuzz::picture());

    engine::SpriteFrameCache& cache = fs.stage().spriteFrames();
    const bool ok = cache.addSpriteFramesWithFile("sheet.plist");
    for (const auto& [name, entry] : root["frames"].asValueMap()) {
        FUZZ_CHECK(cache.has(name) || !ok);
        if (!cache.has(name)) continue;
        const auto frame = cache.get(name);
        FUZZ_CHECK(frame && frame->texture());
        FUZZ_CHECK(insidePicture(*frame));
        FUZZ_CHECK(frame->originalSize().width >= 0 && frame->originalSize().height >= 0);
        const auto sprite = engine::Sprite::createWithSpriteFrameName(name);
        sprite->setFlippedX(frame->rotated());
        fs.scene().addChild(sprite);
    }
    fs.frames(1, 1.0f / 60);
    return 0;
}
