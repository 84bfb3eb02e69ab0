// A layered cover bound to one board cell: honey and syrup under the cell's
// piece, ice, chains and jelly over it. A plain object, drawn by a pooled
// instance that the board places at the cell. What a hit does is the
// obstacles' own rule; here is what the set-up builds.
#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "match3/levels/LevelEnums.h"

namespace Cobbleton::Game::Common {

class Obstacle {
public:
    virtual ~Obstacle() = default;

    int x = 0;
    int y = 0;
    int rendererSortingOrder = 0;  // not set; the drawing order comes from GetRenderingSortingOrder
    int obstacleCount = 0;
    ObstacleType obstacleType = ObstacleType::None;
    engine::Ref<engine::SceneObject> instanceOfPrefab;

    // Drawing order of the obstacle's renderer relative to the piece: negative under, positive over.
    virtual int GetRenderingSortingOrder() const = 0;
    virtual void UpdateImage() {}

    // The kind's member name and the layers left: "Jelly3".
    std::string NameWithCount() const;

protected:
    Obstacle(ObstacleType type, int count, engine::SceneObject* instance, int cellX, int cellY);
    // The sprite "Game/" + NameWithCount() on the instance; logged and kept when missing.
    void ShowLayerImage();
};

class Honey : public Obstacle {
public:
    Honey(int count, engine::SceneObject* instance, int cellX, int cellY);
    int GetRenderingSortingOrder() const override { return -1; }
};

class Ice : public Obstacle {
public:
    Ice(int count, engine::SceneObject* instance, int cellX, int cellY);
    int GetRenderingSortingOrder() const override { return 1; }
};

class Syrup : public Obstacle {
public:
    Syrup(int count, engine::SceneObject* instance, int cellX, int cellY);
    int GetRenderingSortingOrder() const override { return -1; }
    void UpdateImage() override { ShowLayerImage(); }
};

class Chain : public Obstacle {
public:
    Chain(int count, engine::SceneObject* instance, int cellX, int cellY);
    int GetRenderingSortingOrder() const override { return 1; }
};

class Jelly : public Obstacle {
public:
    Jelly(int count, engine::SceneObject* instance, int cellX, int cellY);
    int GetRenderingSortingOrder() const override { return 1; }
    void UpdateImage() override { ShowLayerImage(); }
};

}  // namespace Cobbleton::Game::Common
