# cmake [-DRUNNER=node] -DPROGRAM=kernel_hashes[.js] -DEXPECTED=state-hashes.txt [-DRUNS=a,b]
#       -P CompareHashes.cmake
# Runs the program for the runs named (none: every run but the soak's) and fails unless it
# prints the lines of the expected file for those runs, bit for bit the same hashes.
string(REPLACE "," ";" RUNS "${RUNS}")
file(STRINGS ${EXPECTED} lines)
set(expected "")
foreach(line IN LISTS lines)
    string(REGEX MATCH "^[^ ]+" run "${line}")
    if(RUNS)
        list(FIND RUNS "${run}" found)
        if(found EQUAL -1)
            continue()
        endif()
    elseif(run MATCHES "^soak")
        continue()
    endif()
    string(APPEND expected "${line}\n")
endforeach()

execute_process(COMMAND ${RUNNER} ${PROGRAM} ${RUNS}
                OUTPUT_VARIABLE printed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ended with ${result}")
endif()
message("${printed}")
if(NOT printed STREQUAL expected)
    message(FATAL_ERROR "The hashes differ from ${EXPECTED}; expected:\n${expected}")
endif()
