/*
 * Compares the lines that rootAnnouncement gives for a form in English and in Dutch. The form gets
 * a real temporary folder as its root and searches it for lists; the announcement then names the
 * customer and, if nothing was listed, the folder.
 */
#include "pellmoor/root_announcement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../test_folder.h"
#include "pkg_core/file_extension.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> textsOf(const std::vector<FormEvent>& lines) {
  std::vector<std::string> texts;
  for (const FormEvent& line : lines) {
    // A wrong kind is reported with its text but does not stop the loop, so the texts can still be
    // compared.
    EXPECT_EQ(line.kind, FormEvent::Kind::info) << line.text;
    texts.push_back(line.text);
  }
  return texts;
}

// A root where the form lists no distribution list says so, in the chosen
// language, naming the folder; lists in formats the form does not offer, or
// hidden ones, count as none.
TEST(RootAnnouncement, SaysWhenNoListLiesBelowTheRoot) {
  struct Case {
    std::vector<std::string> files;
    bool listed;
  };
  const Case cases[] = {
      {{}, false},
      {{"notes.txt", "a_digitaal_verdeling.xlsx", "b_offset_verdeling.csv"}, false},
      {{".hidden/a_digitaal_verdeling.tsv"}, false},
      {{"sub/a_digitaal_verdeling.tsv"}, true},
  };
  for (const Case& c : cases) {
    TestFolder project("Bramwick/week 7");
    for (const std::string& name : c.files) project.write(name, "@vokId\n");
    MyFormParametersProvider form(std::nullopt);
    form.setProjectRoot(std::make_shared<const Directory>(project.path().string()));
    // The message shows the resolved path, which can differ from the one passed in when the
    // temporary folder is reached through a link.
    const std::string folder = FileExtension::resolvedPath(File(project.path().string()));
    SCOPED_TRACE(::testing::PrintToString(c.files));

    std::vector<std::string> english = {"Customer: Bramwick"};
    std::vector<std::string> dutch = {"Klant: Bramwick"};
    if (!c.listed) {
      english.push_back("No distribution lists (*_verdeling.tsv) found below " + folder);
      dutch.push_back("Geen verdeellijsten (*_verdeling.tsv) gevonden onder " + folder);
    }
    EXPECT_EQ(textsOf(rootAnnouncement(form, PellmoorTextEn())), english);
    EXPECT_EQ(textsOf(rootAnnouncement(form, PellmoorTextNl())), dutch);
  }
}

TEST(RootAnnouncement, NothingWithoutARoot) {
  const MyFormParametersProvider form(std::nullopt);
  // Without a root even the customer line is left out.
  EXPECT_TRUE(rootAnnouncement(form, PellmoorTextEn()).empty());
}

}  // namespace
