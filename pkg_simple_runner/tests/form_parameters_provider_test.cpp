/*
 * Checks how form parameters are stored in a settings file and read back, using a small form that
 * adds one key to the base class. Calling setFile with another file object reads the .gui settings
 * beside that file, if there are any, and then tells the listeners; doWriteToGuiJson writes the
 * settings back with the user's name masked. setFile compares file objects and not paths, so it
 * matters whether a test reuses a pointer or calls baseFile again.
 */
#include "pkg_simple_runner/form_parameters_provider.h"


#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "ferrowin_test/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Form parameters with one key of their own, "root".
class JobForm : public FormParametersProvider {
 public:
  using FormParametersProvider::FormParametersProvider;

  // An unset root adds no key, so the map then holds the base's "file" alone;
  // OnlyFileWritesNothing depends on that.
  nlohmann::ordered_json toJson() const override {
    auto map = FormParametersProvider::toJson();
    if (root) map["root"] = *root;
    return map;
  }
  // The base goes first and takes its own "file" key out of the map, so seenKeys records what is
  // left for the derived form. A root that is not a string throws in get before reads is raised,
  // so reads counts completed reads.
  void fromJson(nlohmann::ordered_json& map) override {
    FormParametersProvider::fromJson(map);
    seenKeys.clear();
    for (const auto& [key, value] : map.items()) seenKeys.push_back(key);
    root = map.contains("root") ? std::optional(map["root"].get<std::string>()) : std::nullopt;
    ++reads;
  }
  bool doValidate() override { return root.has_value(); }

  std::optional<std::string> root;
  std::vector<std::string> seenKeys;
  int reads = 0;
};

class FormParametersProviderTest : public testing::Test {
 protected:
  // Makes a new File object on each call, even for the same project. It does not create the folder
  // on disk.
  std::shared_ptr<const File> baseFile(const std::string& project = "job 12") const {
    return std::make_shared<const File>((folder_ / project / "stacks job 12.md").string());
  }
  static std::string read(const fs::path& file) {
    std::ifstream input(file);
    std::ostringstream text;
    text << input.rdbuf();
    return text.str();
  }

  // Must stay above folder_, which is initialised from its path.
  const ferrowin_test::ScratchFolder scratch_;
  const fs::path folder_ = scratch_.path();
};

TEST_F(FormParametersProviderTest, WritesTheFileWithAPlaceholderForTheUser) {
  JobForm anna(std::string("anna"));
  anna.setFile(baseFile());
  // A name is masked where it fills a whole path segment: "/anna/" becomes "/<username>/", while "
  // anna/" (a space before it, no slash) and "annabel" stay as they are.
  anna.root = "/home/anna/jobs/x /anna/ anna/annabel/";
  anna.doWriteToGuiJson();
  const fs::path settings = folder_ / "job 12" / "stacks job 12.gui";
  EXPECT_EQ(read(settings), "{\n  \"file\": \"" +
                                (folder_ / "job 12" / "stacks job 12.md").string() +
                                "\",\n  \"root\": \"/home/<username>/jobs/x /<username>/ "
                                "anna/annabel/\"\n}");

  JobForm bob(std::string("bob"));
  bob.setFile(baseFile());
  EXPECT_EQ(bob.root, "/home/bob/jobs/x /bob/ anna/annabel/");
  EXPECT_EQ(bob.seenKeys, std::vector<std::string>{"root"}) << "\"file\" is the base's";

  // Without a user name there is nothing to put in, so the placeholder stays in the path as read.
  JobForm nobody(std::nullopt);
  nobody.setFile(baseFile());
  EXPECT_EQ(nobody.root, "/home/<username>/jobs/x /<username>/ anna/annabel/");
}

TEST_F(FormParametersProviderTest, OnlyFileWritesNothing) {
  JobForm form(std::string("anna"));
  form.setFile(baseFile());
  form.doWriteToGuiJson();
  EXPECT_FALSE(fs::exists(folder_ / "job 12")) << "not even the folder";

  JobForm unset(std::string("anna"));
  unset.root = "/x";
  unset.doWriteToGuiJson();  // no file: nothing to do
  EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(FormParametersProviderTest, AStoredPathNeverRedirectsTheFile) {
  fs::create_directories(folder_ / "moved");
  std::ofstream(folder_ / "moved" / "stacks job 12.gui")
      << R"({"file": "/elsewhere/stacks job 12.md", "root": "/r"})";
  JobForm form(std::string("anna"));
  const auto chosen = baseFile("moved");
  form.setFile(chosen);
  EXPECT_EQ(form.file(), chosen);
  EXPECT_EQ(form.root, "/r");
  // The write must land in "moved", beside the chosen file, although the settings just read named
  // a path under /elsewhere.
  form.root = "/r2";
  form.doWriteToGuiJson();
  EXPECT_NE(read(folder_ / "moved" / "stacks job 12.gui").find("\"root\": \"/r2\""),
            std::string::npos);
  EXPECT_FALSE(fs::exists("/elsewhere"));
}

TEST_F(FormParametersProviderTest, SetFileReadsAndNotifiesOnlyForAnotherFileObject) {
  JobForm form(std::string("anna"));
  int notified = 0;
  form.addListener([&] { ++notified; });
  const auto file = baseFile();
  form.setFile(file);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(form.reads, 0) << "no settings file yet: nothing read";

  form.root = "/r";
  form.doWriteToGuiJson();
  // The settings file exists by now, but the same pointer is no change: no read and no
  // notification.
  form.setFile(file);
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(form.reads, 0);

  form.setFile(baseFile());  // same path, new object
  EXPECT_EQ(notified, 2);
  EXPECT_EQ(form.reads, 1);
}

// Reading is all or nothing: the form keeps the file it had, also when the
// base has already taken the "file" stored in the settings.
TEST_F(FormParametersProviderTest, ABrokenSettingsFileFailsWithoutNotifying) {
  // Three ways to fail: JSON cut off halfway, an array where an object is needed, and a root of
  // the wrong type, which throws after the base has read its part.
  for (const char* content :
       {"{\"root\": ", "[1, 2]", "{\"file\": \"/elsewhere/stacks job 12.md\", \"root\": 5}"}) {
    fs::create_directories(folder_ / "job 12");
    std::ofstream(folder_ / "job 12" / "stacks job 12.gui") << content;
    JobForm form(std::string("anna"));
    int notified = 0;
    form.addListener([&] { ++notified; });
    const auto earlier = baseFile("earlier");
    // This folder has no settings file, so the call succeeds and accounts for the one notification
    // expected below.
    form.setFile(earlier);
    EXPECT_ANY_THROW(form.setFile(baseFile())) << content;
    EXPECT_EQ(form.file(), earlier) << content;
    EXPECT_EQ(notified, 1) << content;
  }
}

TEST_F(FormParametersProviderTest, IdentityAndTextForm) {
  JobForm first(std::string("anna"));
  JobForm second(std::string("anna"));
  EXPECT_EQ(first.id().size(), 36u);
  EXPECT_NE(first.id(), second.id());
  EXPECT_EQ(first.toString(), "FormParametersProvider(id: " + first.id() + ", file: null)");
  // The path is normalised: "." is dropped and "q/.." cancels out, which leaves /p/stacks a.md.
  first.setFile(std::make_shared<const File>("/p/./q/../stacks a.md"));
  EXPECT_EQ(first.toString(),
            "FormParametersProvider(id: " + first.id() + ", file: /p/stacks a.md)");
  EXPECT_EQ(first.toJson().dump(), R"({"file":"/p/stacks a.md"})");
}

}  // namespace
