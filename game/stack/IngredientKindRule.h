#pragma once

#include <algorithm>
#include <vector>

#include "game/stack/IngredientKinds.h"
#include "game/stack/IngredientType.h"
#include "platform/engine/Random.h"

/// The spawner's choice of the next ingredient's kind: drawn uniformly, with the shared random
/// generator, from the kinds that are not blacklisted and differ from the two ingredients below the new
/// one (the last two spawned; with one spawned, it and the base ingredient; with none, the base alone).
/// Rejected draws are simply drawn again, so the number of draws taken from the generator depends on luck.
class IngredientKindRule {
public:
    IngredientKindRule() = delete;

    /// `spawnedCount` ingredients have been spawned this game; `kindAt(i)` is the kind of the one at index
    /// i (oldest first). Needs at least three kinds outside `blacklist` or it never returns.
    template <class KindAt>
    static IngredientType Choose(int spawnedCount, KindAt&& kindAt, IngredientType baseKind,
                                 const std::vector<IngredientType>& blacklist) {
        const int kindsCount = static_cast<int>(IngredientKinds::Count);
        for (;;) {
            const auto k = static_cast<IngredientType>(Engine::Random::Range(0, kindsCount));
            if (IsAccepted(k, spawnedCount, kindAt, baseKind, blacklist)) return k;
        }
    }

    /// One test of the rule for a drawn kind `k`.
    template <class KindAt>
    static bool IsAccepted(IngredientType k, int spawnedCount, KindAt&& kindAt, IngredientType baseKind,
                           const std::vector<IngredientType>& blacklist) {
        const bool blacklisted = std::find(blacklist.begin(), blacklist.end(), k) != blacklist.end();
        const int n = spawnedCount;
        for (int i = n - 1; i > n - 3; --i) {
            if (i >= 0) {
                if (kindAt(i) == k) return false;
            } else {
                return k != baseKind && !blacklisted;
            }
        }
        return !blacklisted;
    }
};
