# The ironsource folder: its adapter, its description and the SDK stand-in it talks to.
parking_ad_network(
    SOURCES IronsourceAdsManager.cpp IronsourceNetwork.cpp
    SDK parking::platform_ironsource)
