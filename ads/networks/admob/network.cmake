# The admob folder: its adapter, its description and the SDK stand-in it talks to.
parking_ad_network(
    SOURCES AdmobBaner.cpp AdmobInter.cpp AdmobManager.cpp AdmobNetwork.cpp AdmobReward.cpp
    SDK parking::platform_admob)
