# The heyzap folder's sources, added to parking_ads_networks.
target_sources(parking_ads_networks PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/src/HeyzapNetwork.cpp)
