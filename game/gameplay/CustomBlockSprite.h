#pragma once

#include <string>

#include "engine/scene/Sprite.h"

// A block of the column: a sprite that knows its picture number, the coins and SP point it
// carries and the capsule colour that breaks it.
class CustomBlockSprite : public engine::Sprite {
public:
    // Null when the picture cannot be loaded.
    static engine::Ref<CustomBlockSprite> create(const char* file);
    static engine::Ref<CustomBlockSprite> createWithSpriteFrame(
        const engine::Ref<engine::SpriteFrame>& frame);
    static engine::Ref<CustomBlockSprite> createWithSpriteFrameName(const char* name);
    // Without a picture (what a caller falls back to when the picture is missing).
    static engine::Ref<CustomBlockSprite> createEmpty();

    std::string typeName() const override { return "CustomBlockSprite"; }

    virtual void setBlockNumer(int number) { _blockNumber = number; }
    virtual int getBlockNumer() const { return _blockNumber; }
    virtual void setCoinCount(int count) { _coinCount = count; }
    virtual int getCoinCount() const { return _coinCount; }
    virtual void setSpCount(int count) { _spCount = count; }
    virtual int getSpCount() const { return _spCount; }
    virtual void setCapsuleColorNumber(int number) { _capsuleColorNumber = number; }
    virtual int getCapsuleColorNumber() const { return _capsuleColorNumber; }

private:
    int _blockNumber = 0;
    int _coinCount = 0;
    int _spCount = 0;
    int _capsuleColorNumber = 0;
};
