# The house folder: the house ads' adapter.
parking_ad_network(SOURCES DefaultAds.cpp HouseImages.cpp)
