# The vungle folder: its adapter, its description and the SDK stand-in it talks to.
parking_ad_network(SOURCES VungleAdsManager.cpp VungleNetwork.cpp SDK parking::platform_vungle)
