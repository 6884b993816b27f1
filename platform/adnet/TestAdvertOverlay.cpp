/*
 * Builds the test advert as a tree of objects under one root and runs it until close is pressed.
 * Show creates the overlay component first, then fills in its pointers to the countdown text and
 * the close button as those children are made. Update lowers the remaining time of a rewarded
 * video frame by frame and tells AdService once when it runs out. A press on close tells AdService
 * and destroys the root, whether or not the countdown has finished.
 */
#include "platform/adnet/TestAdvertOverlay.h"

#include <cmath>
#include <string>

#include "platform/adnet/AdService.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace AdNetwork {

namespace {

Engine::Text& AddText(Engine::GameObject& parent, const char* name, std::string text, int size, float y) {
    Engine::GameObject& object = Engine::GameObject::Create(name, parent.GetTransform());
    Engine::RectTransform::Layout layout;
    layout.anchoredPosition = {0.0f, y};
    layout.sizeDelta = {520.0f, 80.0f};
    object.AddComponent<Engine::RectTransform>(layout);
    return object.AddComponent<Engine::Text>(Engine::Text::Settings{
        std::move(text), size, Engine::Color::White(), Engine::TextAnchor::MiddleCenter, false});
}

// Rounds up, so 4.2 seconds left reads as 5 and 0.3 as 1; while time remains, the text does not
// show 0.
std::string CountdownText(float remaining) {
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining))) + " s";
}

}  // namespace

void TestAdvertOverlay::Show(AdFormat format) {
    const float countdown =
        format == AdFormat::RewardedVideo ? AdService::Instance().Settings().RewardCountdown : 0.0f;
    Engine::GameObject& root = Engine::GameObject::Create(ObjectName);
    Engine::DontDestroyOnLoad(root);
    root.AddComponent<Engine::Canvas>(2000);
    root.AddComponent<Engine::RectTransform>(Engine::RectTransform::Layout::Stretch());
    root.AddComponent<Engine::Image>(Engine::Color(0.02f, 0.02f, 0.04f, 0.96f));
    TestAdvertOverlay& overlay = root.AddComponent<TestAdvertOverlay>(format, countdown);

    AddText(root, "Title", "Test advert", 56, 200.0f);
    AddText(root, "Kind", format == AdFormat::RewardedVideo ? "Rewarded video" : "Interstitial", 32, 130.0f);
    if (format == AdFormat::RewardedVideo)
        overlay.countdownText_ = &AddText(root, "Countdown", CountdownText(countdown), 36, 0.0f);

    Engine::GameObject& close = Engine::GameObject::Create(CloseButtonName, root.GetTransform());
    Engine::RectTransform::Layout layout;
    // Anchors and pivot share the corner (1, 1), so the offset of -24 on both axes moves the
    // button inward from that corner at any parent size.
    layout.anchorMin = layout.anchorMax = {1.0f, 1.0f};
    layout.pivot = {1.0f, 1.0f};
    layout.anchoredPosition = {-24.0f, -24.0f};
    layout.sizeDelta = {120.0f, 120.0f};
    close.AddComponent<Engine::RectTransform>(layout);
    close.AddComponent<Engine::Image>(Engine::Color::FromBytes(70, 70, 80));
    overlay.closeButton_ = &close.AddComponent<Engine::Button>();
    overlay.closeButton_->OnClick.AddListener(overlay, &TestAdvertOverlay::OnClosePressed);
    AddText(close, "Text", "X", 56, 0.0f);
    current_ = Engine::Ref<TestAdvertOverlay>(overlay);
}

Engine::Button* TestAdvertOverlay::FindCloseButton() {
    TestAdvertOverlay* overlay = current_.Get();
    // Once closed_ is set the button is no longer handed out, even if the reference still
    // resolves.
    if (!overlay || overlay->closed_) return nullptr;
    return overlay->closeButton_;
}

void TestAdvertOverlay::Update() {
    if (format_ != AdFormat::RewardedVideo || completed_ || closed_) return;
    remaining_ -= Engine::Time::UnscaledDeltaTime();
    if (remaining_ > 0.0f) {
        if (countdownText_) countdownText_->SetText(CountdownText(remaining_));
        return;
    }
    remaining_ = 0.0f;
    // Set before AdService is called, so the early return above keeps later frames from reporting
    // the same countdown again.
    completed_ = true;
    if (countdownText_) countdownText_->SetText("Reward earned");
    AdService::Instance().CountdownFinished();
}

void TestAdvertOverlay::OnClosePressed() {
    if (closed_) return;
    // Set first, so a second press cannot report another close; it also stops Update, so closing
    // early means CountdownFinished is not called.
    closed_ = true;
    AdService::Instance().PlayerClosed(format_);
    Engine::Destroy(GetGameObject());
}

}  // namespace AdNetwork
