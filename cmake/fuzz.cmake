# The fuzz targets: built with clang++ and libFuzzer as an external project
# (fuzz/). The test fuzz_evaluate runs the expression engine's for a minute,
# fuzz_equationfile the equation files' reader and writer for 25 seconds.

find_program(VORNIC_FUZZ_CXX NAMES clang++-14 clang++)
if(NOT VORNIC_FUZZ_CXX)
    message(FATAL_ERROR
        "VORNIC_FUZZ is ON but neither clang++-14 nor clang++ was found. "
        "Run scripts/install-deps.sh (packages clang and libclang-rt-14-dev), "
        "or configure with -DVORNIC_FUZZ=OFF.")
endif()

# Checked here, so that a missing libFuzzer run-time fails the configuration
# with its cause rather than the build with a link error.
set(fuzz_probe_dir ${CMAKE_BINARY_DIR}/fuzz-probe)
file(WRITE ${fuzz_probe_dir}/probe.cpp
    "#include <cstddef>\n#include <cstdint>\n"
    "extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n")
execute_process(
    COMMAND ${VORNIC_FUZZ_CXX} -fsanitize=fuzzer,address,undefined
            ${fuzz_probe_dir}/probe.cpp -o ${fuzz_probe_dir}/probe
    RESULT_VARIABLE fuzz_probe_result
    OUTPUT_VARIABLE fuzz_probe_output
    ERROR_VARIABLE fuzz_probe_output)
if(NOT fuzz_probe_result EQUAL 0)
    message(FATAL_ERROR
        "${VORNIC_FUZZ_CXX} cannot link a libFuzzer target with the address and "
        "undefined-behaviour sanitizers (package libclang-rt-14-dev missing?). "
        "Run scripts/install-deps.sh, or configure with -DVORNIC_FUZZ=OFF.\n"
        "${fuzz_probe_output}")
endif()
message(STATUS "Fuzz target compiler: ${VORNIC_FUZZ_CXX}")

include(ExternalProject)
set(fuzz_binary_dir ${CMAKE_BINARY_DIR}/fuzz)
ExternalProject_Add(evaluate_fuzz_build
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/fuzz
    BINARY_DIR ${fuzz_binary_dir}
    CMAKE_ARGS
        -DCMAKE_CXX_COMPILER=${VORNIC_FUZZ_CXX}
        -DVORNIC_SOURCE_DIR=${CMAKE_SOURCE_DIR}
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${fuzz_binary_dir}/evaluate_fuzz ${fuzz_binary_dir}/equationfile_fuzz
    # The outer build cannot see the sources under test behind the external
    # project, so its build step runs every time and decides for itself.
    BUILD_ALWAYS TRUE)

add_test(NAME fuzz_evaluate
    COMMAND ${CMAKE_COMMAND}
        -DFUZZER=${fuzz_binary_dir}/evaluate_fuzz
        -DSEEDS=${CMAKE_SOURCE_DIR}/fuzz/corpus
        -DDICTIONARY=${CMAKE_SOURCE_DIR}/fuzz/evaluate.dict
        -DWORK_DIR=${fuzz_binary_dir}/run
        -P ${CMAKE_SOURCE_DIR}/cmake/run-fuzz.cmake)
set_tests_properties(fuzz_evaluate PROPERTIES
    TIMEOUT 200
    LABELS fuzz
    ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

add_test(NAME fuzz_equationfile
    COMMAND ${CMAKE_COMMAND}
        -DFUZZER=${fuzz_binary_dir}/equationfile_fuzz
        -DSEEDS=${CMAKE_SOURCE_DIR}/fuzz/equationfile-corpus
        -DDICTIONARY=${CMAKE_SOURCE_DIR}/fuzz/equationfile.dict
        -DWORK_DIR=${fuzz_binary_dir}/run-equationfile
        -DSECONDS=25
        -P ${CMAKE_SOURCE_DIR}/cmake/run-fuzz.cmake)
set_tests_properties(fuzz_equationfile PROPERTIES
    TIMEOUT 120
    LABELS fuzz
    ENVIRONMENT "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
