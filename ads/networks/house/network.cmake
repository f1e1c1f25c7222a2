# The house folder's sources, added to parking_ads_networks.
target_sources(parking_ads_networks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/src/DefaultAds.cpp)
target_include_directories(parking_ads_networks PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include>)
