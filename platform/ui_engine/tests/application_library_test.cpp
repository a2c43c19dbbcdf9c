/*
 * Checks where the application library is looked for, that its entry point gets the arguments
 * unchanged, and that load failures say what went wrong. The tests go through the real dynamic
 * loader, with library paths that come in as TEST_ macros.
 */
#include "ui_engine/application_library.h"

#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "temporary_folder.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ui_engine::ApplicationLibrary;
using ui_engine::ApplicationLibraryError;

TEST(ApplicationLibrary, DefaultPathIsLibBesideTheRunningProgram) {
  std::string path = ApplicationLibrary::defaultPath();
  char executable[4096] = {};
  // readlink adds no terminator; the zeroed buffer and the byte held back supply it.
  ASSERT_GT(readlink("/proc/self/exe", executable, sizeof executable - 1), 0);
  std::string folder(executable);
  folder.erase(folder.rfind('/'));
  EXPECT_EQ(path, folder + "/lib/libpellmoor.so");
}

TEST(ApplicationLibrary, EntryReceivesTheArgumentsInOrder) {
  ApplicationLibrary library(TEST_ENTRY_LIBRARY);
  const char* arguments[] = {"", "-x", "--help", "plain", nullptr};
  library.entry()(nullptr, arguments);
  // RTLD_NOLOAD loads nothing and only finds the copy already in the process, so the symbol read
  // below belongs to the library whose entry point just ran.
  void* handle = dlopen(TEST_ENTRY_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(handle, nullptr);
  auto* received =
      static_cast<std::vector<std::string>*>(dlsym(handle, "test_entry_received_arguments"));
  dlclose(handle);
  ASSERT_NE(received, nullptr);
  EXPECT_THAT(*received, ElementsAre("", "-x", "--help", "plain"));
}

TEST(ApplicationLibrary, FailuresNameThePathAndTheLoadersMessage) {
  struct Case {
    std::string path;
    std::string loaderMessage;
  };
  TemporaryFolder folder;
  std::string notALibrary = (folder.path() / "not_a_library.so").string();
  {
    std::ofstream file(notALibrary);
    // Long enough to hold a whole ELF header, so the loader rejects the content and not the file's
    // length.
    file << std::string(4096, 'x');
  }
  for (const Case& c : {Case{"/nonexistent/lib/libpellmoor.so", "No such file or directory"},
                        Case{TEST_NO_ENTRY_LIBRARY, "undefined symbol: ui_engine_application_main"},
                        Case{notALibrary, "invalid ELF header"}}) {
    try {
      // Each case has to throw from the constructor itself, even the missing entry symbol, as
      // entry() is not called here.
      ApplicationLibrary library(c.path);
      ADD_FAILURE() << "loaded " << c.path;
    } catch (const ApplicationLibraryError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.path));
      EXPECT_THAT(error.what(), HasSubstr(c.loaderMessage));
    }
  }
}
