/*
 * Tests LocalServices::require and the probes behind it against fake tools, which are small shell
 * scripts in scratch folders. A test creates the scripts it needs, constructs a probe that
 * searches those folders, and checks the answer, the chosen executable and the text of the
 * exception. Several tests ask the same probe twice, because a first failure throws while a later
 * call may return false, or may search again for brew and the mount. The order of creating scripts
 * and probing therefore matters.
 */
#include "pkg_local_services/local_services.h"

#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "fake_tools.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_local_services/brew_service.h"
#include "pkg_local_services/image_converter_services.h"
#include "pkg_local_services/local_service_not_present_exception.h"
#include "pkg_local_services/probe_services.h"
#include "pkg_local_services/tool_services.h"

namespace {

// The hints are spelled out again here, so a change of wording in a service has to be repeated in
// this file.
const std::string kPopplerHint =
    "Use 'sudo apt install poppler-utils' to install Poppler PDF utilities.";
const std::string kConversionHint =
    "Use 'sudo apt install mupdf-tools ffmpeg imagemagick' to install MuPDF, ffmpeg and "
    "ImageMagick.";

// Gives the hint a probe raised, or a marker text when it raised nothing. Other exception types
// are not caught and fail the test.
std::string messageOf(const std::function<void()>& probe) {
  try {
    probe();
  } catch (const LocalServiceNotPresentException& e) {
    return e.message();
  }
  return "<nothing raised>";
}

// Lines logged at SEVERE on one logger while it lives.
struct SevereLines {
  // The listener holds `this`, so the object has to stay where it was built. `lines` is declared
  // before `subscription`, so it exists before the first record can arrive and is destroyed after
  // the subscription.
  explicit SevereLines(const std::string& logger)
      : subscription(Logger::get(logger).listen([this](const LogRecord& record) {
          if (record.level == Level::SEVERE) lines.push_back(record.message);
        })) {}
  std::vector<std::string> lines;
  LogSubscription subscription;
};

// The resolver throws a type that require does not swallow, so a single attempt to resolve a
// service would fail the test.
TEST(LocalServicesRequire, AnEmptyListProbesNothing) {
  EXPECT_TRUE(LocalServices::require({}, [](LocalService) -> AbstractService& {
    throw std::logic_error("nothing may be probed");
  }));
}

TEST(LocalServicesRequire, GathersTheHintsOfAllMissingToolsOnce) {
  FakeToolFolder tools("require");
  // The only tool that exists; the other three probes must miss.
  tools.tool("pngquant");
  PdfInfoService pdfInfo({tools.path()}, "");
  PdfToTextService pdfToText({tools.path()}, "");
  PngOptimizeService pngOptimize({tools.path()}, "");
  XmlValidatorService xmlValidator({tools.path()}, "");
  std::map<LocalService, AbstractService*> services = {{LocalService::pdfInfo, &pdfInfo},
                                                       {LocalService::pdfToText, &pdfToText},
                                                       {LocalService::pngOptimize, &pngOptimize},
                                                       {LocalService::xmlValidator, &xmlValidator}};
  // at() throws for a member not in the map, so an unexpected request shows up as a failure.
  auto resolve = [&](LocalService member) -> AbstractService& { return *services.at(member); };

  // pdfInfo and pdfToText raise the same hint, which must appear once. The XML hint follows after
  // a blank line, giving two hints for three missing tools.
  EXPECT_EQ(messageOf([&] {
              LocalServices::require({LocalService::pdfInfo, LocalService::pngOptimize,
                                      LocalService::pdfToText, LocalService::xmlValidator},
                                     resolve);
            }),
            kPopplerHint + "\n\nUse 'sudo apt install libxml2-utils' to install XML toolkit.");
  // It stands after a missing tool in the list, so this shows that the first failure does not stop
  // the probing.
  EXPECT_TRUE(pngOptimize.presence().value_or(false));
  // The missing tools are now known to be absent and report nothing more.
  EXPECT_TRUE(LocalServices::require({LocalService::pdfInfo, LocalService::pdfToText}, resolve));
}

TEST(LocalServicesRequire, TheCrashServiceFailsOnlyTheFirstTime) {
  // One object serves both calls, since the second result depends on what the first left in it.
  CrashService crash;
  auto resolve = [&](LocalService) -> AbstractService& { return crash; };
  const std::string message =
      messageOf([&] { LocalServices::require({LocalService::crash}, resolve); });
  // rfind with position 0 tests for a prefix; whatever follows the first line is left open.
  EXPECT_EQ(message.rfind("Crash service should always throw the first time.\n", 0), 0u) << message;
  EXPECT_TRUE(LocalServices::require({LocalService::crash}, resolve));
}

// No resolver is passed here. The failure is not a missing-tool exception, so require must not
// gather it into a hint.
TEST(LocalServicesRequire, OtherFailuresPassThrough) {
  EXPECT_THROW(LocalServices::require({LocalService::sqlQuery}), std::logic_error);
}

TEST(LocalServiceNames, TextFormNamesTheMember) {
  EXPECT_EQ(toString(LocalService::brew), "LocalService.brew");
  EXPECT_EQ(toString(LocalService::corvaultMount), "LocalService.corvaultMount");
  EXPECT_EQ(toString(LocalService::xmlValidator), "LocalService.xmlValidator");
}

TEST(ExecutableProbe, FindsTheToolOnceAndReportsAMissingOneOnce) {
  FakeToolFolder tools("probe");
  const std::string pdfinfo = tools.tool("pdfinfo");
  PdfInfoService found({tools.path()}, "");
  EXPECT_TRUE(found.isPresent());
  EXPECT_EQ(found.executable(), pdfinfo);
  // With the file gone, a second search would fail, so a true answer can only be the remembered
  // one.
  std::filesystem::remove(pdfinfo);
  EXPECT_TRUE(found.isPresent()) << "the answer is cached";

  SpreadsheetService missing({tools.path()}, "");
  EXPECT_EQ(messageOf([&] { missing.isPresent(); }),
            "Use 'sudo apt install libreoffice' to install LibreOffice.");
  // The first call threw; from now on the same probe answers false.
  EXPECT_FALSE(missing.isPresent());
  EXPECT_EQ(missing.executable(), "");
}

// Both folders hold an ffmpeg. The one given as path variable must win over the one in the folder
// list, so swapping the lookup order would break this test.
TEST(ExecutableProbe, FfmpegIsLookedUpOnTheProcessPathFirst) {
  FakeToolFolder extended("extended");
  FakeToolFolder onPath("path");
  extended.tool("ffmpeg");
  const std::string preferred = onPath.tool("ffmpeg");
  ImagesToMovieService service({extended.path()}, onPath.path());
  EXPECT_TRUE(service.isPresent());
  EXPECT_EQ(service.executable(), preferred);

  ImagesToMovieService missing({}, "");
  EXPECT_EQ(messageOf([&] { missing.isPresent(); }),
            "Use 'sudo apt install ffmpeg to install ffmpeg.");
}

TEST(ImageConverterProbe, ImageMagick7UsesMagick) {
  FakeToolFolder tools("converter");
  // Reports version 7 whatever its arguments are. A convert of that version is not accepted by
  // itself; the probe then wants magick.
  tools.tool("convert", "echo 'Version: ImageMagick 7.1.1-15 Q16-HDRI x86_64'");
  SevereLines logged("PdfToPngService");
  PdfToPngService withoutMagick({tools.path()}, "");
  // Unlike a tool that is not found at all, this case returns false on the first call and explains
  // itself in the log.
  EXPECT_FALSE(withoutMagick.isPresent()) << "no exception, only absent";
  EXPECT_EQ(logged.lines.size(), 1u);
  EXPECT_NE(logged.lines.at(0).find("[WARNING] ImageMagick 7 detected"), std::string::npos);

  const std::string magick = tools.tool("magick");
  // A new probe, built after magick was added to the same folder.
  PdfToJpgService withMagick({tools.path()}, "");
  EXPECT_TRUE(withMagick.isPresent());
  EXPECT_EQ(withMagick.executable(), magick);
}

TEST(ImageConverterProbe, ImageMagick6KeepsConvert) {
  FakeToolFolder tools("converter6");
  // Prints the version only when asked with --version; for other arguments the script ends with a
  // failing status.
  const std::string convert =
      tools.tool("convert", "[ \"$1\" = --version ] && echo 'Version: ImageMagick 6.9.11-60'");
  PdfToJpgService service({tools.path()}, "");
  EXPECT_TRUE(service.isPresent());
  EXPECT_EQ(service.executable(), convert);

  PdfToJpgService missing({}, "");
  EXPECT_EQ(messageOf([&] { missing.isPresent(); }),
            "Use 'sudo apt install imagemagick' to install ImageMagick.");
}

TEST(FileConversionProbe, NeedsAMutoolFrom1_24OrAConverter) {
  struct Case {
    const char* mutoolVersion;  // printed on standard error, as mutool does
    bool withConvert;
    bool raises;
    bool keepsMutool;
  };
  // 1.21.1 is too old and has no convert to fall back on, so it raises. 1.23.10 is also below
  // 1.24, but convert makes the service present without keeping mutool. A pre-release such as
  // 1.24.2-rc1 counts as new enough, and a version that cannot be read counts as no usable mutool.
  const Case cases[] = {
      {"1.21.1", false, true, false},     {"1.24.0", false, false, true},
      {"1.23.10", true, false, false},    {"1.24.2-rc1", false, false, true},
      {"unreadable", false, true, false},
  };
  for (const auto& c : cases) {
    FakeToolFolder tools("mutool");
    // Exits with 3 unless called as "draw -v". The version goes to standard error, so a probe
    // reading only standard output would find none.
    const std::string mutool = tools.tool(
        "mutool", std::string("[ \"$1 $2\" = 'draw -v' ] || exit 3\necho 'mutool version ") +
                      c.mutoolVersion + "' >&2");
    if (c.withConvert) tools.tool("convert", "echo 'Version: ImageMagick 6.9'");
    FileToPreviewService service({}, tools.path());
    if (c.raises) {
      EXPECT_EQ(messageOf([&] { service.isPresent(); }), kConversionHint) << c.mutoolVersion;
      // The hint was raised by the call above; a repeated call only answers false.
      EXPECT_FALSE(service.isPresent());
      continue;
    }
    EXPECT_TRUE(service.isPresent()) << c.mutoolVersion;
    EXPECT_EQ(service.executable(), c.keepsMutool ? mutool : "") << c.mutoolVersion;
  }
}

// A version needs three numbers without leading zeros, and nothing unrelated may follow. A build
// suffix is accepted but left out of the result: 10.2.33+build.7 gives 10, 2, 33.
TEST(SemanticVersion, ReadsOnlyAWholeVersion) {
  EXPECT_EQ(readSemanticVersion("1.24.0"), (std::vector<int>{1, 24, 0}));
  EXPECT_EQ(readSemanticVersion("10.2.33+build.7"), (std::vector<int>{10, 2, 33}));
  EXPECT_FALSE(readSemanticVersion("1.24"));
  EXPECT_FALSE(readSemanticVersion("1.24.0 usage"));
  EXPECT_FALSE(readSemanticVersion("01.2.3"));
}

TEST(BrewProbe, LooksBesideTheHomeFolderAndAgainWhileMissing) {
  FakeToolFolder root("brew");
  std::filesystem::create_directories(root.path() + "/home/anna");
  std::filesystem::create_directories(root.path() + "/home/linuxbrew/.linuxbrew/bin");
  // The first argument is the home folder. Brew is expected in its sibling linuxbrew, so home/anna
  // leads to home/linuxbrew/.linuxbrew/bin.
  BrewService service(root.path() + "/home/anna", "");
  const std::string hint = messageOf([&] { service.isPresent(); });
  EXPECT_NE(hint.find("\nUse the instructions to install."), std::string::npos) << hint;
  // A miss is not remembered, unlike with the executable probes; this lets the same object find
  // brew further down.
  EXPECT_FALSE(service.presence().has_value());
  EXPECT_EQ(messageOf([&] { service.hasOutdatedFormulae(); }), "BrewService is not initialized.");

  const std::string brew = root.path() + "/home/linuxbrew/.linuxbrew/bin/brew";
  // copy_file carries the permissions along, so the copy is executable like the script it came
  // from.
  std::filesystem::copy_file(root.tool("brew", "[ \"$1\" = outdated ] && printf 'jq\\nwget\\n'"),
                             brew);
  EXPECT_TRUE(service.isPresent());
  EXPECT_EQ(service.executable(), brew);
  EXPECT_TRUE(service.hasOutdatedFormulae());
}

TEST(BrewProbe, OutdatedCountsOnlyNonEmptyLines) {
  FakeToolFolder tools("brew-outdated");
  struct Case {
    const char* output;
    bool outdated;
  };
  // The doubled backslash leaves \n for the shell's printf to turn into a line break. Two blank
  // lines before "node" still count as one outdated formula.
  const Case cases[] = {{"", false}, {"\\n", false}, {"git\\n", true}, {"\\n\\nnode", true}};
  for (const auto& c : cases) {
    tools.tool("brew", std::string("printf '") + c.output + "'");
    BrewService service(tools.path(), tools.path());
    // Has to come first, because hasOutdatedFormulae() throws on a probe that has not been run.
    ASSERT_TRUE(service.isPresent());
    EXPECT_EQ(service.hasOutdatedFormulae(), c.outdated) << c.output;
  }
}

// The folder exists from the start but has no entries, which the probe treats as not mounted.
TEST(CorvaultProbe, NeedsAMountedShareWithEntries) {
  FakeToolFolder mount("corvault");
  CorvaultMountService service(mount.path());
  const std::string hint = messageOf([&] { service.isPresent(); });
  EXPECT_EQ(hint.rfind("Be sure to mount the Corvault volume on local path: " + mount.path() +
                           ".\n\nPlace an entry in your /etc/fstab file:\n//",
                       0),
            0u)
      << hint;
  EXPECT_NE(hint.find("/media " + mount.path() + " cifs ro,username="), std::string::npos);
  EXPECT_NE(hint.find(",password=<password>,vers=2.0"), std::string::npos);
  // The miss stays undecided, so the same object can succeed once the share has entries.
  EXPECT_FALSE(service.presence().has_value());

  // Used here just to put an entry in the folder; the script is never run.
  mount.tool("share-entry");
  EXPECT_TRUE(service.isPresent());
}

}  // namespace
