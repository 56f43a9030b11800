# Runs a fuzz target over its corpus with a temporary folder of its own and
# fails if the target leaves anything there: its scratch folder goes at exit.
file(REMOVE_RECURSE "${TMP}")
file(MAKE_DIRECTORY "${TMP}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${TMP}" "${OBJETIVO}" -runs=0 "${CORPUS}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE salida)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJETIVO} ended with ${rc}:\n${salida}")
endif()
file(GLOB restos "${TMP}/*")
file(REMOVE_RECURSE "${TMP}")
if(restos)
  message(FATAL_ERROR "left in the temporary folder: ${restos}")
endif()
