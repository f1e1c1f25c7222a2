/*
 * Turns a level's enum values into fixed text and builds obstacle names from it: ObstacleNames
 * joins each kind's text to a running count, so the kind texts must stay distinct for the names to
 * be unique.
 */
#include "levelgen/Level.h"

#include <map>

namespace levelgen {

const char* FamilyName(Family family) noexcept {
    switch (family) {
        case Family::OpenLot:
            return "OpenLot";
        case Family::Row:
            return "Row";
        case Family::Garage:
            return "Garage";
        case Family::CorridorL:
            return "CorridorL";
        case Family::Angled:
            return "Angled";
        case Family::Parallel:
            return "Parallel";
        case Family::CorridorS:
            return "CorridorS";
    }
    // Reached only by a value with no case above; leaving out a default lets compilers warn when a
    // new family is not handled.
    return "?";
}

const char* EntryName(Entry entry) noexcept {
    // Any value but Forward reads as "Reverse", so a third entry would need its own branch.
    return entry == Entry::Forward ? "Forward" : "Reverse";
}

const char* ObstacleKindName(ObstacleKind kind) noexcept {
    switch (kind) {
        case ObstacleKind::ParkedCar:
            return "ParkedCar";
        // The text differs from the enumerator here and for Crate, so neither can be derived from
        // the other.
        case ObstacleKind::Van:
            return "ParkedVan";
        case ObstacleKind::Wall:
            return "Wall";
        case ObstacleKind::Kerb:
            return "Kerb";
        case ObstacleKind::Cone:
            return "Cone";
        case ObstacleKind::Crate:
            return "Obstacle";
        case ObstacleKind::Barrier:
            return "Barrier";
        case ObstacleKind::Post:
            return "Post";
    }
    return "?";
}

std::vector<std::string> ObstacleNames(const Level& level) {
    // A kind's first lookup inserts 0 and the increment comes before use, so numbering starts at
    // 1. Adding or removing an obstacle renumbers later ones of its kind.
    std::map<ObstacleKind, int> counts;
    std::vector<std::string> names;
    for (const Obstacle& o : level.obstacles)
        names.push_back(std::string(ObstacleKindName(o.kind)) + "_" +
                        std::to_string(++counts[o.kind]));
    return names;
}

}  // namespace levelgen
