# The chartboost folder: a description only; the network has no adapter.
parking_ad_network(SOURCES ChartboostNetwork.cpp)
