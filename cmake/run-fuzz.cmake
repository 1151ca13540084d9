# Runs a fuzz target for a minute (or SECONDS) on a fresh copy of the seed
# corpus, with inputs up to 40,000 bytes: beyond the engine's longest text,
# and long enough to nest to every depth bound.
# libFuzzer exits non-zero on a crash, a leak, a sanitizer report or an input
# slower than the timeout, and then leaves that input in WORK_DIR/artifacts.
#
# cmake -DFUZZER=... -DSEEDS=... -DDICTIONARY=... -DWORK_DIR=... [-DSECONDS=...]
#       -P run-fuzz.cmake

foreach(var FUZZER SEEDS DICTIONARY WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run-fuzz.cmake needs -D${var}=...")
    endif()
endforeach()
if(NOT DEFINED SECONDS)
    set(SECONDS 60)
endif()
if(NOT EXISTS ${FUZZER})
    message(FATAL_ERROR "The fuzz target ${FUZZER} has not been built.")
endif()

# The fuzzer adds the inputs it finds to the corpus: work on a copy, started
# afresh from the seeds on every run.
set(corpus ${WORK_DIR}/corpus)
file(REMOVE_RECURSE ${corpus})
file(MAKE_DIRECTORY ${corpus} ${WORK_DIR}/artifacts)
file(GLOB seeds ${SEEDS}/*)
file(COPY ${seeds} DESTINATION ${corpus})

execute_process(
    COMMAND ${FUZZER}
        -dict=${DICTIONARY}
        -max_total_time=${SECONDS}
        -timeout=20
        -max_len=40000
        -rss_limit_mb=2048
        -print_final_stats=1
        -artifact_prefix=${WORK_DIR}/artifacts/
        ${corpus}
    WORKING_DIRECTORY ${WORK_DIR}
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(GLOB artifacts ${WORK_DIR}/artifacts/*)
    message(FATAL_ERROR "The fuzzer failed (${result}); its inputs: ${artifacts}")
endif()
