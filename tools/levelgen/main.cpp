// levelgen: writes the generated levels of the game into a content folder.
//
//     levelgen --out assets --seed 13                 every generated level, 5 to 219
//     levelgen --out assets --seed 13 --from 40 --to 60 --table
//
// Options: --out DIR (the content folder written to: DIR/levelsv1 and DIR/levelsv2),
// --seed N, --from N and --to N (levels, default 5 and 219), --assets DIR (where the car is
// read; default the --out folder), --car NAME (default "cars/levelsv1/default"), --table (print
// the figures of each level). Every level passes the self-check before anything is written; the
// first one that does not stops the run with its reason and exit code 1.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "levelgen/CarShape.h"
#include "levelgen/Generator.h"
#include "levelgen/LevelPlan.h"
#include "levelgen/LevelWriter.h"

namespace {

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "levelgen: %s\nusage: levelgen --out DIR --seed N [--from N] [--to N] "
                 "[--assets DIR] [--car NAME] [--table]\n",
                 why.c_str());
    return 2;
}

std::optional<long long> Integer(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE) return std::nullopt;
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out;
    std::filesystem::path assets;
    std::optional<long long> seed;
    long long first = levelgen::kFirstGeneratedLevel;
    long long last = levelgen::kLastLevel;
    std::string car = "cars/levelsv1/default";
    bool table = false;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--table") {
            table = true;
            continue;
        }
        const bool known = a == "--out" || a == "--assets" || a == "--car" || a == "--seed" ||
                           a == "--from" || a == "--to";
        if (!known) return Usage("unknown option " + a);
        if (i + 1 >= args.size()) return Usage(a + " needs a value");
        const std::string& v = args[++i];
        if (a == "--out") {
            out = v;
        } else if (a == "--assets") {
            assets = v;
        } else if (a == "--car") {
            car = v;
        } else if (a == "--seed" || a == "--from" || a == "--to") {
            const auto n = Integer(v);
            if (!n || *n < 0) return Usage(a + " takes a whole number, not \"" + v + "\"");
            // A level number past the last would wrap in the int the generator counts in.
            if (a != "--seed" && *n > levelgen::kLastLevel) {
                return Usage(a + " takes a level from 0 to " +
                             std::to_string(levelgen::kLastLevel) + ", not \"" + v + "\"");
            }
            if (a == "--seed")
                seed = *n;
            else
                (a == "--from" ? first : last) = *n;
        }
    }
    if (out.empty()) return Usage("--out is needed");
    if (!seed)
        return Usage("--seed is needed (the shipped levels use " +
                     std::to_string(levelgen::kShippedSeed) + ")");
    if (assets.empty()) assets = out;

    auto shape = levelgen::LoadCarShape(assets, car);
    if (!shape) {
        std::fprintf(stderr, "levelgen: %s\n", shape.error().c_str());
        return 1;
    }
    auto levels = levelgen::GenerateLevels(static_cast<std::uint64_t>(*seed), *shape,
                                           static_cast<int>(first), static_cast<int>(last));
    if (!levels) {
        std::fprintf(stderr, "levelgen: %s\n", levels.error().c_str());
        return 1;
    }
    if (table)
        std::printf("%5s %-10s %-8s %12s %6s %6s %6s %6s %6s %5s %5s\n", "level", "family", "entry",
                    "bay (m)", "bayclr", "radius", "lane", "clear", "route", "cusps", "obst");
    for (const levelgen::Level& level : *levels) {
        if (engine::Status s = levelgen::WriteLevelFiles(level, out); !s) {
            std::fprintf(stderr, "levelgen: %s\n", s.error().c_str());
            return 1;
        }
        if (!table) continue;
        const levelgen::LevelFigures& f = level.figures;
        std::printf("%5d %-10s %-8s %5.2f x %4.2f %6.2f %6.2f %6.2f %6.2f %6.1f %5d %5zu\n",
                    level.number, levelgen::FamilyName(level.family),
                    levelgen::EntryName(level.entry), level.bay.width, level.bay.length,
                    f.bayClearance, f.turnRadius, f.laneWidth, f.clearance, f.routeLength, f.cusps,
                    level.obstacles.size());
    }
    std::printf("levelgen: wrote levels %lld to %lld into %s/levelsv1 and %s/levelsv2\n", first,
                last, out.string().c_str(), out.string().c_str());
    return 0;
}
