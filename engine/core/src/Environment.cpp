/*
 * Holds a scene's shadow, sky and fog settings and the surface each named material is drawn with.
 * Load reads them from the scene's fields, turning surface names into Surface values through the
 * tables here. MainIn then picks the one Environment in force in a world, and SurfaceOf answers
 * for a material by name.
 */
#include "engine/Environment.h"

#include <array>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace engine {

namespace {

// Indexed by the enum's value, as is kSurfaceMetres, so both must follow the order of Surface. A
// missing entry would compile and leave a null name or a zero size.
constexpr std::array<const char*, kSurfaceCount> kSurfaceNames = {
    "flat", "asphalt", "concrete", "wood", "grass", "stripes", "paint"};

// Asphalt repeats its car-park markings every 12 m; wood has six boards over 1.2 m.
constexpr std::array<float, kSurfaceCount> kSurfaceMetres = {1.0f, 12.0f, 2.0f, 1.2f,
                                                             3.0f, 1.0f,  1.0f};

}  // namespace

float SurfaceMetres(Surface surface) noexcept {
    return kSurfaceMetres[static_cast<size_t>(surface)];
}

const char* SurfaceName(Surface surface) noexcept {
    return kSurfaceNames[static_cast<size_t>(surface)];
}

// The match is exact and case-sensitive; out is left alone when nothing matches.
bool SurfaceFromName(const std::string& name, Surface& out) noexcept {
    for (size_t i = 0; i < kSurfaceNames.size(); ++i) {
        if (name == kSurfaceNames[i]) {
            out = static_cast<Surface>(i);
            return true;
        }
    }
    return false;
}

Surface Environment::SurfaceOf(const std::string& materialName) const {
    const auto it = surfaces.find(materialName);
    return it == surfaces.end() ? Surface::Flat : it->second;
}

// The first match in the world's object order wins. Inactive or dying objects and disabled
// components are passed over; null means there is none.
const Environment* Environment::MainIn(const World& world) {
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->beingDestroyed()) continue;
        if (const auto* e = o->GetComponent<Environment>(); e && e->enabled()) return e;
    }
    return nullptr;
}

// Each present value is its own fallback, so a field left out keeps what the component already
// had.
Status Environment::Load(const Fields& f, const LoadContext& /*context*/) {
    shadows = f.GetBool("shadows", shadows);
    shadowStrength = f.GetFloat("shadowStrength", shadowStrength);
    shadowDistance = f.GetFloat("shadowDistance", shadowDistance);
    sky = f.GetBool("sky", sky);
    skyTop = f.GetColor("skyTop", skyTop);
    skyHorizon = f.GetColor("skyHorizon", skyHorizon);
    fogColor = f.GetColor("fogColor", fogColor);
    fogStart = f.GetFloat("fogStart", fogStart);
    fogEnd = f.GetFloat("fogEnd", fogEnd);
    // The test is a negated range because comparisons with NaN are false: a NaN is refused too.
    if (!(shadowStrength >= 0.0f && shadowStrength <= 1.0f)) {
        return Status::Error(f.where() + ": shadowStrength must be between 0 and 1");
    }
    if (!(shadowDistance > 0.0f)) {
        return Status::Error(f.where() + ": shadowDistance must be above 0");
    }
    const Fields named = f.Get("surfaces");
    for (const std::string& material : named.Keys()) {
        const std::string name = named.GetString(material);
        Surface s = Surface::Flat;
        if (SurfaceFromName(name, s)) {
            surfaces[material] = s;
        } else {
            // A look is no reason to refuse a scene: the material keeps its flat colour.
            Log::Warning(f.where() + ": no surface \"" + name + "\" for the material \"" +
                         material + "\"; it is drawn flat");
        }
    }
    return Status::Ok();
}

void RegisterEnvironment(ComponentRegistry& registry) {
    registry.Register<Environment>("Environment");
}

}  // namespace engine
