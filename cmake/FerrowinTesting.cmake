# ferrowin_add_gtest(<target> LABEL unit|engine|gui SOURCES ... [LIBS ...] [ENVIRONMENT ...])
# Builds a GoogleTest executable and registers each of its tests with CTest
# under the given label. Tests labelled gui run under their own virtual X
# server, so a plain `ctest` works on a headless machine.
find_program(FERROWIN_XVFB_RUN xvfb-run)
# Every test command starts through it (cmake/run-test): a home and a
# temporary folder of its own, and a check that it leaves nothing there.
set(FERROWIN_TEST_LAUNCHER ${CMAKE_SOURCE_DIR}/cmake/run-test)

function(ferrowin_add_gtest target)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  if(NOT ARG_LABEL)
    message(FATAL_ERROR "ferrowin_add_gtest(${target}): LABEL is required")
  endif()
  add_executable(${target} ${ARG_SOURCES})
  if(NOT ARG_LABEL STREQUAL "gui")
    set_property(GLOBAL APPEND PROPERTY FERROWIN_HEADLESS_TESTS ${target})
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock ${ARG_LIBS})
  # Helpers shared by the tests of several folders.
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/test_support)
  # Tests never touch the real home folder nor a shared temporary folder:
  # each test process gets its own (cmake/run-test). The environment is set
  # by the launcher (`env`), since a list of variables does not survive the
  # way test properties are passed on.
  set(launcher env ${ARG_ENVIRONMENT} ${FERROWIN_TEST_LAUNCHER})
  set(discovery_mode POST_BUILD)
  if(ARG_LABEL STREQUAL "gui")
    if(NOT FERROWIN_XVFB_RUN)
      message(FATAL_ERROR "ferrowin_add_gtest(${target}): gui tests need xvfb-run")
    endif()
    # Every test process gets its own X server (a 1920x1080 screen); the list
    # of tests is read when ctest starts, not by the build.
    list(APPEND launcher ${CMAKE_SOURCE_DIR}/cmake/run-under-xvfb)
    # They act through real pointer and key events.
    target_link_libraries(${target} PRIVATE ferrowin_test_input)
    set(discovery_mode PRE_TEST)
  endif()
  set_target_properties(${target} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${discovery_mode}
    PROPERTIES LABELS ${ARG_LABEL})
endfunction()
