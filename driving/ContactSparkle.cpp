/*
 * Runs bursts for two sets of child objects through one shared path, with a Group pointing at the
 * holder, list and busy flag of the set in use. Draw rolls the values of the next burst and hides
 * the holder, so it has to run once from Start before Animate has pieces to walk. Activated then
 * starts one Animate routine per set, which grows and recolours the pieces, calls Draw again for
 * the next burst and clears its flag.
 */
#include "driving/ContactSparkle.h"

#include <algorithm>

#include "platform/engine/RandomSource.h"
#include "platform/engine/World.h"
#include "platform/paint/Material.h"
#include "platform/paint/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr float kMinSpeed = 5;
constexpr float kFinishDistance = 0.1f;
constexpr const char* kColor = "_Color";

engine::Vector3 Uniform(float v) { return {v, v, v}; }

engine::Color LerpColor(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

engine::Vector3 MoveTowardsFraction(const engine::Vector3& a, const engine::Vector3& b, float t) {
  return a + (b - a) * t;
}

// The end-size range of a group at this speed; false above 90, where sizes stay.
bool EndSizeBand(float speed, bool glow, float& lo, float& hi) {
  // Upper bounds belong to their band: at speed 25 glow pieces get an end size from 0.5 to 1 and
  // the others 2.5 to 3.5, while 26 already falls in the next band.
  if (speed <= 10) {
    lo = glow ? 0.1f : 1;
    hi = glow ? 0.5f : 2;
  } else if (speed <= 25) {
    lo = glow ? 0.5f : 2.5f;
    hi = glow ? 1 : 3.5f;
  } else if (speed <= 90) {
    lo = glow ? 1 : 4;
    hi = glow ? 1.5f : 5;
  } else {
    // lo and hi stay unwritten here, so the caller may use them only after true.
    return false;
  }
  return true;
}

}  // namespace

void ContactSparkle::Start() {
  vehicleController = transform().root().gameObject().GetComponent<vehicle::VehicleController>();
  ParticleStart();
  GlowStart();
}

void ContactSparkle::OnDisable() {
  // A burst cut short by the car being switched off must not leave the effect busy for good.
  for (Group g : {Glow(), Particles()}) {
    // Draw hides the holder and resets the sizes, so the next burst does not begin with half-grown
    // pieces. An idle group is in that state already.
    if (*g.active) Draw(g);
    *g.active = false;
  }
}

// A missing controller counts as speed 0, which is below kMinSpeed: no burst starts, and a running
// one ends.
float ContactSparkle::Speed() const {
  vehicle::VehicleController* car = vehicleController.get();
  return car ? car->speed : 0;
}

void ContactSparkle::ParticleStart() { Draw(Particles()); }
void ContactSparkle::GlowStart() { Draw(Glow()); }

void ContactSparkle::Draw(Group g) {
  engine::GameObject* holder = g.holder->get();
  if (!holder) return;
  engine::RandomSource& random = world().random();
  const std::shared_ptr<const paint::Material>& source = g.glow ? GlowMat : ParticleMat;
  // The new list is built beside the old one because the old entries are still read for their
  // materials.
  std::vector<Contacs> fresh;
  const auto& children = holder->transform().Children();
  for (size_t i = 0; i < children.size(); ++i) {
    engine::GameObject& child = children[i]->gameObject();
    Contacs c;
    c.item = &child;
    c.EndScale = Uniform(g.glow ? random.Range(GlowSizeMin, GlowSizeMax) : random.Range(ParticleSizeMin, ParticleSizeMax));
    c.StartScale = Uniform(g.glow ? random.Range(GlowStartSizeMin, GlowStartSizeMax)
                                  : random.Range(ParticleStartSizeMin, ParticleStartSizeMax));
    c.AnimationSpeed = g.glow ? random.Range(GlowAnimationSpeedMin, GlowAnimationSpeedMax)
                              : random.Range(ParticleAnimationSpeedMin, ParticleAnimationSpeedMax);
    // Each piece keeps the one copy it was given first; a burst only recolours it.
    if (i < g.list->size() && (*g.list)[i].item == &child) c.Material = (*g.list)[i].Material;
    // Every piece needs its own copy, since Animate writes a colour per piece and a shared
    // material would give them all the same one.
    if (!c.Material && source) c.Material = paint::Material::CopyOf(*source);
    if (auto* renderer = child.GetComponent<paint::MeshRenderer>(); renderer && c.Material) {
      renderer->sharedMaterials = {c.Material};
    }
    if (!StartColors.empty()) c.ColorStart = StartColors[random.Range(0, static_cast<int>(StartColors.size()))];
    if (!EndColors.empty()) c.ColorEnd = EndColors[random.Range(0, static_cast<int>(EndColors.size()))];
    child.transform().localScale = c.StartScale;
    fresh.push_back(std::move(c));
  }
  *g.list = std::move(fresh);
  holder->SetActive(false);
}

void ContactSparkle::Activated(engine::Vector3 point) {
  // Each group clears its own flag, possibly in different frames, so both must be idle before
  // their shared start.
  if (!ParentGlow || !ParentParticle || GlowActive || ParticleActive || Speed() <= kMinSpeed) return;
  // A contact reported while the car is switched off or going away (a car swapped out at a
  // mission's end) shows no burst: its routines could not run.
  if (!isActiveAndEnabled() || gameObject().IsPendingDestroy()) return;
  ParentGlow->transform().SetRotation(engine::Quaternion::Euler(0, world().random().Range(0.0f, 180.0f), 0));
  ParentParticle->transform().SetRotation(engine::Quaternion::Euler(0, world().random().Range(0.0f, 180.0f), 0));
  StartCoroutine(GlowAnimation(point));
  StartCoroutine(ParticleAnimation(point));
}

engine::Routine ContactSparkle::GlowAnimation(engine::Vector3 point) { return Animate(Glow(), point); }
engine::Routine ContactSparkle::ParticleAnimation(engine::Vector3 point) { return Animate(Particles(), point); }

// Both arguments are taken by value, because a coroutine reads them again after each suspension,
// when a referenced caller variable could be gone.
engine::Routine ContactSparkle::Animate(Group g, engine::Vector3 point) {
  if (!*g.holder) co_return;
  *g.active = true;
  (*g.holder)->SetActive(true);
  for (Contacs& c : *g.list) {
    if (c.Material) c.Material->SetColor(kColor, c.ColorStart);
  }
  bool live = true;
  while (live) {
    // Fetched anew each frame, as the holder may be destroyed while the routine is suspended.
    engine::GameObject* holder = g.holder->get();
    if (!holder) break;
    holder->transform().SetPosition(point);
    const float dt = static_cast<float>(world().time().deltaTime);
    bool allFinished = true;
    for (Contacs& c : *g.list) {
      const float speed = Speed();
      if (speed <= kMinSpeed) {
        // The loop still completes this frame's step for the pieces before the burst ends.
        live = false;
      } else {
        float lo = 0, hi = 0;
        // The goal is rolled again each frame, so it follows the car's speed. Above 90 the piece
        // keeps its last goal.
        if (EndSizeBand(speed, g.glow, lo, hi)) c.EndScale = Uniform(world().random().Range(lo, hi));
      }
      // A fraction of the remaining way: speed 4 at 0.02 s gives 0.08. The clamp stops a long
      // frame from overshooting the goal.
      const float t = std::clamp(c.AnimationSpeed * dt, 0.0f, 1.0f);
      if (engine::GameObject* item = c.item.get()) {
        engine::Vector3& scale = item->transform().localScale;
        scale = MoveTowardsFraction(scale, c.EndScale, t);
        // Finish stays set until Draw builds a new list, even if a later roll moves the goal away
        // again.
        if (engine::Vector3::Distance(scale, c.EndScale) <= kFinishDistance) c.Finish = true;
      }
      if (c.Material) c.Material->SetColor(kColor, LerpColor(c.Material->GetColor(kColor), c.ColorEnd, t));
      if (!c.Finish) allFinished = false;
    }
    if (allFinished) live = false;
    co_await engine::NextFrame{};
  }
  // Draw comes before the flag is cleared, so a new burst cannot start on the used pieces.
  Draw(g);
  *g.active = false;
}
