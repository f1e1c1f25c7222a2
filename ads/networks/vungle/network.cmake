# The vungle folder's sources, added to parking_ads_networks.
target_sources(parking_ads_networks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/src/VungleAdsManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/VungleNetwork.cpp)
target_include_directories(parking_ads_networks PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include>)
target_link_libraries(parking_ads_networks PUBLIC parking::platform_vungle)
