/*
 * Runs crumbs, a flash with its text, a camera shake and a drifting sky as small timers that game
 * events start and the frame callbacks run down. CreateEffectObjects builds the hidden objects
 * with the scene, and Awake gathers the crumbs into a pool. Each piece announced during play gets
 * a listener leading to OnLanded, which launches the effects and compares the piece with the one
 * recorded before it. Update ages crumbs and flash and eases the sky; LateUpdate applies the
 * shake. For crumbs, flash and shake alike, an age below 0 means idle and 0 starts the effect.
 */
#include "game/scene/StackEffects.h"

#include <algorithm>
#include <cmath>

#include "game/scene/GameSounds.h"
#include "game/stack/IngredientKinds.h"
#include "game/stack/IngredientPhysical.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Text.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;

// Room for two landings' crumbs, so a second landing within the first one's 0.45 s still gets all
// eight; Puff launches fewer when the pool runs short.
constexpr int CrumbCount = 16;
constexpr int CrumbsPerLanding = 8;
constexpr float CrumbLife = 0.45f;       // s
constexpr float CrumbSize = 0.1f;        // world units
constexpr float Gravity = 9.0f;          // world units / s^2
constexpr float FlashLife = 0.4f;        // s
constexpr float ShakeLife = 0.4f;        // s
constexpr float ShakeAmplitude = 0.14f;  // world units
constexpr float SkyEaseRate = 1.2f;      // per s

// Searches direct children by exact name, so renaming or nesting the shadow object makes this
// return null, and callers then go without a shadow.
GameObject* ContactShadowOf(IngredientPhysical& ingredient) {
    Engine::Transform& t = ingredient.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i).GetGameObject();
        if (child.Name() == "ContactShadow") return &child;
    }
    return nullptr;
}

}  // namespace

// The sky starts from settings_, not from the moved-from parameter, which relies on settings_
// being declared before sky_ in the class.
StackEffects::StackEffects(Settings settings) : settings_(std::move(settings)), sky_(settings_.lowSky) {}

void StackEffects::CreateEffectObjects(Settings& settings) {
    GameObject& crumbs = GameObject::Create("Crumbs");
    auto crumb = Engine::MeshBuilder::Box({CrumbSize, CrumbSize * 0.6f, CrumbSize});
    for (int i = 0; i < CrumbCount; ++i) {
        GameObject& o = GameObject::Create("Crumb", crumbs.GetTransform());
        o.AddComponent<Engine::MeshRenderer>(crumb, Color::White());
        o.SetActive(false);
    }
    GameObject& flash = GameObject::Create("PerfectFlash");
    flash.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Disc(1.0f, 0.82f, 24), Color(1, 1, 1, 0));
    flash.SetActive(false);
    settings.crumbs = Engine::Ref<GameObject>(crumbs);
    settings.flash = Engine::Ref<GameObject>(flash);
}

void StackEffects::Awake() {
    if (GameObject* crumbs = settings_.crumbs.Get()) {
        Engine::Transform& t = crumbs->GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i) {
            crumbs_.push_back({Engine::Ref<GameObject>(t.GetChild(i).GetGameObject()), {}, -1.0f});
        }
    }
    flash_ = settings_.flash;
    if (GameObject* flash = flash_.Get())
        flashRenderer_ = Engine::Ref<Engine::MeshRenderer>(flash->GetComponent<Engine::MeshRenderer>());
    if (Engine::Camera* camera = settings_.camera.Get()) skyBaseY_ = camera->GetTransform().Position().y;
    if (Engine::Text* text = settings_.perfectText.Get()) text->GetGameObject().SetActive(false);
}

void StackEffects::OnIngredientSpawned(IngredientPhysical& ingredient) {
    // A copy of the bottom bun comes with its shadow showing: hidden until the piece lands.
    if (GameObject* shadow = ContactShadowOf(ingredient)) shadow->SetActive(false);
    if (!playing_) return;
    // The listener looks its Ref up at landing time, so it does nothing once this component is
    // gone. OnLanded checks playing_ again, because a piece announced during a game may land after
    // its end.
    const Engine::Ref<StackEffects> self(this);
    ingredient.landedOnStackEvent.Add([self](IngredientPhysical& landed) {
        if (StackEffects* s = self.Get()) s->OnLanded(landed);
    });
}

// Pointing below_ at the bottom bun here and at the start means a game's first landing is judged
// against the bun, not against a piece of the last stack.
void StackEffects::OnGamePrepared() {
    below_ = settings_.base;
    playing_ = false;
}

void StackEffects::OnGameStarted() {
    below_ = settings_.base;
    playing_ = true;
}

void StackEffects::OnGameEnded() {
    playing_ = false;
    if (settings_.motion == MotionPreference::Full) shakeAge_ = 0.0f;
}

bool StackEffects::CrumbsFlying() const {
    return std::any_of(crumbs_.begin(), crumbs_.end(), [](const Crumb& c) { return c.age >= 0; });
}

// A linear congruential step on this component's own seed_, relying on unsigned wraparound. The
// top 24 bits fit a float exactly, so the result is at least 0 and strictly below 1.
float StackEffects::Random() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void StackEffects::OnLanded(IngredientPhysical& ingredient) {
    const IngredientKinds::Kind* kind = IngredientKinds::Find(ingredient.CurrentIngredientType());
    if (!playing_ || !kind) return;
    const float radius = kind->radius;
    const Vector3 at = ingredient.GetTransform().Position();
    const float half = 0.5f * ingredient.CurrentVerticalSize();
    ShowContactShadow(ingredient);
    Puff(at - Vector3(0, half, 0), radius, kind->color);

    // The old reference is read before this piece replaces it. The replacement happens whether or
    // not the landing is perfect, so the next piece is compared with this one.
    const IngredientPhysical* below = below_.Get();
    below_ = Engine::Ref<IngredientPhysical>(ingredient);
    if (!below) return;
    const Vector3 offset = at - below->GetTransform().Position();
    // Height is left out: x and z offsets of 0.05 and 0.06 give about 0.078, inside the default
    // margin of 0.08, while 0.06 and 0.06 give about 0.085 and end here.
    if (std::hypot(offset.x, offset.z) > settings_.perfectMargin) return;
    ++perfectLandings_;
    if (GameObject* flash = flash_.Get()) {
        flash->GetTransform().SetPosition(at + Vector3(0, half + 0.01f, 0));
        flash->SetActive(true);
        flashAge_ = 0.0f;
        flashRadius_ = radius;
    }
    if (Engine::Text* text = settings_.perfectText.Get()) text->GetGameObject().SetActive(true);
    if (GameSounds* sounds = settings_.sounds.Get()) sounds->OnPerfectLanding();
}

void StackEffects::ShowContactShadow(IngredientPhysical& ingredient) {
    GameObject* shadow = ContactShadowOf(ingredient);
    const IngredientKinds::Kind* kind = IngredientKinds::Find(ingredient.CurrentIngredientType());
    if (!shadow || !kind) return;
    const float r = kind->radius;
    shadow->GetTransform().SetLocalPosition({0, -0.5f * ingredient.CurrentVerticalSize() + 0.004f, 0});
    shadow->GetTransform().SetLocalScale({r, 1, r});
    shadow->SetActive(true);
}

void StackEffects::Puff(const Vector3& at, float radius, const Color& color) {
    int launched = 0;
    for (Crumb& c : crumbs_) {
        if (launched == CrumbsPerLanding) break;
        GameObject* o = c.object.Get();
        if (!o || c.age >= 0) continue;
        // Round the front half of the rim, where the camera sees them.
        const float a =
            3.14159265f * (1.05f + 0.9f * (static_cast<float>(launched) + Random()) / CrumbsPerLanding);
        // The angle lies between 1.05 and 1.95 pi, with an eighth of that arc for each crumb and a
        // random place inside it, so the sine is negative and crumbs leave towards negative z.
        const Vector3 out{std::cos(a), 0, std::sin(a)};
        o->GetTransform().SetPosition(at + out * (radius * 0.9f));
        o->GetTransform().SetLocalScale(Vector3::One());
        c.velocity = out * (1.0f + 1.2f * Random()) + Vector3(0, 1.6f + 1.2f * Random(), 0);
        c.age = 0.0f;
        if (auto* r = o->GetComponent<Engine::MeshRenderer>()) {
            r->SetColor(Color::Lerp(color, Color::White(), 0.15f * Random()));
        }
        o->SetActive(true);
        ++launched;
    }
}

void StackEffects::Update() {
    const float dt = Engine::Time::DeltaTime();
    for (Crumb& c : crumbs_) {
        GameObject* o = c.object.Get();
        if (!o || c.age < 0) continue;
        c.age += dt;
        if (c.age >= CrumbLife) {
            c.age = -1.0f;
            o->SetActive(false);
            continue;
        }
        c.velocity.y -= Gravity * dt;
        Engine::Transform& t = o->GetTransform();
        t.SetPosition(t.Position() + c.velocity * dt);
        t.SetLocalScale(Vector3::One() * (1.0f - c.age / CrumbLife));
    }
    if (GameObject* flash = flash_.Get(); flash && flashAge_ >= 0) {
        // Flash and text run on unscaled time, unlike the crumbs, so slowed game time does not
        // stretch them.
        flashAge_ += Engine::Time::UnscaledDeltaTime();
        const float f = flashAge_ / FlashLife;
        if (f >= 1.0f) {
            flashAge_ = -1.0f;
            flash->SetActive(false);
        } else {
            flash->GetTransform().SetLocalScale(Vector3::One() * (flashRadius_ * (1.0f + 0.5f * f)));
            if (Engine::MeshRenderer* r = flashRenderer_.Get())
                r->SetColor(Color(1, 0.97f, 0.8f, 0.85f * (1.0f - f)));
        }
        if (Engine::Text* text = settings_.perfectText.Get()) {
            Color c = text->GetColor();
            // Full for the first half of the flash, then falling: at f = 0.75 the alpha is 0.5.
            // When the flash ends, flashAge_ is already -1, so 0 is written, and the next Update
            // deactivates the text in the branch below.
            c.a = flashAge_ < 0 ? 0.0f : std::clamp(2.0f * (1.0f - f), 0.0f, 1.0f);
            text->SetColor(c);
        }
    } else if (Engine::Text* text = settings_.perfectText.Get(); text && text->GetGameObject().ActiveSelf()) {
        text->GetGameObject().SetActive(false);
    }
    // The bottom bun's own contact shadow shows while the bun does.
    if (IngredientPhysical* base = settings_.base.Get()) {
        if (GameObject* shadow = ContactShadowOf(*base)) {
            // True once a child other than the shadow is active; counting the shadow itself would
            // keep it on for good once shown.
            bool shown = false;
            Engine::Transform& t = base->GetTransform();
            for (std::size_t i = 0; i < t.ChildCount(); ++i) {
                GameObject& child = t.GetChild(i).GetGameObject();
                shown = shown || (&child != shadow && child.ActiveSelf());
            }
            if (shown != shadow->ActiveSelf()) {
                if (shown)
                    ShowContactShadow(*base);
                else
                    shadow->SetActive(false);
            }
        }
    }
    // The sky deepens as the camera climbs, easing so it never jumps.
    if (Engine::Camera* camera = settings_.camera.Get();
        camera && settings_.motion == MotionPreference::Full) {
        const float climb =
            std::clamp((camera->GetTransform().Position().y - skyBaseY_) / settings_.skyHeight, 0.0f, 1.0f);
        // The smoothstep flattens both ends of the climb: 3.5 units of the default 14 give 0.25,
        // which becomes 0.0625 * 2.5, about 0.16.
        const Color target =
            Color::Lerp(settings_.lowSky, settings_.highSky, climb * climb * (3 - 2 * climb));
        sky_ = Color::Lerp(sky_, target,
                           std::clamp(SkyEaseRate * Engine::Time::UnscaledDeltaTime(), 0.0f, 1.0f));
        camera->SetBackgroundColor(sky_);
    }
}

void StackEffects::LateUpdate() {
    Engine::Camera* camera = settings_.camera.Get();
    if (!camera || shakeAge_ < 0) return;
    shakeAge_ += Engine::Time::UnscaledDeltaTime();
    Vector3 offset = Vector3::Zero();
    if (shakeAge_ < ShakeLife) {
        const float fade = 1.0f - shakeAge_ / ShakeLife;
        // The fade is squared: halfway, at 0.2 s, the amplitude is 0.14 * 0.25 = 0.035. Different
        // frequencies on x and y keep the camera from swinging along a single line.
        const float a = ShakeAmplitude * fade * fade;
        offset = {a * std::sin(shakeAge_ * 53.0f), 0.8f * a * std::sin(shakeAge_ * 71.0f + 1.3f), 0};
    } else {
        shakeAge_ = -1.0f;
    }
    // Swaps the last offset for the new one instead of setting a position, because CameraControl
    // eases the same camera in Update and that move must survive. The final offset is zero, which
    // takes out what remains of the shake.
    Engine::Transform& t = camera->GetTransform();
    t.SetPosition(t.Position() + offset - shakeOffset_);
    shakeOffset_ = offset;
}
