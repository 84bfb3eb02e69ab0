// A small particle system drawn as sprites: particles are emitted in bursts
// and at a rate, fly in a spread of directions at a spread of speeds, fall
// with gravity, and change colour and size over their life. Positions are in
// the world, so moving the emitter leaves flying particles where they are.
// Every random choice comes from the shared generator, so a seeded run
// repeats exactly. Play and Stop reach the systems below the object too.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine::fx {

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 1;
};

struct Particle {
    Vector2 position;  // world
    Vector2 velocity;  // world units per second
    float age = 0;
    float lifetime = 1;
    float size = 1;  // world units at birth
};

enum class StopBehavior { StopEmitting, StopEmittingAndClear };
enum class WithChildren { Yes, No };

class ParticleSystem : public render::Renderer {
public:
    float duration = 1;  // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = false;  // plays whenever the object is enabled
    float rateOverTime = 0;    // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 100;
    Vector2 lifetime{1, 1};  // min, max seconds
    Vector2 speed{1, 1};     // min, max world units per second
    Vector2 size{0.2f, 0.2f};
    float direction = 90;  // degrees, 0 along +x, 90 up
    float spread = 360;    // degrees around `direction`
    Vector2 gravity;       // world units per second squared
    Color startColor;
    Color endColor;
    float endSize = 1;   // size at the end of life, times the birth size
    std::string sprite;  // a sprite reference; a plain square when empty

    void Play(WithChildren children = WithChildren::Yes);
    void Stop(WithChildren children = WithChildren::Yes, StopBehavior behavior = StopBehavior::StopEmitting);
    void Clear(WithChildren children = WithChildren::Yes);
    void Emit(int count);
    // Emitting now.
    bool IsPlaying() const { return _playing; }
    // Emitting, or particles still in flight.
    bool IsAlive() const { return _playing || !_particles.empty(); }
    const std::vector<Particle>& Particles() const { return _particles; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void AppendDraw(const render::Camera& camera, render::DrawList& out) const override;

private:
    void Simulate(double seconds);
    std::vector<ParticleSystem*> Systems(WithChildren children);

    bool _playing = false;
    double _time = 0;       // seconds into the current cycle
    double _rateCarry = 0;  // a fraction of a particle owed by the rate
    std::vector<Particle> _particles;
    mutable std::string _resolvedFor;
    mutable std::optional<render::Sprite> _resolved;
};

}  // namespace engine::fx
