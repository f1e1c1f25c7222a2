# The facebook folder: its adapter, its description and the SDK stand-in it talks to.
parking_ad_network(
    SOURCES
        FacebookAdsManager.cpp
        FacebookBaner.cpp
        FacebookInter.cpp
        FacebookNetwork.cpp
        FacebookReward.cpp
    SDK parking::platform_audience)
