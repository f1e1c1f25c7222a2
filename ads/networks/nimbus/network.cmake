# The nimbus folder: its adapter, its description and the SDK stand-in it talks to.
parking_ad_network(SOURCES NimbusAdsManager.cpp NimbusNetwork.cpp SDK parking::platform_nimbus)
