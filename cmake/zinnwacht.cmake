# Shared build helpers. Every module is a folder: its sources are globbed so that adding a
# file needs no edit here, and its tests/ folder becomes one test binary with a ctest label.

# ThreadSanitizer (the tsan preset, which builds only the display layer's tests: the device's
# worker threads are checked with it).
option(ZW_TSAN "Build with ThreadSanitizer" OFF)
if(ZW_TSAN)
  if(ZW_SANITIZE)
    message(FATAL_ERROR "ZW_TSAN and ZW_SANITIZE cannot be combined")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# zw_library(NAME <target> DIRS <dir>... [EXCLUDE <file>...] [DEPS <lib>...])
# A static library of every .cpp in the given folders.
function(zw_library)
  cmake_parse_arguments(ARG "" "NAME" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  if(NOT sources)
    # A folder without sources yet still gives a static library, so that it links like any.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_empty.cpp)
    file(CONFIGURE OUTPUT ${sources} CONTENT "")
  endif()
  add_library(${ARG_NAME} STATIC ${sources})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
endfunction()

# The software 3D device draws on one thread per core unless told otherwise. A test suite run
# with as many tests side by side as there are cores would then start cores x cores drawing
# threads, so every test, and every program a test starts, draws on this many; the binaries
# that draw tell ctest that each of their tests takes as many processors. The tests that
# compare thread counts set their own. 0 leaves every test the device's own choice.
set(ZW_TEST_DEVICE_THREADS 2 CACHE STRING
    "Drawing threads of the software 3D device in tests (0: one per core, as the game)")

# zw_tests(NAME <binary> LABEL <label> DIR <tests folder> [TIMEOUT <seconds>] [DRAWS]
#          [DEPS <lib>...])
# One GoogleTest binary of every .cpp in the folder, registered with ctest under the label.
# The tests run in their own folder so that fixtures are found by relative names. Each test may
# take 1200 seconds unless TIMEOUT says otherwise: a guard against a hang only, far beyond what
# a sanitized test takes on a loaded machine. DRAWS: the tests draw with the software 3D device
# (or start a program that does), each on ZW_TEST_DEVICE_THREADS processors.
function(zw_tests)
  cmake_parse_arguments(ARG "DRAWS" "NAME;LABEL;DIR;TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 1200)
  endif()
  if(NOT ZW_TESTS)
    return()
  endif()
  zw_test_device_threads_later()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${ARG_NAME} PRIVATE
    ZW_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${ARG_DIR}"
    ZW_BINARY_DIR="${CMAKE_BINARY_DIR}"
    ZW_DATA_DIR="${ZW_DATA_DIR}")
  set(threads "")
  if(ZW_TEST_DEVICE_THREADS GREATER 0)
    set(threads ENVIRONMENT ZW_DEVICE_THREADS=${ZW_TEST_DEVICE_THREADS})
    if(ARG_DRAWS)
      list(APPEND threads PROCESSORS ${ZW_TEST_DEVICE_THREADS})
    endif()
  endif()
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${ARG_LABEL} TIMEOUT ${ARG_TIMEOUT} ${threads})
endfunction()

# zw_goldens_at_device_threads(<program> <label> <test>...)
# The program's golden-picture tests once more with the software 3D device on 1, 2 and 3
# threads (the plain run draws on ZW_TEST_DEVICE_THREADS), each test in a process of its own as
# the plain run has it: each must give the same golden picture.
function(zw_goldens_at_device_threads program label)
  if(NOT ZW_TESTS OR NOT TARGET ${program})
    return()
  endif()
  foreach(test IN LISTS ARGN)
    foreach(threads 1 2 3)
      set(name "${test}.OnDeviceThreads${threads}")
      add_test(NAME ${name} COMMAND ${program} --gtest_filter=${test}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
      set_tests_properties(${name} PROPERTIES
        ENVIRONMENT ZW_DEVICE_THREADS=${threads} PROCESSORS ${threads} LABELS "${label};golden"
        TIMEOUT 1200)
    endforeach()
  endforeach()
endfunction()

# zw_program_cases(<prefix> <label> <program> <case>...)
# One ctest per case of a table, each "name|exit code|regular expression|argument|...", that
# runs the program (a target or a path) and checks its exit code and what it printed (see
# cmake/expect_run.cmake). A case may begin with options in square brackets, separated by
# blanks: "[UNSET=A,B SET=X=1,Y=2 WORKDIR=dir LINES=n]name|...".
function(zw_program_cases prefix label program)
  if(NOT ZW_TESTS)
    return()
  endif()
  zw_test_device_threads_later()
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  foreach(case IN LISTS ARGN)
    set(options "")
    if(case MATCHES "^\\[([^]]*)\\](.*)$")
      set(case "${CMAKE_MATCH_2}")
      separate_arguments(raw UNIX_COMMAND "${CMAKE_MATCH_1}")
      foreach(option IN LISTS raw)
        string(REGEX REPLACE "^([A-Z]+)=(.*)$" "\\1" key "${option}")
        string(REGEX REPLACE "^([A-Z]+)=(.*)$" "\\2" value "${option}")
        string(REPLACE "," "|" value "${value}")
        list(APPEND options "-D${key}=${value}")
      endforeach()
    endif()
    string(REPLACE "|" ";" fields "${case}")
    list(POP_FRONT fields name exit match)
    string(REPLACE ";" "|" args "${fields}")
    add_test(NAME ${prefix}_${name}
             COMMAND ${CMAKE_COMMAND} -DPROGRAM=${program} "-DARGS=${args}" -DEXIT=${exit}
                     "-DMATCH=${match}" ${options} -P ${PROJECT_SOURCE_DIR}/cmake/expect_run.cmake
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${prefix}_${name} PROPERTIES LABELS ${label} TIMEOUT 300)
  endforeach()
endfunction()

# zw_test_device_threads_later()
# At the end of the calling folder's list file, every test added there that does not choose its
# device threads draws on ZW_TEST_DEVICE_THREADS, as the GoogleTest binaries' tests do: the
# program cases and scripted checks start the game and the tools, which would otherwise draw on
# every core. zw_tests and zw_program_cases call it; once per folder is enough.
function(zw_test_device_threads_later)
  get_property(planned DIRECTORY PROPERTY ZW_TEST_DEVICE_THREADS_PLANNED)
  if(planned OR NOT ZW_TEST_DEVICE_THREADS GREATER 0)
    return()
  endif()
  set_property(DIRECTORY PROPERTY ZW_TEST_DEVICE_THREADS_PLANNED ON)
  cmake_language(DEFER CALL zw_test_device_threads_now)
endfunction()

function(zw_test_device_threads_now)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_property(environment TEST ${test} PROPERTY ENVIRONMENT)
    if(NOT environment MATCHES "(^|;)ZW_DEVICE_THREADS=")
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
                   ZW_DEVICE_THREADS=${ZW_TEST_DEVICE_THREADS})
    endif()
  endforeach()
endfunction()
