# netrun match --setup SETUP against simrun setup SETUP: every peer of the network match agrees
# at every turn, the host's state at every turn is simrun's at that tick, and the match ends with
# simrun's result line and final tick and hash. The host holds its turns for the client's
# samples, so that a loaded machine cannot leave the client behind.
# Each run writes into a fresh folder of its own, so that runs side by side in one build folder
# never share one; it is removed when the run passes and kept, and named, when it fails.
execute_process(COMMAND mktemp -d ${CMAKE_CURRENT_BINARY_DIR}/netrun_setup_compare.XXXXXX
                RESULT_VARIABLE made OUTPUT_VARIABLE out OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT made EQUAL 0 OR NOT IS_DIRECTORY "${out}")
  message(FATAL_ERROR "no folder of its own could be made in ${CMAKE_CURRENT_BINARY_DIR}")
endif()
function(fail text)
  message(FATAL_ERROR "${text}\n(the run's files are kept in ${out})")
endfunction()
execute_process(COMMAND ${NETRUN} match --setup ${SETUP} --hold-turns 1 --data ${DATA} --out ${out}
                RESULT_VARIABLE net_code OUTPUT_VARIABLE net_out ERROR_VARIABLE net_err)
execute_process(COMMAND ${SIMRUN} setup ${SETUP} --data ${DATA} --hash-log ${out}/simrun_hashes.txt
                RESULT_VARIABLE sim_code OUTPUT_VARIABLE sim_out ERROR_VARIABLE sim_err)
if(NOT net_code EQUAL 0 OR NOT net_out MATCHES "the same hash at every turn on every peer")
  fail("netrun ended with ${net_code}:\n${net_out}${net_err}")
endif()
if(NOT sim_code EQUAL 0)
  fail("simrun ended with ${sim_code}:\n${sim_out}${sim_err}")
endif()
foreach(key result ticks)
  string(REGEX MATCH "\n${key} [^\n]*" net_line "\n${net_out}")
  string(REGEX MATCH "\n${key} [^\n]*" sim_line "\n${sim_out}")
  if(net_line STREQUAL "" OR NOT net_line STREQUAL sim_line)
    fail("the ${key} lines differ:\nnetrun:${net_line}\nsimrun:${sim_line}\n\
netrun said:\n${net_out}\nsimrun said:\n${sim_out}")
  endif()
  string(STRIP "${net_line}" line)
  message(STATUS "netrun and simrun: ${line}")
endforeach()
# The host's hash before each turn's tick is simrun's after the tick before.
file(READ ${out}/simrun_hashes.txt sim_log)
file(STRINGS ${out}/run1/peer0.txt turns REGEX "^turn [0-9]+ [0-9a-f]+$")
set(compared 0)
foreach(turn IN LISTS turns)
  string(REGEX REPLACE "^turn ([0-9]+) ([0-9a-f]+)$" "tick \\1 \\2\n" expected "${turn}")
  string(FIND "${sim_log}" "\n${expected}" at)
  if(at EQUAL -1)
    fail("netrun's ${turn} is not in simrun's hash log")
  endif()
  math(EXPR compared "${compared} + 1")
endforeach()
if(compared LESS 100)
  fail("only ${compared} turns to compare")
endif()
message(STATUS "netrun's host and simrun agree at all ${compared} turns")
file(REMOVE_RECURSE ${out})
