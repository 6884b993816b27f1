#include "game/scene/DailyShareText.h"

#include <array>

#include "game/stack/IngredientKinds.h"

namespace {

// One a kind, in the order of the kinds' table.
constexpr std::array<std::string_view, 7> KindEmoji = {
    "\U0001F35E",  // Bun: bread
    "\U0001F96C",  // Lettuce: leafy green
    "\U0001F969",  // Patty: cut of meat
    "\U0001F373",  // Egg: fried egg
    "\U0001F345",  // Tomato
    "\U0001F9C0",  // Cheese wedge
    "\U0001F952",  // Gherkin: cucumber
};
static_assert(KindEmoji.size() == IngredientKinds::Count, "every kind needs its emoji");

}  // namespace

std::string_view DailyShareText::Emoji(IngredientType type) {
    const IngredientKinds::Kind* kind = IngredientKinds::Find(type);
    return kind ? KindEmoji[static_cast<std::size_t>(kind->type)] : "\u2B1C";
}

std::string DailyShareText::Compose(const Details& d) {
    std::string text;
    text.append(d.gameName).append(" \u00B7 Daily burger ").append(d.date.ToString()).append("\n");
    text.append("Score ").append(std::to_string(d.score));
    if (d.practice) text.append(" (practice; the day's result ").append(std::to_string(d.result)).append(")");
    if (d.streak > 0) {
        text.append(" \u00B7 ").append(std::to_string(d.streak)).append(d.streak == 1 ? " day" : " days");
        text.append(" in a row");
    }
    text.append("\n");
    for (std::size_t i = 0; i < d.kinds.size(); ++i) {
        text.append(Emoji(d.kinds[i]));
        if ((i + 1) % PiecesPerLine == 0 || i + 1 == d.kinds.size()) text.append("\n");
    }
    if (!d.link.empty()) text.append(d.link).append("\n");
    // No newline after the last line: a chat would send an empty one.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}
