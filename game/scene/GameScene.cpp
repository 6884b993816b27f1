// The game scene, written out as its objects, their settings and their wiring, top to bottom.
//
// Tuning, and what each value does to play:
// - Ingredient collider (`IngredientKinds::ColliderSize`, a 1.7 x 0.3 x 1.7 slab, friction 0.8): how
//   far a piece may overhang the one below and still stay; a wider slab forgives more. A box rather than
//   a cylinder because flat boxes stack without the jitter that lets round colliders walk off a loose
//   stack. Every kind shares it; the kinds differ only in their visuals, each sized by its row of
//   `IngredientKinds`.
// - Path: markers at x -2.2 and +2.2, 0.3 above the plate; `spawnHeightAddition` 0.6 keeps each new
//   piece about 0.6 above the top of the stack, a short fall that still gives a moment to see the drop.
//   The stack height is measured from the bottom bun's top, so that clearance holds however tall.
// - Speed ramp: 1.8 units/s, +0.3 every 4 spawns, up to 5.0: the first pieces cross the path in about
//   2.4 s; from the 44th spawn on a crossing takes under a second.
// - Start delay 0.5 s: the pause between the start of a game and the first piece.
// - Stabilizer buffer 10: only the top nine pieces can sway; lower ones are frozen in place.
// - Fall window 5 and detector offset 7: a piece among the top four that drops onto the detector ends
//   the game; the detector sits at the landing height of the piece seven from the top.
// - Toppler force 900 every 2 places: blows every stack over at the end, from two pieces up, a tidy one
//   too. Pieces that touch are pushed up together, so a short stack needs a hard kick to come apart;
//   with a sparser spacing a stack shorter than the spacing would get no explosion at all.
// - Camera: follows each landing at 1.5/s (returns at 2/s), widens by 2.5 at the end at 1.5/s, so the
//   toppling stack is seen. Starting orthographic size 4.2, grown on narrow screens so that the view
//   is always 3.5 wide to each side: the path's ends (2.2) with the widest piece on them (radius 1.1)
//   and a little for the camera's sideways follow, so pieces start and end on screen on any phone.

#include "game/scene/GameScene.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/general/SetTimer.h"
#include "framework/services/TenjinInitialize.h"
#include "framework/ui/BesideOnWideScreens.h"
#include "game/ads/AdvertDisplay.h"
#include "game/flow/DailyBurger.h"
#include "game/flow/GameplayController.h"
#include "game/flow/RestartGameHandler.h"
#include "game/flow/ScoreDisplay.h"
#include "game/flow/ScoreHandler.h"
#include "game/flow/StartGameHandler.h"
#include "game/flow/TutorialGameplay.h"
#include "game/scene/DailyPanel.h"
#include "game/scene/FinishedBurger.h"
#include "game/scene/GameOverPanel.h"
#include "game/scene/GameSounds.h"
#include "game/scene/HiddenInCopies.h"
#include "game/scene/ImpactReporter.h"
#include "game/scene/IngredientVisuals.h"
#include "game/scene/ScaleForSmallScreens.h"
#include "game/scene/SoundSwitch.h"
#include "game/scene/StackEffects.h"
#include "game/stack/CameraControl.h"
#include "game/stack/FallDetectionController.h"
#include "game/stack/IngredientDropper.h"
#include "game/stack/IngredientKinds.h"
#include "game/stack/IngredientPhysical.h"
#include "game/stack/IngredientSpawner.h"
#include "game/stack/IngredientSpeedController.h"
#include "game/stack/StackHeightBroadcaster.h"
#include "game/stack/StackStabilizer.h"
#include "game/stack/StackToppler.h"
#include "game/stack/TransformMover.h"
#include "platform/engine/Application.h"
#include "platform/engine/Color.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/RuntimePlatform.h"
#include "platform/engine/animation/AnimatedProperties.h"
#include "platform/engine/animation/AnimatedProperty.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationClip.h"
#include "platform/engine/animation/AnimationCurve.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/MeshBuilder.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;

/// Objects on this layer end a game when one of the top pieces touches them.
constexpr int fallDetectionLayer = 8;

Engine::BoxCollider::Settings BoxCollider(Vector3 size, bool isTrigger = false, float friction = 0.6f) {
    Engine::BoxCollider::Settings s;
    s.size = size;
    s.isTrigger = isTrigger;
    s.friction = friction;
    return s;
}

/// The vertical offset of a UI element's rectangle, for the score display's clip (unit: px).
void SetAnchoredY(GameObject& target, float y) {
    if (auto* rect = target.GetComponent<Engine::RectTransform>()) {
        Vector2 p = rect->AnchoredPosition();
        p.y = y;
        rect->SetAnchoredPosition(p);
    }
}

/// A short squash-and-settle of the shown kind, played each time a kind is enabled.
std::shared_ptr<const Engine::AnimationClip> PopClip() {
    auto clip = std::make_shared<Engine::AnimationClip>("Pop");
    for (const IngredientKinds::Kind& kind : IngredientKinds::Rows) {
        clip->SetCurve(
            std::string(kind.name), Engine::AnimatedProperties::LocalScaleY(),
            Engine::AnimationCurve({{0.0f, 0.4f, 0, 0}, {0.12f, 1.15f, 0, 0}, {0.22f, 1.0f, 0, 0}}));
    }
    return clip;
}

/// Moves the score from its in-game place at the top (clip start) to the middle of the screen, larger
/// (clip end), where the end of a game shows it.
std::shared_ptr<const Engine::AnimationClip> EndGameClip() {
    auto clip = std::make_shared<Engine::AnimationClip>("ScoreEndGame");
    clip->SetCurve("", Engine::AnimatedProperty{"anchoredPosition.y", &SetAnchoredY},
                   Engine::AnimationCurve::EaseInOut(0.0f, -110.0f, 0.6f, -350.0f));
    clip->SetCurve("", Engine::AnimatedProperties::LocalScaleX(),
                   Engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 0.6f, 1.6f));
    clip->SetCurve("", Engine::AnimatedProperties::LocalScaleY(),
                   Engine::AnimationCurve::EaseInOut(0.0f, 1.0f, 0.6f, 1.6f));
    return clip;
}

Engine::Animation::Settings PlayOnRequest() {
    Engine::Animation::Settings s;
    s.playAutomatically = false;
    return s;
}

/// A UI element under `parent` with its rectangle.
GameObject& UiObject(const std::string& name, GameObject& parent,
                     const Engine::RectTransform::Layout& layout) {
    GameObject& o = GameObject::Create(name, parent.GetTransform());
    o.AddComponent<Engine::RectTransform>(layout);
    return o;
}

Engine::Text& Label(GameObject& o, std::string text, int fontSize, Color color = Color::White()) {
    Engine::Text::Settings s;
    s.text = std::move(text);
    s.fontSize = fontSize;
    s.color = color;
    s.alignment = Engine::TextAnchor::MiddleCenter;
    return o.AddComponent<Engine::Text>(s);
}

/// A soft panel behind other UI: takes no clicks, so taps reach the game through it.
void Decor(GameObject& o, const Color& color, float cornerRadius) {
    o.AddComponent<Engine::Image>(color, false).SetCornerRadius(cornerRadius);
}

Engine::RectTransform::Layout Box(Vector2 anchor, Vector2 position, Vector2 size) {
    Engine::RectTransform::Layout l;
    l.anchorMin = anchor;
    l.anchorMax = anchor;
    l.anchoredPosition = position;
    l.sizeDelta = size;
    return l;
}

/// The same box, positioned by the point `pivot` of it (a fraction of its size), about which it grows.
Engine::RectTransform::Layout Box(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
    Engine::RectTransform::Layout l = Box(anchor, position, size);
    l.pivot = pivot;
    l.anchoredPosition = {position.x + (pivot.x - 0.5f) * size.x, position.y + (pivot.y - 0.5f) * size.y};
    return l;
}

/// A corner radius past half of any button's height: drawn clamped, the ends stay round at any size.
constexpr float PillRadius = 1000.0f;

/// Grows an element where a phone on its side shows it too small: its words to 12 CSS pixels and, for
/// a button, itself to a thumb's size, in proportion.
void ReadableOnSmallScreens(GameObject& o, bool tapTarget = false) {
    ScaleForSmallScreens::Settings s;
    if (tapTarget) s.minimumTargetMillimetres = ScaleForSmallScreens::ThumbMillimetres;
    o.AddComponent<ScaleForSmallScreens>(s);
}

}  // namespace

void GameScene::Build(Engine::Scene&, const Settings& settings) {
    // --- Camera -------------------------------------------------------------------------------------
    GameObject& cameraObject = GameObject::Create("Main Camera");
    // Looking 12 degrees down shows the tops of the pieces; standing in the stack's own plane (and
    // drawing from 20 in front to 20 behind) keeps the tilt from shifting the framing.
    cameraObject.GetTransform().SetPosition({0.0f, 1.5f, 0.0f});
    cameraObject.GetTransform().SetRotation(Engine::Quaternion::Euler(12.0f, 0.0f, 0.0f));
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetOrthographicSize(4.2f);
    camera.SetClipPlanes(-20.0f, 20.0f);
    camera.SetBackgroundColor(Color::FromBytes(92, 164, 196));
    camera.SetBackgroundGradient(0.5f);  // the sky pales halfway to white at the top

    // --- Plate, ground and fall detector ------------------------------------------------------------
    GameObject& plate = GameObject::Create("Plate");
    plate.GetTransform().SetPosition({0.0f, -0.1f, 0.0f});
    plate.AddComponent<Engine::BoxCollider>(BoxCollider({1.9f, 0.2f, 1.9f}, false, 0.8f));
    plate.AddComponent<Engine::MeshRenderer>(Engine::MeshBuilder::Cylinder(1.35f, 0.12f, 0.05f, 24),
                                             Color::White());
    IngredientVisuals::DressTable(plate, -0.16f, 1.35f);

    // Far below, so pieces that fell stop moving (and costing) once the game is lost.
    GameObject& ground = GameObject::Create("Ground");
    ground.GetTransform().SetPosition({0.0f, -15.0f, 0.0f});
    ground.AddComponent<Engine::BoxCollider>(BoxCollider({60.0f, 1.0f, 60.0f}));

    GameObject& detector = GameObject::Create("FallDetector");
    detector.SetLayer(fallDetectionLayer);
    detector.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    detector.AddComponent<Engine::BoxCollider>(BoxCollider({16.0f, 0.4f, 16.0f}, true));

    // --- The template ingredient: the bottom bun on the plate ----------------------------------------
    GameObject& ingredient = GameObject::Create("Ingredient");
    ingredient.GetTransform().SetPosition({0.0f, 0.15f, 0.0f});
    Engine::Rigidbody::Settings body;
    body.isKinematic = true;  // each clone hangs on the mover until it is released
    body.angularDrag = 0.5f;
    Engine::Rigidbody& rigidbody = ingredient.AddComponent<Engine::Rigidbody>(body);
    ingredient.AddComponent<Engine::BoxCollider>(BoxCollider(IngredientKinds::ColliderSize, false, 0.8f));
    IngredientPhysical::Settings ingredientSettings;
    for (const IngredientKinds::Kind& kind : IngredientKinds::Rows) {
        GameObject& visual = GameObject::Create(std::string(kind.name), ingredient.GetTransform());
        IngredientVisuals::Dress(visual, kind.type, kind.radius, kind.height, kind.color);
        visual.SetActive(false);
        ingredientSettings.ingredientObjectLinkers.emplace_back(kind.type, visual);
    }
    // Under each landed piece a soft shadow on the piece below, shown by StackEffects at the landing.
    GameObject& contactShadow = GameObject::Create("ContactShadow", ingredient.GetTransform());
    contactShadow.AddComponent<Engine::MeshRenderer>(IngredientVisuals::SoftShadow(1.15f, 0.5f, 10),
                                                     Color(0.2f, 0.1f, 0.04f));
    contactShadow.AddComponent<HiddenInCopies>();
    contactShadow.SetActive(false);
    ingredientSettings.animationComponent =
        Ref<Engine::Animation>(ingredient.AddComponent<Engine::Animation>(PopClip(), PlayOnRequest()));
    ingredientSettings.rigidbody = Ref<Engine::Rigidbody>(rigidbody);
    ingredientSettings.fallDetectionLayers = 1u << fallDetectionLayer;
    IngredientPhysical& original = ingredient.AddComponent<IngredientPhysical>(std::move(ingredientSettings));

    // --- Mover path ---------------------------------------------------------------------------------
    GameObject& markerStart = GameObject::Create("MarkerStart");
    markerStart.GetTransform().SetPosition({-2.2f, 0.3f, 0.0f});
    GameObject& markerEnd = GameObject::Create("MarkerEnd");
    markerEnd.GetTransform().SetPosition({2.2f, 0.3f, 0.0f});

    // --- UI -------------------------------------------------------------------------------------------
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Engine::RectTransform>(Engine::RectTransform::Layout::Stretch());
    canvas.AddComponent<Engine::Canvas>(0);
    // The panel behind the score at the end of a game (shown by GameOverPanel), drawn under the score;
    // its foot stays above the plate and the bun left on it, however far a narrow screen widens the view.
    const Color panelInk = Color(0.08f, 0.1f, 0.18f, 0.75f);
    // Where a small screen grows it, it grows upwards, away from the plate.
    GameObject& gameOverPanel =
        UiObject("GameOverPanel", canvas, Box({0.5f, 1.0f}, {0, -390}, {340, 250}, {0.5f, 0.0f}));
    Decor(gameOverPanel, panelInk, 36);
    ReadableOnSmallScreens(gameOverPanel);
    Label(UiObject("PanelBestLabel", gameOverPanel, Box({0.5f, 0.0f}, {-50, 44}, {140, 50})), "BEST", 30,
          Color::FromBytes(255, 214, 120));
    Engine::Text& panelBestText =
        Label(UiObject("PanelBestScoreText", gameOverPanel, Box({0.5f, 0.0f}, {60, 44}, {140, 50})), "0", 44);
    GameObject& newBest = UiObject("NewBestBanner", gameOverPanel, Box({0.5f, 1.0f}, {0, 26}, {280, 64}));
    Decor(newBest, Color::FromBytes(196, 48, 36), 32);
    Label(UiObject("NewBestText", newBest, Engine::RectTransform::Layout::Stretch()), "New best!", 40);
    gameOverPanel.SetActive(false);

    GameObject& scorePanel = UiObject("ScorePanel", canvas, Box({0.5f, 1.0f}, {0, -110}, {320, 140}));
    Engine::Animation& scoreAnimation =
        scorePanel.AddComponent<Engine::Animation>(EndGameClip(), PlayOnRequest());
    Engine::Text& scoreText =
        Label(UiObject("ScoreText", scorePanel, Engine::RectTransform::Layout::Stretch()), "0", 96);
    // BEST on a soft dark panel, so it reads on any sky (its small gold label too: the panel is dark
    // enough for it over the palest sky).
    // It grows from its corner where a small screen needs it larger.
    GameObject& bestPanel =
        UiObject("BestPanel", canvas, Box({1.0f, 1.0f}, {-86, -62}, {140, 92}, {1.0f, 1.0f}));
    Decor(bestPanel, panelInk, 18);
    ReadableOnSmallScreens(bestPanel);
    Label(UiObject("BestLabel", bestPanel, Box({0.5f, 1.0f}, {0, -22}, {140, 30})), "BEST", 22,
          Color::FromBytes(255, 214, 120));
    Engine::Text& bestText =
        Label(UiObject("BestScoreText", bestPanel, Box({0.5f, 0.0f}, {0, 30}, {140, 40})), "0", 34);

    // The start screen: the title, and what starts the game under it (shown only while it waits).
    GameObject& title = UiObject("Title", canvas, Box({0.5f, 1.0f}, {0, -190}, {520, 110}));
    const std::string gameName = Title;
    Label(title, gameName, 84, Color::FromBytes(150, 36, 24));
    GameObject& tapToStart = UiObject("TapToStart", canvas, Box({0.5f, 0.0f}, {0, 175}, {400, 120}));
    Decor(tapToStart, panelInk, 30);
    // Only where the player has a keyboard to hand: not on a touch device, a phone's page included.
    const bool keyboard = !Engine::Input::PrimaryInputIsTouch() &&
                          Engine::Application::Platform() != Engine::RuntimePlatform::Android &&
                          Engine::Application::Platform() != Engine::RuntimePlatform::IPhonePlayer;
    Label(
        UiObject("TapToStartText", tapToStart, Box({0.5f, 1.0f}, {0, keyboard ? -44.0f : -60.0f}, {400, 60})),
        "Tap to start", 44);
    if (keyboard) {
        Label(UiObject("SpaceToStartText", tapToStart, Box({0.5f, 0.0f}, {0, 30}, {400, 36})),
              "or press Space", 26, Color::FromBytes(255, 214, 120));
    }
    // The daily burger, offered above the free game's prompt while the start screen waits; and its lines on
    // the end-of-game panel, above it, with "Share" below it.
    const DailyDate offeredDay = DailyBurger::Chosen().value_or(DailyDate::Today());
    GameObject& dailyOffer = UiObject("DailyOffer", canvas, Box({0.5f, 1.0f}, {0, -282}, {360, 64}));
    dailyOffer.AddComponent<Engine::Image>(Color::FromBytes(200, 56, 40)).SetCornerRadius(PillRadius);
    Engine::Button& dailyOfferButton = dailyOffer.AddComponent<Engine::Button>();
    ReadableOnSmallScreens(dailyOffer, true);
    Label(UiObject("DailyOfferText", dailyOffer, Box({0.5f, 0.5f}, {-62, 0}, {210, 56})), "Daily burger", 32);
    Label(UiObject("DailyOfferDate", dailyOffer, Box({0.5f, 0.5f}, {104, 0}, {140, 56})),
          offeredDay.ToString(), 24, Color::FromBytes(255, 214, 120));
    GameObject& dailyLines = UiObject("DailyLines", gameOverPanel, Box({0.5f, 1.0f}, {0, 75}, {440, 100}));
    Decor(dailyLines, panelInk, 24);
    Engine::Text& dailyDayText =
        Label(UiObject("DailyDayText", dailyLines, Box({0.5f, 1.0f}, {0, -28}, {440, 40})), "", 28,
              Color::FromBytes(255, 214, 120));
    Engine::Text& dailyStandingText =
        Label(UiObject("DailyStandingText", dailyLines, Box({0.5f, 0.0f}, {0, 28}, {440, 40})), "", 26);
    // Share above the daily lines, in the sky; Save picture above Play again, over the table's front: on
    // the plate they would hide what is left of the burger.
    GameObject& shareButton = UiObject("ShareButton", dailyLines, Box({0.5f, 1.0f}, {0, 44}, {200, 64}));
    shareButton.AddComponent<Engine::Image>(SoundSwitch::ButtonColor).SetCornerRadius(PillRadius);
    Engine::Button& share = shareButton.AddComponent<Engine::Button>();
    ReadableOnSmallScreens(shareButton, true);
    Engine::Text& shareLabel =
        Label(UiObject("ShareText", shareButton, Engine::RectTransform::Layout::Stretch()),
              DailyPanel::ShareLabel, 30);

    // The tutorial's prompt, in the sky above the held piece rather than over the white plate.
    GameObject& tapToDrop = UiObject("TapToDrop", canvas, Box({0.5f, 1.0f}, {0, -300}, {360, 84}));
    Decor(tapToDrop, panelInk, 42);
    Label(UiObject("TapToDropText", tapToDrop, Engine::RectTransform::Layout::Stretch()), "Tap to drop", 44);
    GameObject& perfect = UiObject("PerfectText", canvas, Box({0.5f, 1.0f}, {0, -250}, {360, 70}));
    Engine::Text& perfectText = Label(perfect, "Perfect!", 52, Color::FromBytes(255, 236, 150));
    // The sound switch, where a tap drops nothing: under the start prompt, and under Play again at the end
    // of a game (under the panel it lay over the plate and the bottom of the stack). Each is a pill that
    // grows whole, words and all, to a thumb's size on the player's display.
    // Play again: a pill too, darker and sunk while pressed.
    GameObject& restartButton = UiObject("RestartButton", canvas, Box({0.5f, 0.0f}, {0, 170}, {340, 120}));
    GameObject& savePictureButton =
        UiObject("SavePictureButton", restartButton, Box({0.5f, 1.0f}, {0, 40}, {200, 64}, {0.5f, 0.0f}));
    savePictureButton.AddComponent<Engine::Image>(SoundSwitch::ButtonColor).SetCornerRadius(PillRadius);
    Engine::Button& savePicture = savePictureButton.AddComponent<Engine::Button>();
    ReadableOnSmallScreens(savePictureButton, true);
    Engine::Text& savePictureLabel =
        Label(UiObject("SavePictureText", savePictureButton, Engine::RectTransform::Layout::Stretch()),
              FinishedBurger::SavePictureLabel, 30);
    std::vector<Ref<Engine::Text>> soundLabels;
    std::vector<Ref<Engine::Button>> soundButtons;
    for (GameObject* parent : {&tapToStart, &restartButton}) {
        GameObject& button = UiObject("SoundButton", *parent, Box({0.5f, 0.0f}, {0, -52}, {180, 60}));
        button.AddComponent<Engine::Image>(SoundSwitch::ButtonColor).SetCornerRadius(PillRadius);
        soundButtons.emplace_back(button.AddComponent<Engine::Button>());
        ReadableOnSmallScreens(button, true);
        soundLabels.emplace_back(
            Label(UiObject("SoundText", button, Engine::RectTransform::Layout::Stretch()),
                  SoundSwitch::Label(true), 28, SoundSwitch::LabelColor));
    }
    restartButton.AddComponent<Engine::Image>(Color::FromBytes(200, 56, 40)).SetCornerRadius(PillRadius);
    Engine::Button& restart = restartButton.AddComponent<Engine::Button>();
    ReadableOnSmallScreens(restartButton, true);
    Label(UiObject("RestartText", restartButton, Engine::RectTransform::Layout::Stretch()), "Play again", 44);
    // On a wide (short) screen each sound switch moves up beside what it lies under: below it there is
    // no room once both are a thumb tall.
    soundButtons[0]->GetGameObject().AddComponent<Keld::UI::BesideOnWideScreens>(
        Ref<Engine::RectTransform>(*tapToStart.GetComponent<Engine::RectTransform>()), 24.0f);
    soundButtons[1]->GetGameObject().AddComponent<Keld::UI::BesideOnWideScreens>(
        Ref<Engine::RectTransform>(*restartButton.GetComponent<Engine::RectTransform>()), 24.0f);
    // And Save picture, above Play again on a tall screen, beside the sound switch there.
    savePictureButton.AddComponent<Keld::UI::BesideOnWideScreens>(
        Ref<Engine::RectTransform>(*soundButtons[1]->GetGameObject().GetComponent<Engine::RectTransform>()),
        24.0f);

    // --- The dropper: the player's tap ------------------------------------------------------------------
    IngredientDropper& dropper = GameObject::Create("Dropper").AddComponent<IngredientDropper>();

    // --- Gameplay: the controller and its components -----------------------------------------------------
    GameObject& gameplay = GameObject::Create("Gameplay");
    GameplayController& controller = gameplay.AddComponent<GameplayController>();
    Engine::Transform& g = gameplay.GetTransform();

    GameObject::Create("StartGame", g).AddComponent<StartGameHandler>().tapToStartObjects = {
        Ref<GameObject>(title), Ref<GameObject>(tapToStart), Ref<GameObject>(dailyOffer)};
    RestartGameHandler& restartHandler =
        GameObject::Create("RestartGame", g).AddComponent<RestartGameHandler>();
    restartHandler.requestRestartObject = Ref<GameObject>(restartButton);
    // An interstitial at the pre-start of every third game.
    GameObject::Create("Adverts", g).AddComponent<AdvertDisplay>(3);

    GameObject& scoreObject = GameObject::Create("Score", g);
    ScoreHandler& score = scoreObject.AddComponent<ScoreHandler>();
    scoreObject.AddComponent<ScoreDisplay>(Ref<Engine::Animation>(scoreAnimation));
    DailyBurger& daily = GameObject::Create("DailyBurger", g).AddComponent<DailyBurger>();

    TransformMover& mover = GameObject::Create("Mover", g)
                                .AddComponent<TransformMover>(TransformMover::Settings{
                                    1.8f, Ref<Engine::Transform>(markerStart.GetTransform()),
                                    Ref<Engine::Transform>(markerEnd.GetTransform()), 0.6f});

    GameObject::Create("Tutorial", g)
        .AddComponent<TutorialGameplay>(TutorialGameplay::Settings{
            Ref<TransformMover>(mover), Ref<IngredientDropper>(dropper), Ref<GameObject>(tapToDrop)});

    GameObject& spawnerObject = GameObject::Create("Spawner", g);
    auto& startDelay = spawnerObject.AddComponent<Keld::General::SetTimer>(0.5f);
    IngredientSpawner& spawner = spawnerObject.AddComponent<IngredientSpawner>(
        IngredientSpawner::Settings{Ref<IngredientPhysical>(original),
                                    Ref<TransformMover>(mover),
                                    Ref<Keld::General::SetTimer>(startDelay),
                                    {},
                                    Ref<IngredientPhysical>(original)});

    IngredientSpeedController& speed = GameObject::Create("SpeedController", g)
                                           .AddComponent<IngredientSpeedController>(
                                               IngredientSpeedController::Settings{1.8f, 0.3f, 5.0f, 4});
    StackStabilizer& stabilizer = GameObject::Create("StackStabilizer", g).AddComponent<StackStabilizer>(10);
    StackToppler& toppler =
        GameObject::Create("StackToppler", g).AddComponent<StackToppler>(StackToppler::Settings{900.0f, 2});
    FallDetectionController& fall =
        GameObject::Create("FallDetection", g)
            .AddComponent<FallDetectionController>(
                FallDetectionController::Settings{Ref<Engine::Transform>(detector.GetTransform()), 5, 7});
    StackHeightBroadcaster& height =
        GameObject::Create("StackHeight", g)
            .AddComponent<StackHeightBroadcaster>(
                StackHeightBroadcaster::Settings{Ref<IngredientPhysical>(original)});
    CameraControl& cameraControl = GameObject::Create("CameraControl", g)
                                       .AddComponent<CameraControl>(CameraControl::Settings{
                                           Ref<Engine::Camera>(camera), 1.5f, 2.0f, 2.5f, 1.5f, 3.5f});

    // --- Wiring -------------------------------------------------------------------------------------------
    speed.speedCalculatedEvent.AddListener(mover, &TransformMover::SetMovementSpeed);
    height.stackHeightChangeEvent.AddListener(mover, &TransformMover::SetSpawnHeight);
    // A dropped piece falls freely; a press for a piece already let go at the end marker leaves the next
    // one, which the mover carries by then, on its path.
    const Ref<TransformMover> moverRef(mover);
    dropper.ingredientDroppedEvent.AddListener([moverRef](IngredientPhysical& dropped) {
        if (TransformMover* m = moverRef.Get()) m->EndMovementOf(dropped.GetTransform());
    });

    spawner.ingredientSpawnedEvent.AddListener(speed, &IngredientSpeedController::OnIngredientSpawned);
    spawner.ingredientPhysicalSpawnEvent.AddListener(dropper, &IngredientDropper::OnIngredientSpawned);
    spawner.ingredientPhysicalSpawnEvent.AddListener(cameraControl, &CameraControl::OnIngredientSpawned);
    spawner.ingredientPhysicalSpawnEvent.AddListener(height, &StackHeightBroadcaster::OnStackIncreased);
    spawner.ingredientPhysicalSpawnEvent.AddListener(score, &ScoreHandler::OnIngredientSpawned);
    spawner.ingredientStackUpdatedEvent.AddListener(stabilizer, &StackStabilizer::OnStackUpdated);
    spawner.ingredientStackUpdatedEvent.AddListener(toppler, &StackToppler::OnStackUpdated);
    spawner.ingredientStackUpdatedEvent.AddListener(fall, &FallDetectionController::OnIngredientStackUpdated);

    score.scoreReadableUpdatedEvent.AddListener(scoreText, &Engine::Text::SetText);
    score.highscoreReadableUpdatedEvent.AddListener(bestText, &Engine::Text::SetText);
    score.highscoreReadableUpdatedEvent.AddListener(panelBestText, &Engine::Text::SetText);
    restart.OnClick.AddListener(restartHandler, &RestartGameHandler::OnRequestRestart);

    // Install attribution: connects on the first frame and on every return from the background, with the
    // build's key (none configured: off, with one warning).
    GameObject::Create("Attribution").AddComponent<TenjinInitialize>();

    GameSounds& sounds = GameObject::Create("Sounds").AddComponent<GameSounds>();
    const Ref<GameSounds> soundsRef(sounds);
    dropper.dropEvent.AddListener(sounds, &GameSounds::OnIngredientDropped);
    // Every piece is a copy of the scene's own one: each reports its impacts, which knock once the
    // stack falls.
    ingredient.AddComponent<ImpactReporter>(soundsRef);
    controller.gameplayEndEvent.AddListener(sounds, &GameSounds::OnGameEnded);
    score.scoreValueUpdatedEvent.AddListener(sounds, &GameSounds::OnScore);
    score.highscoreValueUpdatedEvent.AddListener(sounds, &GameSounds::OnBestScore);

    // Feedback: contact shadows, crumbs, the perfect flash, the topple's shake, the sky's drift.
    StackEffects::Settings effects;
    effects.camera = Ref<Engine::Camera>(camera);
    effects.base = Ref<IngredientPhysical>(original);
    effects.sounds = soundsRef;
    effects.perfectText = Ref<Engine::Text>(perfectText);
    effects.lowSky = camera.BackgroundColor();
    effects.motion = settings.motion;
    StackEffects::CreateEffectObjects(effects);
    StackEffects& stackEffects =
        GameObject::Create("StackEffects").AddComponent<StackEffects>(std::move(effects));
    spawner.ingredientPhysicalSpawnEvent.AddListener(stackEffects, &StackEffects::OnIngredientSpawned);
    controller.gameplayPreStartEvent.AddListener(stackEffects, &StackEffects::OnGamePrepared);
    controller.gameplayStartedEvent.AddListener(stackEffects, &StackEffects::OnGameStarted);
    controller.gameplayEndEvent.AddListener(stackEffects, &StackEffects::OnGameEnded);

    SoundSwitch& soundSwitch = GameObject::Create("SoundSwitch").AddComponent<SoundSwitch>();
    soundSwitch.labels = soundLabels;
    for (const Ref<Engine::Button>& button : soundButtons)
        button->OnClick.AddListener(soundSwitch, &SoundSwitch::OnToggle);

    // The end-of-game panel.
    GameOverPanel& panel = GameObject::Create("GameOver")
                               .AddComponent<GameOverPanel>(GameOverPanel::Settings{
                                   Ref<GameObject>(gameOverPanel), Ref<GameObject>(newBest)});
    controller.gameplayPreStartEvent.AddListener(panel, &GameOverPanel::OnGamePrepared);
    controller.gameplayEndEvent.AddListener(panel, &GameOverPanel::OnGameEnded);
    score.scoreValueUpdatedEvent.AddListener(panel, &GameOverPanel::OnScore);
    score.highscoreValueUpdatedEvent.AddListener(panel, &GameOverPanel::OnBestScore);

    // The daily burger: its start from the offer, its score, and its lines on the panel.
    dailyOfferButton.OnClick.AddListener(daily, &DailyBurger::StartDaily);
    score.scoreValueUpdatedEvent.AddListener(daily, &DailyBurger::OnScore);
    // The finished burger, for the share text and the share card; the plate's top is at height 0.
    FinishedBurger& burger = GameObject::Create("FinishedBurger").AddComponent<FinishedBurger>(0.0f);
    controller.gameplayPreStartEvent.AddListener(burger, &FinishedBurger::OnGamePrepared);
    spawner.ingredientPhysicalSpawnEvent.AddListener(burger, &FinishedBurger::OnIngredientSpawned);
    score.scoreValueUpdatedEvent.AddListener(burger, &FinishedBurger::OnScore);
    controller.gameplayEndEvent.AddListener(burger, &FinishedBurger::OnGameEnded);
    savePicture.OnClick.AddListener(burger, &FinishedBurger::OnSavePicture);
    burger.savePictureLabelEvent.AddListener(savePictureLabel, &Engine::Text::SetText);
    DailyPanel& dailyPanel =
        GameObject::Create("DailyPanel")
            .AddComponent<DailyPanel>(DailyPanel::Settings{
                Ref<GameObject>(dailyLines), Ref<Engine::Text>(dailyDayText),
                Ref<Engine::Text>(dailyStandingText), Ref<Engine::Text>(shareLabel),
                Ref<Engine::Text>(panelBestText), Ref<FinishedBurger>(burger), gameName});
    controller.gameplayPreStartEvent.AddListener(dailyPanel, &DailyPanel::OnGamePrepared);
    daily.dailyGameFinishedEvent.AddListener(dailyPanel, &DailyPanel::OnDailyGameFinished);
    share.OnClick.AddListener(dailyPanel, &DailyPanel::OnShare);
}
