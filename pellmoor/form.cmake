# The application's form: its parameters and settings, the command line, the
# customer spreadsheet parses and the label editor's model.
target_sources(pellmoor PRIVATE
  src/form/command_line.cpp
  src/form/form_parse_handlers.cpp
  src/form/label_editor_model.cpp
  src/form/my_form_parameters_provider.cpp
  src/form/root_announcement.cpp
)

ferrowin_add_gtest(pellmoor_form_tests LABEL unit
  SOURCES
    tests/form/command_line_test.cpp
    tests/form/form_parse_handlers_test.cpp
    tests/form/label_editor_model_test.cpp
    tests/form/my_form_parameters_provider_test.cpp
    tests/form/root_announcement_test.cpp
  LIBS pellmoor PkgConfig::LIBZIP
)

# The form's screens on GTK.
target_sources(pellmoor PRIVATE
  src/screens/label_editor_dialog.cpp
  src/screens/my_form.cpp
)

ferrowin_add_gtest(pellmoor_form_gui_tests LABEL gui
  SOURCES
    tests/form/job_page_layout_gui_test.cpp
    tests/form/my_form_gui_test.cpp
  LIBS pellmoor PkgConfig::LIBZIP
)

# The application library that the user-interface engine loads from the
# bundle: the entry with the command line, the form and the runner.
# The build record names the commit and takes its time from it: configuring
# again without a new commit changes no file, so nothing is built again.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
    git log -1 "--date=format-local:Build %Y-%m-%d - %H:%M:%S" --format=%cd
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  OUTPUT_VARIABLE PELLMOOR_BUILD OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT PELLMOOR_BUILD)
  set(PELLMOOR_BUILD "Build 1970-01-01 - 00:00:00")
endif()
execute_process(COMMAND git rev-list --count HEAD WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  OUTPUT_VARIABLE pellmoor_revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT pellmoor_revision)
  set(pellmoor_revision 0)
endif()
# A new commit makes a new build record: the build is configured again.
execute_process(COMMAND git rev-parse --path-format=absolute --git-path logs/HEAD
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  OUTPUT_VARIABLE pellmoor_head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(pellmoor_head_log AND EXISTS ${pellmoor_head_log})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pellmoor_head_log})
endif()
set(PELLMOOR_REVISION "Revision ${pellmoor_revision}")
set(PELLMOOR_VERSION "Version 0.1.18")
set(PELLMOOR_FEEDBACK_SENDER "pellmoor@localhost" CACHE STRING "Sender of feedback and crash mail")
set(PELLMOOR_FEEDBACK_RECIPIENT "support@localhost" CACHE STRING "Recipient of feedback and crash mail")
set(PELLMOOR_FEEDBACK_COPIES "" CACHE STRING "Copy addresses of feedback and crash mail, ;-separated")
configure_file(src/app/build_record.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/build_record.h @ONLY)

add_library(libpellmoor SHARED
  src/app/pellmoor_form_part.cpp
  src/app/pellmoor_main.cpp
)
target_include_directories(libpellmoor PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated src/app)
target_link_libraries(libpellmoor PRIVATE pellmoor pkg_simple_runner)
set_target_properties(libpellmoor PROPERTIES
  OUTPUT_NAME pellmoor
  LIBRARY_OUTPUT_DIRECTORY ${FERROWIN_BUNDLE_LIB_DIR})

# The operator's whole path through the real program, in a private desktop
# of its own (it starts its own X server and accessibility bus).
foreach(scenario run dry-run abort missing-root keyboard screen-reader)
  add_test(NAME pellmoor_end_to_end_${scenario}
    COMMAND ${FERROWIN_TEST_LAUNCHER}
      /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/ferrowin_e2e.py ${scenario}
      ${FERROWIN_BUNDLE_DIR} ${CMAKE_SOURCE_DIR}/examples ${CMAKE_BINARY_DIR}/test-output/end-to-end)
  set_tests_properties(pellmoor_end_to_end_${scenario} PROPERTIES LABELS gui TIMEOUT 900)
endforeach()

# Missing inputs of a run, as the operator's log reports them.
foreach(scenario missing-source shop-copies-missing)
  add_test(NAME pellmoor_end_to_end_${scenario}
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/missing_input_e2e.py ${scenario}
      ${FERROWIN_BUNDLE_DIR} ${CMAKE_SOURCE_DIR}/examples ${CMAKE_BINARY_DIR}/artefacts/end-to-end)
  set_tests_properties(pellmoor_end_to_end_${scenario} PROPERTIES LABELS gui TIMEOUT 600)
endforeach()
# One language at a time: every screen of the real program in English and in
# Dutch, switched live with the header's picker.
add_test(NAME pellmoor_language_end_to_end
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/language_e2e.py
    ${FERROWIN_BUNDLE_DIR} ${CMAKE_SOURCE_DIR}/examples ${CMAKE_BINARY_DIR}/artefacts/language
    ${CMAKE_SOURCE_DIR})
set_tests_properties(pellmoor_language_end_to_end PROPERTIES LABELS gui TIMEOUT 900)

add_test(NAME pellmoor_command_line_end_to_end
  COMMAND ${FERROWIN_TEST_LAUNCHER}
    /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/e2e/command_line_e2e.py
    ${FERROWIN_BUNDLE_DIR})
set_tests_properties(pellmoor_command_line_end_to_end PROPERTIES LABELS gui TIMEOUT 300)

# The look of the real program in light and dark mode: its screenshots
# against the colours the theme code computes (printed by the helper), and
# the contrast of text and lines on their backgrounds.
add_executable(pellmoor_theme_colours tests/look/theme_colours.cpp)
target_link_libraries(pellmoor_theme_colours PRIVATE pkg_simple_runner)
add_test(NAME pellmoor_look
  COMMAND ${FERROWIN_TEST_LAUNCHER}
    /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/tests/look/look_e2e.py
    ${FERROWIN_BUNDLE_DIR} ${CMAKE_SOURCE_DIR}/examples $<TARGET_FILE:pellmoor_theme_colours>
    ${CMAKE_BINARY_DIR}/test-output/look $<TARGET_FILE:shell_test_application>)
set_tests_properties(pellmoor_look PROPERTIES LABELS gui TIMEOUT 600)
