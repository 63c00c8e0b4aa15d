# Runs a program with arguments and requires its exit code and what it printed.
#   PROGRAM  the program          ARGS   its arguments, separated by '|'
#   EXIT     the exit code        MATCH  a regular expression its standard output and error
#                                        together must match
#   LINES    (optional) the most lines standard error may hold
#   UNSET    (optional) environment variables removed, separated by '|'
#   SET      (optional) NAME=VALUE settings, separated by '|'
#   WORKDIR  (optional) the folder it runs in (made when missing)
string(REPLACE "|" ";" args "${ARGS}")
set(env "")
if(UNSET)
  string(REPLACE "|" ";" unset "${UNSET}")
  foreach(name IN LISTS unset)
    list(APPEND env "--unset=${name}")
  endforeach()
endif()
if(SET)
  string(REPLACE "|" ";" settings "${SET}")
  list(APPEND env ${settings})
endif()
if(NOT WORKDIR)
  set(WORKDIR ".")
endif()
file(MAKE_DIRECTORY "${WORKDIR}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${PROGRAM} ${args}
                WORKING_DIRECTORY "${WORKDIR}"
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
get_filename_component(name "${PROGRAM}" NAME)
if(NOT rc STREQUAL EXIT)
  message(FATAL_ERROR "${name} ${args}: exit code ${rc}, expected ${EXIT}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "${name} ${args}: output does not match \"${MATCH}\":\n${out}${err}")
endif()
if(DEFINED LINES)
  string(REGEX MATCHALL "\n" breaks "${err}")
  list(LENGTH breaks count)
  if(count GREATER LINES)
    message(FATAL_ERROR "${name} ${args}: ${count} lines on standard error, at most ${LINES}:\n${err}")
  endif()
endif()
