# Installs the kits from the build tree into a fresh prefix, configures and builds a sample
# against that prefix alone (as an outside project would), and runs it. A failure of any step
# fails the test with that step's output.
#
#   cmake -DBUILD_DIR=... -DSAMPLE_DIR=... -DWORK_DIR=... -DCXX=... -DBUILD_TYPE=...
#         -DGENERATOR=... -DSANITIZE=ON|OFF -DPROGRAM=... -P BuildAndRunSample.cmake
foreach(var BUILD_DIR SAMPLE_DIR WORK_DIR CXX BUILD_TYPE GENERATOR SANITIZE PROGRAM)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
set(build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${prefix} ${build})

function(step name)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${name} failed (${result}):\n${out}")
    endif()
    message(STATUS "${name}: done")
endfunction()

step("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(flags "")
if(SANITIZE)
    # The installed archives are instrumented; the sample is too, so it is checked alike.
    set(flags "-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all")
endif()
# The code model of the sample's build (its link line), for CheckSampleLibraries.cmake.
file(MAKE_DIRECTORY ${build}/.cmake/api/v1/query)
file(TOUCH ${build}/.cmake/api/v1/query/codemodel-v2)
# Only the prefix: nothing of the source tree or its build is on the sample's paths.
step("configure" ${CMAKE_COMMAND} -S ${SAMPLE_DIR} -B ${build} -G ${GENERATOR}
     -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} "-DCMAKE_CXX_FLAGS=${flags}"
     -DCMAKE_PREFIX_PATH=${prefix})
step("build" ${CMAKE_COMMAND} --build ${build})

execute_process(COMMAND ${build}/${PROGRAM} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} exited with ${result}")
endif()
