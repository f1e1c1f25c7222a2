# The admob folder's sources, added to parking_ads_networks.
target_sources(parking_ads_networks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/src/AdmobBaner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/AdmobInter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/AdmobManager.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/AdmobNetwork.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/AdmobReward.cpp)
target_include_directories(parking_ads_networks PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_LIST_DIR}/include>)
target_link_libraries(parking_ads_networks PUBLIC parking::platform_admob)
