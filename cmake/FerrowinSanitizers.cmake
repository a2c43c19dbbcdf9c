# Checked builds, each in a build folder of its own:
#   FERROWIN_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer on
#                      everything (the unit and engine tests run under them);
#   FERROWIN_FUZZ      the same with clang's libFuzzer coverage, and the fuzz
#                      targets of fuzz/ (a clang build: see `make fuzz`).
option(FERROWIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(FERROWIN_FUZZ "Build the fuzz targets with libFuzzer (clang)" OFF)

set(FERROWIN_SANITIZED OFF)
if(FERROWIN_SANITIZE OR FERROWIN_FUZZ)
  set(FERROWIN_SANITIZED ON)
  set(ferrowin_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
      -fno-omit-frame-pointer)
  # -O1 builds much faster than -O2 and still finds what the sanitizers find.
  add_compile_options(${ferrowin_sanitizer_flags} $<$<NOT:$<BOOL:${FERROWIN_FUZZ}>>:-O1>)
  add_link_options(${ferrowin_sanitizer_flags})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # The instrumentation makes gcc 12 see uninitialised members inside
    # std::regex and std::function that are not there.
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
endif()

if(FERROWIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "FERROWIN_FUZZ needs clang (libFuzzer): configure with CXX=clang++-16")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
