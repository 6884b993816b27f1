#include "app/ShareCard.h"

#include <algorithm>
#include <string>

#include "game/stack/IngredientKinds.h"

namespace {

using Engine::Color;

constexpr float CentreX = ShareCard::Width * 0.5f;
// The plate's top, and the room above it for the stack (unit: px).
constexpr float PlateTop = 1040.0f;
constexpr float StackRoom = 700.0f;
// A short stack is drawn at this scale, a tall one smaller so it fits (unit: px per world unit).
constexpr float LargestScale = 220.0f;
constexpr float PlateRadius = 1.35f;  // the scene's plate (unit: world units)

// The scene's sky: the camera's colour at the bottom, paler above, as the drifting sky starts.
constexpr Color SkyLow = Color::FromBytes(92, 164, 196);
constexpr Color SkyHigh = Color::FromBytes(176, 214, 230);
constexpr Color WoodDark = Color::FromBytes(120, 72, 40);

Color Shade(const Color& c, float f) {
    return Color(c.r * f, c.g * f, c.b * f, c.a);
}

}  // namespace

ShareCard::Layout ShareCard::Arrange(const FinishedBurger::Snapshot& burger) {
    Layout layout;
    float top = 1.0f;
    for (const FinishedBurger::Piece& p : burger.pieces) {
        const IngredientKinds::Kind* kind = IngredientKinds::Find(p.kind);
        top = std::max(top, p.y + (kind ? kind->height : 0.3f) * 0.5f);
    }
    layout.scale = std::min(LargestScale, StackRoom / top);
    for (const FinishedBurger::Piece& p : burger.pieces) {
        const IngredientKinds::Kind* kind = IngredientKinds::Find(p.kind);
        const float w = 2.0f * (kind ? kind->radius : 1.0f) * layout.scale;
        const float h = (kind ? kind->height : 0.3f) * layout.scale;
        layout.pieces.push_back(
            {CentreX + p.x * layout.scale - w * 0.5f, PlateTop - p.y * layout.scale - h * 0.5f, w, h});
    }
    layout.scorePanel = {240.0f, 1130.0f, 600.0f, 190.0f};
    layout.scoreFontSize = 130.0f;
    layout.scoreBaseline = 1290.0f;
    return layout;
}

std::string ShareCard::ModeLine(const FinishedBurger::Snapshot& burger) {
    return std::string(burger.daily ? "Daily burger " : "Free game ") + burger.date.ToString();
}

std::string ShareCard::FileName(const FinishedBurger::Snapshot& burger, std::string_view programName) {
    return std::string(programName) + (burger.daily ? "-daily-" : "-") + burger.date.ToString() + ".png";
}

Engine::Picture ShareCard::Draw(const FinishedBurger::Snapshot& burger, std::string_view gameName) {
    const Layout layout = Arrange(burger);
    Engine::Picture card(Width, Height, SkyLow);
    card.FillGradient(0, PlateTop + 40, SkyHigh, SkyLow);

    // The title and the mode with its day, on a dark band as the game's panels are.
    card.DrawText(gameName, 120.0f, CentreX + 4, 174.0f, Color(0.15f, 0.08f, 0.02f, 0.35f));
    card.DrawText(gameName, 120.0f, CentreX, 170.0f, TitleInk);
    const std::string mode = ModeLine(burger);
    const float modeWidth = Engine::Picture::MeasureText(mode, 46.0f) + 80.0f;
    card.FillRoundedRect(CentreX - modeWidth * 0.5f, 210.0f, modeWidth, 80.0f, 40.0f, PanelInk);
    card.DrawText(mode, 46.0f, CentreX, 266.0f, Gold);

    // The table and the plate, then the stack from the plate up, each piece with a darker underside.
    const float s = layout.scale;
    card.FillRoundedRect(0, PlateTop + 40, Width, Height - PlateTop - 40, 0, Wood);
    card.FillRoundedRect(0, PlateTop + 40, Width, 18, 0, WoodDark);
    card.FillEllipse(CentreX, PlateTop + 14, PlateRadius * s * 1.1f, 26.0f, Color(0.2f, 0.1f, 0.04f, 0.35f));
    card.FillEllipse(CentreX, PlateTop + 4, PlateRadius * s, 18.0f + 0.04f * s, Color::White());
    for (std::size_t i = 0; i < burger.pieces.size(); ++i) {
        const Rect& r = layout.pieces[i];
        const IngredientKinds::Kind* kind = IngredientKinds::Find(burger.pieces[i].kind);
        const Color color = kind ? kind->color : Color::White();
        const float round = burger.pieces[i].kind == IngredientType::Bun ? r.height * 0.5f : r.height * 0.3f;
        const float under = std::max(2.0f, r.height * 0.18f);
        card.FillRoundedRect(r.x, r.y + under, r.width, r.height - under, round, Shade(color, 0.72f));
        card.FillRoundedRect(r.x, r.y, r.width, r.height - under, round, color);
    }

    // The score, white on the dark panel, over the table.
    const Rect& p = layout.scorePanel;
    card.FillRoundedRect(p.x, p.y, p.width, p.height, 48.0f,
                         Color(PanelInk.r, PanelInk.g, PanelInk.b, 0.92f));
    card.DrawText(std::to_string(burger.score), layout.scoreFontSize, CentreX, layout.scoreBaseline,
                  Color::White());
    return card;
}
