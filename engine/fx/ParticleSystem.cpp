/*
 * Emits particles, moves them and turns them into draw commands. Update hands the frame's time to
 * Simulate, which ages and moves what is in flight whether or not the system is playing, and only
 * then emits what the cycle's clock has made due. Bursts and rate both go through Emit, which
 * fills _particles; AppendDraw reads that list without changing it.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/loop/Time.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/types/TypeRegistry.h"

namespace engine::fx {

namespace {

// Equal ends take no number from the generator, so turning a fixed value into a range shifts the
// random choices that follow in a seeded run.
float Between(Vector2 range) { return range.x == range.y ? range.x : Random::Range(range.x, range.y); }

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

std::vector<ParticleSystem*> ParticleSystem::Systems(WithChildren children) {
    if (children == WithChildren::No) return {this};
    return GetObject().GetComponentsInChildren<ParticleSystem>(Inactive::Include);
}

void ParticleSystem::Play(WithChildren children) {
    for (ParticleSystem* s : Systems(children)) {
        // A system already playing keeps its clock, so a second Play neither restarts the cycle
        // nor repeats the bursts at time 0.
        if (s->_playing) continue;
        s->_playing = true;
        s->_time = 0;
        s->_rateCarry = 0;
        // Bursts at time 0 go off at once, as the effect is placed.
        for (const auto& burst : s->bursts)
            if (burst.time <= 0) s->Emit(burst.count);
    }
}

void ParticleSystem::Stop(WithChildren children, StopBehavior behavior) {
    for (ParticleSystem* s : Systems(children)) {
        s->_playing = false;
        if (behavior == StopBehavior::StopEmittingAndClear) s->_particles.clear();
    }
}

void ParticleSystem::Clear(WithChildren children) {
    for (ParticleSystem* s : Systems(children)) s->_particles.clear();
}

void ParticleSystem::Emit(int count) {
    const Vector3 origin = GetObject().Position();
    // What does not fit under maxParticles is dropped, not owed: with 95 in flight and a limit of
    // 100, a burst of 10 adds 5.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        Particle p;
        p.position = {origin.x, origin.y};
        // The draws run angle, speed, lifetime, size; another order would change a seeded run.
        // With direction 90 and spread 60, a random value of 0.25 gives 90 - 15 = 75 degrees.
        const float degrees = direction + (Random::Value() - 0.5f) * spread;
        const double radians = degrees * std::numbers::pi / 180.0;
        const float v = Between(speed);
        p.velocity = {static_cast<float>(std::cos(radians)) * v, static_cast<float>(std::sin(radians)) * v};
        // The floor keeps AppendDraw from dividing by a zero lifetime.
        p.lifetime = std::max(1e-3f, Between(lifetime));
        p.size = Between(size);
        _particles.push_back(p);
    }
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play(WithChildren::No);
}

// A pooled effect comes back empty.
void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    _playing = false;
    _particles.clear();
}

void ParticleSystem::Update() { Simulate(Time::DeltaTime()); }

void ParticleSystem::Simulate(double seconds) {
    const auto dt = static_cast<float>(seconds);
    if (dt <= 0) return;
    for (auto& p : _particles) {
        p.age += dt;
        p.velocity = p.velocity + gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Expired particles go before anything is emitted, so their places under maxParticles are free
    // in the same step.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!_playing) return;

    // Frame times are sums of decimal steps; the slack keeps 0.1 + 0.1 + 0.1
    // from falling just short of 0.3.
    constexpr double kSlack = 1e-6;
    // The step covers the span after `before` up to and including _time, so a burst on the border
    // of two steps goes off once. Bursts at time 0 are left to Play and to the wrap below.
    const double before = _time;
    _time += seconds;
    for (const auto& burst : bursts)
        if (burst.time > 0 && burst.time > before + kSlack && burst.time <= _time + kSlack && burst.time <= duration)
            Emit(burst.count);
    // Only time inside the cycle earns particles: with duration 1, a step from 0.9 to 1.1 counts
    // 0.1 seconds.
    const double emitting = std::max(0.0, std::min<double>(_time, duration) - std::min<double>(before, duration));
    _rateCarry += rateOverTime * emitting;
    // The fraction waits for later steps: rate 25 over 0.1 seconds owes 2.5, so 2 go out and 0.5
    // stays, and the next such step emits 3.
    const int due = static_cast<int>(_rateCarry + kSlack);
    _rateCarry -= due;
    Emit(due);

    if (_time + kSlack < duration) return;
    if (!looping) {
        _playing = false;
        return;
    }
    // The next cycle starts where this one's time ran over.
    _time = std::fmod(std::max(0.0, _time - duration), std::max<double>(duration, 1e-3));
    // Bursts the overrun has already passed: with duration 1, a step from 0.95 to 1.05 leaves
    // _time at 0.05, so bursts at 0 and 0.05 go off now and the next step does not repeat them.
    for (const auto& burst : bursts)
        if (burst.time <= _time + kSlack) Emit(burst.count);
}

void ParticleSystem::AppendDraw(const render::Camera& camera, render::DrawList& out) const {
    if (_particles.empty()) return;
    // Resolved once per reference, so a bad one is reported once.
    if (_resolvedFor != sprite) {
        _resolvedFor = sprite;
        _resolved = sprite.empty() ? std::nullopt : render::Sprites::Resolve(sprite);
    }
    const std::optional<render::Sprite>& s = _resolved;
    const float ppu = camera.PixelsPerUnit();
    const std::string source = render::ObjectPath(GetObject());
    for (const auto& p : _particles) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // The factor runs from 1 at birth to endSize: size 0.2, endSize 3 and t 0.5 give 0.4 world
        // units, or 40 pixels at 100 pixels per unit.
        const float px = p.size * (1 + (endSize - 1) * t) * ppu;
        const Vector2 at = camera.WorldToScreenPoint({p.position.x, p.position.y, 0});
        render::DrawCommand c;
        c.kind = s ? render::DrawKind::Sprite : render::DrawKind::Rect;
        c.source = source;
        c.color = Mix(startColor, endColor, t);
        c.rect = {at.x - px / 2, at.y - px / 2, px, px};
        if (s) {
            c.texture = s->texture;
            c.region = s->region;
        }
        out.push_back(std::move(c));
    }
}

ENGINE_REGISTER_TYPES {
    RegisterRecord<ParticleBurst>("Engine.Fx.ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    RegisterComponent<ParticleSystem, render::Renderer>("Engine.Fx.ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("lifetime", &ParticleSystem::lifetime)
        .Field("speed", &ParticleSystem::speed)
        .Field("size", &ParticleSystem::size)
        .Field("direction", &ParticleSystem::direction)
        .Field("spread", &ParticleSystem::spread)
        .Field("gravity", &ParticleSystem::gravity)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("sprite", &ParticleSystem::sprite);
}

}  // namespace engine::fx
