/*
 * Runs the copy component in a headless engine and reads the engine's clipboard afterwards. The
 * component is handed a text label, and each request puts that label's text on the clipboard. When
 * the label is missing, the request throws and the clipboard keeps what it had.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/helper/CopyTextToClipboard.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/GameObject.h"
#include "tests/support/HeadlessEngine.h"

namespace {

TEST(CopyTextToClipboardTest, CopiesTheTextAsItReadsWhenAsked) {
    TestSupport::HeadlessEngine engine;
    engine.Step();
    auto& label = Engine::GameObject::Create("Best").AddComponent<Engine::Text>();
    label.SetText("Best 3");
    auto& copier = Engine::GameObject::Create("Copy").AddComponent<CopyTextToClipboard>(label);
    // The text changes after the component received the label, so the result shows that it is read
    // at the request and not at construction.
    label.SetText("Best 12");
    copier.OnRequestCopyToClipboard();
    EXPECT_EQ(Engine::Clipboard::GetText(), "Best 12");
}

TEST(CopyTextToClipboardTest, ACopiedControlCopiesItsOwnCopiedText) {
    TestSupport::HeadlessEngine engine;
    engine.Step();
    auto& root = Engine::GameObject::Create("Control");
    // The label sits below the root, so copying the root copies it too, and the copied component
    // must point to the copied label.
    auto& label = Engine::GameObject::Create("Label", root.GetTransform()).AddComponent<Engine::Text>();
    label.SetText("original");
    root.AddComponent<CopyTextToClipboard>(label);
    auto& copy = Engine::Instantiate(root);
    // Only the copy's label changes. A reference still aimed at the first label would yield
    // "original".
    copy.GetComponentInChildren<Engine::Text>()->SetText("copy");
    copy.GetComponent<CopyTextToClipboard>()->OnRequestCopyToClipboard();
    EXPECT_EQ(Engine::Clipboard::GetText(), "copy");
}

TEST(CopyTextToClipboardTest, NoTextFieldIsASetUpError) {
    TestSupport::HeadlessEngine engine;
    engine.Step();
    auto& label = Engine::GameObject::Create("Label").AddComponent<Engine::Text>();
    auto& copier = Engine::GameObject::Create("Copy").AddComponent<CopyTextToClipboard>(label);
    Engine::Clipboard::SetText("kept");
    Engine::Destroy(label.GetGameObject());
    // The frame lets the destruction take effect, so the component is left with a label that no
    // longer exists.
    engine.Step();
    EXPECT_THROW(copier.OnRequestCopyToClipboard(), std::logic_error);
    EXPECT_THROW(
        Engine::GameObject::Create("Unset").AddComponent<CopyTextToClipboard>().OnRequestCopyToClipboard(),
        std::logic_error);
    EXPECT_EQ(Engine::Clipboard::GetText(), "kept");
}

}  // namespace
