#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/DailyDate.h"
#include "game/stack/IngredientType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/InspectorEvent.h"
#include "platform/engine/Ref.h"

class IngredientPhysical;

/// The burger of the game that just ended, as it stood the moment the game ended, before the toppler's
/// push had moved it: its pieces from the plate up, the score, the day and whether it was the daily
/// burger. The share card is drawn from it and the share text reads its kinds. It also carries the
/// panel's "Save picture" request to whoever writes the card (the program). Only listens to the scene.
class FinishedBurger final : public Engine::Behaviour {
public:
    /// One piece of the stack.
    struct Piece {
        IngredientType kind = IngredientType::Bun;
        /// Its centre across the plate, from the plate's centre (unit: world units).
        float x = 0;
        /// Its centre's height above the plate's top (unit: world units).
        float y = 0;
    };
    /// The finished game.
    struct Snapshot {
        std::vector<Piece> pieces;
        std::int32_t score = 0;
        /// The daily burger's day, or the day the free game was played (UTC).
        DailyDate date;
        bool daily = false;
    };
    using NoArgsEvent = Engine::InspectorEvent<>;
    using SnapshotEvent = Engine::InspectorEvent<const Snapshot&>;
    using StringEvent = Engine::InspectorEvent<std::string>;

    /// The "Save picture" control's label before and after a picture was saved.
    static constexpr const char* SavePictureLabel = "Save picture";
    static constexpr const char* SavedLabel = "Saved!";

    /// The plate's top in the scene, from which heights count (unit: world units).
    explicit FinishedBurger(float plateTop = 0.0f) : plateTop_(plateTop) {}
    FinishedBurger(const FinishedBurger&) = default;
    std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

    /// Fired when a game ends, with its burger.
    SnapshotEvent burgerFinishedEvent;
    /// Fired when the player asks for a picture of the last finished burger.
    NoArgsEvent savePictureEvent;
    /// The control's label: `SavePictureLabel` at each pre-start, `SavedLabel` once a picture is saved.
    StringEvent savePictureLabelEvent;

    /// A game is being prepared: the last burger goes.
    void OnGamePrepared();
    /// The spawner's new piece.
    void OnIngredientSpawned(IngredientPhysical& ingredient);
    /// The score's number.
    void OnScore(std::int32_t score) { score_ = score; }
    /// The game ended: take the burger as it stands now.
    void OnGameEnded();
    /// The panel's "Save picture" control.
    void OnSavePicture();
    /// Whoever wrote the picture reports that it is saved.
    void OnPictureSaved();

    /// The pieces that scored, from the plate up: the first `score` spawned, since each is spawned once the
    /// one before has landed.
    std::vector<IngredientType> Kinds(std::int32_t score) const;
    /// The last finished game's burger, if a game has ended since the last pre-start.
    const std::optional<Snapshot>& Last() const { return last_; }

private:
    float plateTop_;
    std::vector<Engine::Ref<IngredientPhysical>> pieces_;
    std::int32_t score_ = 0;
    std::optional<Snapshot> last_;
};
