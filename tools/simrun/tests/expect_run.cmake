# Runs a command line (ARGS, separated by '|') and requires its exit code (EXIT) and that its
# standard output and error together match the regular expression MATCH.
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${SIMRUN} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL EXIT)
  message(FATAL_ERROR "simrun ${args}: exit code ${rc}, expected ${EXIT}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "simrun ${args}: output does not match \"${MATCH}\":\n${out}${err}")
endif()
