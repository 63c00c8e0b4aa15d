# Runs simrun calibrate and compares its output with the golden file.
execute_process(COMMAND ${SIMRUN} calibrate ${DATA} 8 1 OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "simrun calibrate failed (${rc}):\n${out}")
endif()
file(READ ${GOLDEN} golden)
if(NOT out STREQUAL golden)
  message(FATAL_ERROR "the calibration differs from ${GOLDEN}:\n${out}")
endif()
