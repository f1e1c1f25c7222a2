# What `cmake --install` puts under the prefix: the kits' libraries (static) with their public
# headers, the content they read at run time, and the CMake package that finds them:
#
#   lib/libparking_*.a                     the engine layer (core, physics, window), the two
#                                          kits, the vendor stand-ins
#   include/{engine,ads,analytics,platform}/...
#   share/ParkingKits/assets/              settings asset, simulator defaults, dashboards,
#                                          device profiles, the UI font, the ads test scene
#   lib/cmake/ParkingKits/                 ParkingKitsConfig.cmake and the targets
#
# One package for all of them: the kits depend on each other and on the engine (analytics on
# the ad core, the networks on the stand-ins), so they are built, versioned and found together.
# The kits link the engine's core only; its physics and window layers are there for a game that
# wants them, and only what links them needs Bullet, or SDL2, OpenGL and ImGui.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PARKING_KITS_LIBRARIES
    parking_engine parking_engine_physics parking_engine_window
    parking_platform_android parking_platform_adsim parking_platform_events
    parking_platform_admob parking_platform_audience parking_platform_ironsource
    parking_platform_vungle parking_platform_adcolony parking_platform_nimbus
    parking_platform_appmetrica
    parking_platform_billing parking_shop
    parking_ads_core parking_ads_networks parking_analytics parking_ads_test_scene)

# Exported under the names the build tree's aliases already give them: parking::engine, ...
foreach(target IN LISTS PARKING_KITS_LIBRARIES)
    string(REGEX REPLACE "^parking_" "" exportName ${target})
    # Built shared (BUILD_SHARED_LIBS), an installed library finds the others beside it.
    set_target_properties(${target} PROPERTIES EXPORT_NAME ${exportName} INSTALL_RPATH "$ORIGIN")
endforeach()

# A sanitized build's archives need the sanitizer runtimes wherever they are linked.
if(PARKING_SANITIZE)
    target_link_options(parking_engine INTERFACE
                        $<INSTALL_INTERFACE:-fsanitize=address,undefined>)
endif()

install(TARGETS ${PARKING_KITS_LIBRARIES} EXPORT ParkingKitsTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

foreach(dir engine/core/include engine/physics/include engine/window/include ads/core/include
            ads/networks/include ads/testscene/include analytics/include
            platform/adsim/include platform/events/include platform/android/include
            platform/admob/include platform/audience/include platform/ironsource/include
            platform/vungle/include platform/adcolony/include platform/nimbus/include
            platform/appmetrica/include
            platform/billing/include game/shop/include)
    install(DIRECTORY ${CMAKE_SOURCE_DIR}/${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
            FILES_MATCHING PATTERN "*.h")
endforeach()
# Each ad network's folder has headers of its own.
file(GLOB networkIncludes LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/ads/networks/*/include)
foreach(dir IN LISTS networkIncludes)
    install(DIRECTORY ${dir}/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
endforeach()

set(PARKING_KITS_ASSETS_DIR ${CMAKE_INSTALL_DATADIR}/ParkingKits/assets)
install(FILES ${PARKING_ASSETS_DIR}/AdsSettingsData.json ${PARKING_ASSETS_DIR}/adsim.json
              ${PARKING_ASSETS_DIR}/ad_dashboards.json
              ${PARKING_ASSETS_DIR}/store.json ${PARKING_ASSETS_DIR}/shop.json
        DESTINATION ${PARKING_KITS_ASSETS_DIR})
install(DIRECTORY ${PARKING_ASSETS_DIR}/devices ${PARKING_ASSETS_DIR}/fonts
        DESTINATION ${PARKING_KITS_ASSETS_DIR})
install(FILES ${PARKING_ASSETS_DIR}/scenes/AdsTest.json
        DESTINATION ${PARKING_KITS_ASSETS_DIR}/scenes)

set(configDir ${CMAKE_INSTALL_LIBDIR}/cmake/ParkingKits)
install(EXPORT ParkingKitsTargets NAMESPACE parking:: DESTINATION ${configDir})
configure_package_config_file(
    ${CMAKE_CURRENT_LIST_DIR}/ParkingKitsConfig.cmake.in
    ${CMAKE_BINARY_DIR}/ParkingKitsConfig.cmake
    INSTALL_DESTINATION ${configDir}
    PATH_VARS PARKING_KITS_ASSETS_DIR)
# 0.x: a new minor version may change the interfaces.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ParkingKitsConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/ParkingKitsConfig.cmake
              ${CMAKE_BINARY_DIR}/ParkingKitsConfigVersion.cmake
        DESTINATION ${configDir})
