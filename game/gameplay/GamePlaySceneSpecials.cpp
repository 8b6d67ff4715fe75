// The per-frame schedules of the character specials. A special can only be under way
// while the character is in its special state; until the specials are built nothing puts
// it there, so the schedules have nothing to test yet.

#include "game/gameplay/GamePlayScene.h"

void GamePlayScene::character_0_1_2_3_6_8_10_13_14_SpecialAction_Schedule(float) {}

void GamePlayScene::character_4_11_SpecialAction_Schedule(float) {}

void GamePlayScene::character_7_SpecialAction_Schedule(float) {}

void GamePlayScene::character_9_SpecialAction_Schedule(float) {}
