# The application's form: its parameters and settings, the command line, the
# customer spreadsheet parses and the label editor's model.
target_sources(pellmoor PRIVATE
  src/form/command_line.cpp
  src/form/form_parse_handlers.cpp
  src/form/label_editor_model.cpp
  src/form/my_form_parameters_provider.cpp
)

ferrowin_add_gtest(pellmoor_form_tests LABEL unit
  SOURCES
    tests/form/command_line_test.cpp
    tests/form/form_parse_handlers_test.cpp
    tests/form/label_editor_model_test.cpp
    tests/form/my_form_parameters_provider_test.cpp
  LIBS pellmoor PkgConfig::LIBZIP
)

# The form's screens on GTK.
target_sources(pellmoor PRIVATE
  src/screens/label_editor_dialog.cpp
  src/screens/my_form.cpp
)

ferrowin_add_gtest(pellmoor_form_gui_tests LABEL gui
  SOURCES
    tests/form/my_form_gui_test.cpp
  LIBS pellmoor PkgConfig::LIBZIP
)
