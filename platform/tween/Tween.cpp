#include "platform/tween/Tween.h"

#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Time.h"
#include "platform/objects/Object.h"
#include "platform/objects/Transform.h"
#include "platform/render/Material.h"
#include "platform/ui/Graphic.h"

namespace {
enum class Kind : std::uint8_t { MoveX, MoveY, MoveLocal, Scale, Punch, PunchMove, Color, Fade };

bool IsPunch(Kind kind) { return kind == Kind::Punch || kind == Kind::PunchMove; }

// One tween. Values of every kind fit a vec4: a coordinate or an alpha in x, a scale in xyz,
// a colour in rgba; a punch keeps its punch vector in `end` and the scale it shakes about in
// `start`.
struct Record {
    std::uint32_t generation = 0;
    bool live = false;
    bool fresh = false;    // its next step writes the start value and adds no time
    bool started = false;  // the delay is over and `start` has been read
    bool from = false;
    bool linked = false;
    bool unscaled = false;  // advances by real frame time
    Kind kind = Kind::MoveX;
    Ease ease = Tween::kDefaultEase;
    float overshoot = kDefaultOvershoot;
    float duration = 0.0f;
    float delay = 0.0f;
    int vibrato = 10;
    float elasticity = 1.0f;
    double elapsed = 0.0;  // game seconds since creation, delay included
    Ref<Object> target;
    Ref<Object> link;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};
    std::function<void()> onComplete;
};

glm::vec4 FromColor(const Color& c) { return {c.r, c.g, c.b, c.a}; }
Color ToColor(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }

// The target's current value of the property the tween drives.
glm::vec4 Read(Kind kind, Object& target) {
    switch (kind) {
        case Kind::MoveX:
            return {static_cast<Transform&>(target).position().x, 0, 0, 0};
        case Kind::MoveY:
            return {static_cast<Transform&>(target).position().y, 0, 0, 0};
        case Kind::MoveLocal:
        case Kind::PunchMove:
            return glm::vec4(static_cast<Transform&>(target).localPosition(), 0.0f);
        case Kind::Scale:
        case Kind::Punch:
            return glm::vec4(static_cast<Transform&>(target).localScale(), 0.0f);
        case Kind::Color:
            return FromColor(static_cast<Material&>(target).color());
        case Kind::Fade:
            return {static_cast<Graphic&>(target).alpha(), 0, 0, 0};
    }
    return glm::vec4(0.0f);
}

void Write(Kind kind, Object& target, const glm::vec4& v) {
    switch (kind) {
        case Kind::MoveX: {
            Transform& t = static_cast<Transform&>(target);
            glm::vec3 p = t.position();
            p.x = v.x;
            t.setPosition(p);
            break;
        }
        case Kind::MoveY: {
            Transform& t = static_cast<Transform&>(target);
            glm::vec3 p = t.position();
            p.y = v.x;
            t.setPosition(p);
            break;
        }
        case Kind::MoveLocal:
        case Kind::PunchMove:
            static_cast<Transform&>(target).setLocalPosition(glm::vec3(v));
            break;
        case Kind::Scale:
        case Kind::Punch:
            static_cast<Transform&>(target).setLocalScale(glm::vec3(v));
            break;
        case Kind::Color:
            static_cast<Material&>(target).setColor(ToColor(v));
            break;
        case Kind::Fade:
            static_cast<Graphic&>(target).setAlpha(v.x);
            break;
    }
}

// Offset from the start scale after fraction u of a punch: half-swings of sin(pi * vibrato * u)
// under an amplitude that falls linearly to 0, the backward swings scaled by the elasticity.
glm::vec4 PunchOffset(const Record& r, float u) {
    constexpr float kPi = 3.14159265f;
    const int swings = r.vibrato < 1 ? 1 : r.vibrato;
    float wave = std::sin(kPi * static_cast<float>(swings) * u);
    if (wave < 0.0f) wave *= Math::Clamp01(r.elasticity);
    return r.end * (wave * (1.0f - u));
}

// The value after fraction u of the run (u == 1: the exact end value).
glm::vec4 ValueAt(const Record& r, float u) {
    if (IsPunch(r.kind)) return u >= 1.0f ? r.start : r.start + PunchOffset(r, u);
    if (u >= 1.0f) return r.end;
    const float e = Evaluate(r.ease, u, r.overshoot);
    return r.start + (r.end - r.start) * e;
}
}  // namespace

/// The pool behind Tween handles. Records are reused through a free list; `active` keeps the
/// live ones in creation order, so tweens of one target made in one frame apply in that order.
struct TweenPool {
    std::vector<Record> records;
    std::vector<std::uint32_t> active;
    std::vector<std::uint32_t> free;
    bool advancing = false;  // inside Advance
    int busy = 0;            // passes over `active` in progress: no compaction meanwhile
    bool dirty = false;      // records ended since the last compaction

    static TweenPool& Get() {
        static TweenPool* pool = new TweenPool();  // never destroyed: handles may outlive main
        return *pool;
    }
    // Room for the tweens a scene runs at once (pops, fades, panels), so starting one in play
    // allocates nothing.
    TweenPool() {
        constexpr std::size_t kRoom = 256;
        records.reserve(kRoom);
        free.reserve(kRoom);
        active.reserve(kRoom);
    }

    Record* Find(const Tween& t) {
        if (t.generation_ == 0 || t.index_ >= records.size()) return nullptr;
        Record& r = records[t.index_];
        return r.live && r.generation == t.generation_ ? &r : nullptr;
    }

    Tween Start(Kind kind, Object& target, const glm::vec4& end, float duration) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(records.size());
            records.emplace_back();
            // Keep room to return every record to the free list without allocating later.
            if (free.capacity() < records.capacity()) free.reserve(records.capacity());
            if (active.capacity() < records.capacity()) active.reserve(records.capacity());
        }
        Record& r = records[index];
        const std::uint32_t generation = r.generation + 1 == 0 ? 1 : r.generation + 1;
        r = Record{};
        r.generation = generation;
        r.live = true;
        r.fresh = !advancing;
        r.kind = kind;
        r.duration = duration > 0.0f ? duration : 0.0f;
        r.target = Ref<Object>(&target);
        r.end = end;
        active.push_back(index);
        return Tween(index, generation);
    }

    void End(Record& r) {
        r.live = false;
        r.onComplete = nullptr;
        r.target.reset();
        r.link.reset();
        dirty = true;
    }

    // Ends `r` at its end value and runs its callback. `r` is not valid after this call.
    void Complete(Record& r) {
        if (Object* o = r.target.get()) {
            if (!r.started && !r.from) r.start = Read(r.kind, *o);
            Write(r.kind, *o, ValueAt(r, 1.0f));
        }
        std::function<void()> callback = std::move(r.onComplete);
        End(r);
        if (callback) Run(callback);
    }

    static void Run(const std::function<void()>& callback) {
        try {
            callback();
        } catch (const std::exception& e) {
            Log::Error(std::string("tween completion callback failed: ") + e.what());
        } catch (...) {
            Log::Error("tween completion callback failed with an unknown error");
        }
    }

    void Compact() {
        if (busy > 0 || !dirty) return;
        dirty = false;
        std::size_t out = 0;
        for (std::uint32_t index : active) {
            if (records[index].live)
                active[out++] = index;
            else
                free.push_back(index);
        }
        active.resize(out);
    }

    void Advance(float dt, float unscaledDt) {
        ++busy;
        advancing = true;
        const std::size_t count = active.size();  // tweens started from callbacks wait for the next call
        for (std::size_t i = 0; i < count; ++i) {
            Record& r = records[active[i]];
            if (!r.live) continue;
            Object* target = r.target.get();
            if (!target || (r.linked && !r.link)) {
                End(r);
                continue;
            }
            if (r.fresh) {
                r.fresh = false;
            } else {
                r.elapsed += r.unscaled ? unscaledDt : dt;
            }
            if (r.elapsed + kTimeSlack < r.delay) continue;
            if (!r.started) {
                r.started = true;
                if (!r.from) r.start = Read(r.kind, *target);
            }
            const double run = r.elapsed - r.delay;
            if (run + kTimeSlack >= r.duration) {
                Complete(r);  // may start tweens and grow `records`: `r` is not used after it
                continue;
            }
            Write(r.kind, *target, ValueAt(r, static_cast<float>(run / r.duration)));
        }
        advancing = false;
        --busy;
        Compact();
    }

    int Kill(const Object& target, bool complete) {
        int killed = 0;
        ++busy;
        const std::size_t count = active.size();
        for (std::size_t i = 0; i < count; ++i) {
            Record& r = records[active[i]];
            if (!r.live || r.target.get() != &target) continue;
            ++killed;
            if (complete)
                Complete(r);
            else
                End(r);
        }
        --busy;
        Compact();
        return killed;
    }
};

namespace {
// Advances the tweens in the frame's tween step and drops them when the engine resets.
class TweenModule final : public EngineModule {
public:
    TweenModule() { Engine::AddModule(*this); }
    void LateFrame(float dt) override {
        // A pause stops every tween; only the time scale's freeze lets the unscaled ones run.
        const float real = Pause::IsPaused() ? 0.0f : Time::unscaledDeltaTime();
        if (dt > 0.0f || real > 0.0f) Tween::Advance(dt, real);
    }
    void Reset() override { Tween::KillAll(); }
};
TweenModule g_tweenModule;
}  // namespace

Tween Tween::MoveX(Transform& target, float end, float duration) {
    return TweenPool::Get().Start(Kind::MoveX, target, {end, 0, 0, 0}, duration);
}
Tween Tween::MoveY(Transform& target, float end, float duration) {
    return TweenPool::Get().Start(Kind::MoveY, target, {end, 0, 0, 0}, duration);
}
Tween Tween::MoveLocal(Transform& target, const glm::vec3& end, float duration) {
    return TweenPool::Get().Start(Kind::MoveLocal, target, glm::vec4(end, 0.0f), duration);
}
Tween Tween::Scale(Transform& target, float end, float duration) { return Scale(target, glm::vec3(end), duration); }
Tween Tween::Scale(Transform& target, const glm::vec3& end, float duration) {
    return TweenPool::Get().Start(Kind::Scale, target, glm::vec4(end, 0.0f), duration);
}
Tween Tween::PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Tween t = TweenPool::Get().Start(Kind::Punch, target, glm::vec4(punch, 0.0f), duration);
    Record& r = *TweenPool::Get().Find(t);
    r.vibrato = vibrato;
    r.elasticity = elasticity;
    return t;
}
Tween Tween::PunchPosition(Transform& target, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    Tween t = TweenPool::Get().Start(Kind::PunchMove, target, glm::vec4(punch, 0.0f), duration);
    Record& r = *TweenPool::Get().Find(t);
    r.vibrato = vibrato;
    r.elasticity = elasticity;
    return t;
}
Tween Tween::MaterialColor(Material& target, const Color& end, float duration) {
    return TweenPool::Get().Start(Kind::Color, target, FromColor(end), duration);
}
Tween Tween::Fade(Graphic& target, float end, float duration) {
    return TweenPool::Get().Start(Kind::Fade, target, {end, 0, 0, 0}, duration);
}

Tween Tween::SetEase(Ease ease, float overshoot) const {
    if (Record* r = TweenPool::Get().Find(*this)) {
        r->ease = ease;
        r->overshoot = overshoot;
    }
    return *this;
}
Tween Tween::SetDelay(float seconds) const {
    if (Record* r = TweenPool::Get().Find(*this)) r->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}
Tween Tween::OnComplete(std::function<void()> callback) const {
    if (Record* r = TweenPool::Get().Find(*this)) r->onComplete = std::move(callback);
    return *this;
}
Tween Tween::From() const {
    Record* r = TweenPool::Get().Find(*this);
    if (!r || r->started || r->from || IsPunch(r->kind)) return *this;
    Object* target = r->target.get();
    if (!target) return *this;
    r->from = true;
    r->start = r->end;
    r->end = Read(r->kind, *target);
    Write(r->kind, *target, r->start);
    return *this;
}
Tween Tween::SetUnscaled() const {
    if (Record* r = TweenPool::Get().Find(*this)) r->unscaled = true;
    return *this;
}
Tween Tween::SetLink(const Object& owner) const {
    if (Record* r = TweenPool::Get().Find(*this)) {
        r->link = Ref<Object>(const_cast<Object*>(&owner));
        r->linked = true;
    }
    return *this;
}

bool Tween::IsActive() const { return TweenPool::Get().Find(*this) != nullptr; }

void Tween::Kill(bool complete) const {
    TweenPool& pool = TweenPool::Get();
    Record* r = pool.Find(*this);
    if (!r) return;
    ++pool.busy;
    if (complete)
        pool.Complete(*r);
    else
        pool.End(*r);
    --pool.busy;
    pool.Compact();
}

bool Tween::IsTweening(const Object& target) {
    const TweenPool& pool = TweenPool::Get();
    for (std::uint32_t index : pool.active) {
        const Record& r = pool.records[index];
        if (r.live && r.target.get() == &target) return true;
    }
    return false;
}

int Tween::Kill(const Object& target, bool complete) { return TweenPool::Get().Kill(target, complete); }

void Tween::KillAll() {
    TweenPool& pool = TweenPool::Get();
    for (Record& r : pool.records)
        if (r.live) pool.End(r);
    pool.Compact();
}

int Tween::ActiveCount() {
    const TweenPool& pool = TweenPool::Get();
    int live = 0;
    for (std::uint32_t index : pool.active) live += pool.records[index].live ? 1 : 0;
    return live;
}

void Tween::Advance(float dt) { TweenPool::Get().Advance(dt, dt); }
void Tween::Advance(float dt, float unscaledDt) { TweenPool::Get().Advance(dt, unscaledDt); }
