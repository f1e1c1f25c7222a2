// BenchEngine: the engine options every benchmark runs with: the shipped content, the default
// device profile and a clock the benchmark steps.
#pragma once

#include <memory>

#include "engine/Engine.h"

namespace bench {

inline engine::EngineOptions Options(std::shared_ptr<engine::ManualClock> clock) {
    engine::EngineOptions options;
    options.assetsDir = PARKING_BENCH_ASSETS_DIR;
    options.device = engine::DeviceProfile::Load(options.assetsDir, "android-phone").value();
    options.clock = std::move(clock);
    return options;
}

}  // namespace bench
