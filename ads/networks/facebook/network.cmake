# The facebook folder's sources, added to parking_ads_networks.
target_sources(parking_ads_networks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/src/FacebookAdsManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/FacebookBaner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/FacebookInter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/FacebookNetwork.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/FacebookReward.cpp)
target_include_directories(parking_ads_networks PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include>)
target_link_libraries(parking_ads_networks PUBLIC parking::platform_audience)
