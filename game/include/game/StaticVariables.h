// StaticVariables: the play state shared by the level controller and the car for the life of
// the process. `parked` and `crashed` are never saved: the car's contact sensing raises them,
// the level controller reads them at every end check and clears them when a level starts.
// `currentLevel` is the one saved value among them: it reads and writes "CURENT_LEVEL_CAR" in
// the preference store at every use, so a level scene loaded next sees what this one wrote.
#pragma once

namespace parking {

class StaticVariables {
  public:
    /// The player's car stands straight and slow in the finish area (last parking check).
    static inline bool parked = false;
    /// The player's car has hit an obstacle; stays set until the next level starts.
    static inline bool crashed = false;

    /// The level to play next, 0 when nothing is saved. Levels run 0 to 219.
    [[nodiscard]] static int currentLevel();
    /// Stores the value as given: range checks belong to the callers.
    static void SetCurrentLevel(int level);
};

}  // namespace parking
