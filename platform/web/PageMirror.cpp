/*
 * Keeps a text description of the UI on show in step with the page, and turns presses reported by
 * key back into button clicks. Update walks the root objects that carry an enabled canvas, writes
 * a line for each button and text it lists, and calls the page only when the result differs from
 * what was last sent. The same walk refreshes the list of buttons that keys are looked up in.
 * Press merely queues a key; DeliverClicks later matches the queue against that list and invokes
 * the handlers.
 */
#include "platform/web/PageMirror.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

// platform/web/PageMirror.js
extern "C" void TallOrderMirrorShow(const char* description);

namespace Engine::Web {

namespace {

// Digits only: "120" is a number, while "-5", "1,200" and "3/5" are words. The empty check is
// needed because all_of is true for an empty range.
bool IsNumber(const std::string& text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// One line a field; tabs and line breaks inside a text become spaces.
std::string Field(const std::string& text) {
    std::string out = text;
    std::replace_if(
        out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return out;
}

// A text waiting for Emit. The pointers are plain ones, used only within the walk of one canvas.
struct Shown {
    Text* text;
    GameObject* object;
    GameObject* parent;
};

// Gathers one frame's description. The description and the buttons add up over the canvases, while
// the texts start afresh with each, so a number is never named by words from another canvas. A
// canvas's button lines come before its text lines, since Emit runs after the whole visit.
class Walk {
public:
    std::string description;
    std::vector<std::pair<std::uintptr_t, Ref<Button>>> buttons;

    void Canvas(GameObject& root) {
        texts_.clear();
        Visit(root);
        Emit();
    }

private:
    std::vector<Shown> texts_;

    /// The words on a button: its texts, leaving out those of the buttons inside it.
    static void Label(GameObject& object, std::string& label) {
        if (!object.ActiveInHierarchy()) return;
        if (Text* t = object.GetComponent<Text>(); t && t->IsEnabled() && !t->GetText().empty()) {
            if (!label.empty()) label += ' ';
            label += t->GetText();
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            GameObject& child = object.ChildAt(i);
            // Stops at a disabled button too; VisitNestedButtons reaches its texts instead.
            if (!child.GetComponent<Button>()) Label(child, label);
        }
    }

    // Looks below a listed button for the nearest buttons and hands them to Visit, passing over
    // plain texts because Label has already put those in the outer button's words.
    void VisitNestedButtons(GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        if (object.GetComponent<Button>()) {
            Visit(object);
            return;
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) VisitNestedButtons(object.ChildAt(i));
    }

    void Visit(GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        // A disabled button is treated as a plain object, so its texts are listed as ordinary
        // texts. One that is enabled but not interactable stays a button, marked as disabled.
        if (Button* button = object.GetComponent<Button>(); button && button->IsEnabled()) {
            std::string label;
            Label(object, label);
            // The address stays the same while the button lives, so an unchanged UI gives an
            // identical description from frame to frame.
            const auto key = reinterpret_cast<std::uintptr_t>(button);
            Line('b', key, label, object, !button->Interactable());
            buttons.emplace_back(key, Ref<Button>(button));
            // A button laid out inside another (a switch under Play again) is a button of its own.
            for (std::size_t i = 0; i < object.ChildCount(); ++i) VisitNestedButtons(object.ChildAt(i));
            // Going on would list the button's own words a second time as texts.
            return;
        }
        if (Text* text = object.GetComponent<Text>(); text && text->IsEnabled() && !text->GetText().empty()) {
            Transform* parent = object.GetTransform().Parent();
            texts_.push_back({text, &object, parent ? &parent->GetGameObject() : nullptr});
        }
        for (std::size_t i = 0; i < object.ChildCount(); ++i) Visit(object.ChildAt(i));
    }

    /// The canvas's texts in tree order: a number takes the words of the texts beside it (same parent)
    /// as its name, and those are not repeated on their own.
    void Emit() {
        std::vector<bool> taken(texts_.size(), false);
        std::vector<std::string> names(texts_.size());
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            if (!IsNumber(texts_[i].text->GetText())) continue;
            for (std::size_t j = 0; j < texts_.size(); ++j) {
                // Without a parent there are no neighbours to take words from. Other numbers are
                // passed over, so two numbers beside "Score" are both named by it.
                if (j == i || !texts_[i].parent || texts_[j].parent != texts_[i].parent ||
                    IsNumber(texts_[j].text->GetText()))
                    continue;
                if (!names[i].empty()) names[i] += ' ';
                names[i] += texts_[j].text->GetText();
                taken[j] = true;
            }
            if (names[i].empty()) names[i] = PageMirror::NameInWords(texts_[i].object->Name());
        }
        // A second pass, because a number may take words that stand before it in the tree. "Score"
        // beside "120" gives the single line "Score 120".
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            if (taken[i]) continue;
            const std::string& text = texts_[i].text->GetText();
            const bool number = IsNumber(text);
            Line(number ? 'n' : 't', reinterpret_cast<std::uintptr_t>(texts_[i].text),
                 number ? names[i] + ' ' + text : text, *texts_[i].object, false);
        }
    }

    /// kind, key, label, disabled, then the rectangle as percentages of the canvas from its top left.
    void Line(char kind, std::uintptr_t key, const std::string& label, GameObject& object, bool disabled) {
        const RectTransform* rect = object.GetComponent<RectTransform>();
        const Vector2 screen = Input::ScreenSize();
        if (!rect || screen.x <= 0 || screen.y <= 0) return;
        // The rectangle's y runs upwards, so the top is measured from its upper edge. On a 540 x
        // 960 screen, x 54, y 96, width 108 and height 48 give 10, 85, 20 and 5 percent.
        const Rect r = rect->ScreenRect();
        char place[96];
        std::snprintf(place, sizeof place, "\t%.2f\t%.2f\t%.2f\t%.2f", 100.0 * r.x / screen.x,
                      100.0 * (1.0 - (r.y + r.height) / screen.y), 100.0 * r.width / screen.x,
                      100.0 * r.height / screen.y);
        description += kind;
        description +=
            '\t' + std::to_string(key) + '\t' + Field(label) + '\t' + (disabled ? "1" : "0") + place + '\n';
    }
};

}  // namespace

// Drops a trailing "Text" unless that is the whole name, then splits before capitals:
// "BestScoreText" becomes "Best score".
std::string PageMirror::NameInWords(const std::string& objectName) {
    std::string name = objectName;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, "Text") == 0) name.resize(name.size() - 4);
    std::string words;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (std::isupper(static_cast<unsigned char>(c)) && i > 0) {
            words += ' ';
            words += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        } else {
            words += c;
        }
    }
    return words;
}

void PageMirror::DeliverClicks() {
    std::vector<std::uintptr_t> pressed;
    // Emptied before any handler runs, so a press queued by a handler waits for the next call.
    pressed.swap(pressed_);
    for (std::uintptr_t key : pressed) {
        for (const ButtonEntry& entry : buttons_) {
            Button* button = entry.key == key ? entry.button.Get() : nullptr;
            // Checked at delivery, since the button may have gone or been switched off after the
            // press was queued.
            if (button && button->IsActiveAndEnabled() && button->Interactable()) button->OnClick.Invoke();
        }
    }
}

void PageMirror::Update() {
    Walk walk;
    for (int i = 0; i < SceneManager::SceneCount(); ++i) {
        for (GameObject* root : SceneManager::GetSceneAt(i).GetRootGameObjects()) {
            const Canvas* canvas = root->GetComponent<Canvas>();
            if (canvas && canvas->IsEnabled()) walk.Canvas(*root);
        }
    }
    // Replaced even when the description is unchanged: a button without a RectTransform writes no
    // line, yet belongs in the list.
    buttons_.clear();
    for (auto& [key, button] : walk.buttons) buttons_.push_back({key, std::move(button)});
    if (walk.description == shown_) return;
    shown_ = std::move(walk.description);
    TallOrderMirrorShow(shown_.c_str());
}

void PageMirror::Clear() {
    buttons_.clear();
    pressed_.clear();
    // Forgetting what was shown makes the next Update send its description again, even if it
    // equals the last one.
    shown_.clear();
    TallOrderMirrorShow("");
}

void PageMirror::Press(std::uintptr_t key) {
    pressed_.push_back(key);
}

}  // namespace Engine::Web
