#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Figure.h"

namespace assetgen {

enum class BulletStyle { Slug, Energy, Needle, Flame, Shell, Disc, Tracer, Plasma };

// One playable soldier: look, weapon, timings, special frames and the data the game reads.
struct CharacterSpec {
    int number = 0;
    std::string codeName;
    Look look;
    Hold hold = Hold::Up;       // how the weapon is carried when standing and firing
    double gunX = 0, gunY = 0;  // shifts every pose's weapon
    BulletStyle bulletStyle = BulletStyle::Slug;
    std::string bulletFileName;
    double normalTime = 0.18;
    int normalCount = 4;
    double runTime = 0.07;
    int runCount = 6;
    double attackTime = 0.05;
    int attackCount = 4;
    int bulletFrame = 1;
    bool doubleAttack = false;
    bool attackEffect = true;
    double poseTime = 0.08;
    int poseCount = 8;
    std::string countryIcon;
    std::string starIcon;
    // Pose of special frame k (k = 0 … specialCount - 1), built on the standing pose `base`;
    // left empty, every special frame is the standing pose.
    int specialCount = 0;
    std::function<Pose(const Pose& base, int k)> specialPose;
};

const std::vector<CharacterSpec>& roster();

// Poses shared by every soldier (the weapon carry and its shifts already applied).
Pose standingPose(const CharacterSpec& c, int frame);
Pose runningPose(const CharacterSpec& c, int frame);
Pose attackPose(const CharacterSpec& c, int frame);
Pose stunnedPose(const CharacterSpec& c);
Pose boosterPose(const CharacterSpec& c, int frame);
Pose victoryPose(const CharacterSpec& c, int frame);
Pose specialPose(const CharacterSpec& c, int frame);

// Renders a pose of the soldier (44 × 44 art pixels).
Canvas renderCharacter(const CharacterSpec& c, const Pose& pose, FigureInfo* info = nullptr);

// Points the game data gives for a soldier, in design units measured from the picture's
// bottom-left corner.
struct CharacterPoints {
    PointF bullet;        // the muzzle of the standing picture
    PointF stunStars;     // lower-left corner of the stars circling the head
    PointF normalEffect;  // left middle of the standing glint
};
CharacterPoints characterPoints(const CharacterSpec& c);

}  // namespace assetgen
