# The stanzas that the project's targets share, each written once:
#
#   parking_warnings(TARGET)                    -Wall -Wextra -Werror on one of our targets
#   parking_library(NAME SOURCES ...)           a library with its alias, headers and warnings
#   parking_platform_standin(NAME SOURCES ...)  a vendor SDK stand-in under platform/
#   parking_benchmark(NAME SOURCES ...)         a Google Benchmark program with its smoke test

# Our targets build clean: every warning is an error.
function(parking_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# A library of ours: the target parking_NAME with the alias parking::NAME, the calling folder's
# include/ as its public headers (installed under include/), and our warnings.
#
#   parking_library(ads_core SOURCES src/A.cpp ...
#                   [STATIC] [PRIVATE_SRC] [PUBLIC targets...] [PRIVATE targets...])
#
# STATIC makes it static whatever BUILD_SHARED_LIBS says; PRIVATE_SRC puts the folder's src/ on
# the target's own include path, for private headers beside the sources; PUBLIC and PRIVATE
# are what it links.
function(parking_library name)
    cmake_parse_arguments(ARG "STATIC;PRIVATE_SRC" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    set(target parking_${name})
    if(ARG_STATIC)
        add_library(${target} STATIC ${ARG_SOURCES})
    else()
        add_library(${target} ${ARG_SOURCES})
    endif()
    add_library(parking::${name} ALIAS ${target})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
        target_include_directories(${target} PUBLIC
            $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
            $<INSTALL_INTERFACE:include>)
    endif()
    if(ARG_PRIVATE_SRC)
        target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    endif()
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    parking_warnings(${target})
endfunction()

# A vendor SDK stand-in: parking_platform_NAME (parking::platform_NAME). It stands on the
# engine's core only; PUBLIC and PRIVATE name what else it links (an ad network's SDK links the
# shared simulator, parking::platform_adsim).
#
#   parking_platform_standin(admob SOURCES src/MobileAds.cpp PUBLIC parking::platform_adsim)
function(parking_platform_standin name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
    parking_library(platform_${name} SOURCES ${ARG_SOURCES}
                    PUBLIC parking::engine ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# A Google Benchmark program linking LINKS, told where the content folder is
# (PARKING_BENCH_ASSETS_DIR), and, when the tests are built, the smoke test NAME_smoke that
# runs it for a moment so that it keeps building and running (the figures come from the
# default preset).
#
#   parking_benchmark(ads_bench SOURCES AdsStartBench.cpp LINKS parking::ads_networks
#                     [SMOKE_ARGS --benchmark_filter=...])
function(parking_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;SMOKE_ARGS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark
                          benchmark::benchmark_main)
    target_compile_definitions(${name} PRIVATE PARKING_BENCH_ASSETS_DIR="${PARKING_ASSETS_DIR}")
    parking_warnings(${name})
    if(PARKING_BUILD_TESTS)
        add_test(NAME ${name}_smoke COMMAND ${name} --benchmark_min_time=0.001 ${ARG_SMOKE_ARGS})
    endif()
endfunction()
