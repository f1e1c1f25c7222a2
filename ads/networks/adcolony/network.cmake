# The adcolony folder: its adapter, its description and the SDK stand-in it talks to.
parking_ad_network(
    SOURCES AdcolonyAdsManager.cpp AdcolonyNetwork.cpp
    SDK parking::platform_adcolony)
