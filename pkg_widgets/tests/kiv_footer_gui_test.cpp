/*
 * Tests the footer's parts in real windows: the version link, the build line, the package page and
 * the about dialog. An opener that only records addresses stands in for the browser, so a click
 * can be checked by what it would have opened. Most changes are awaited through the main loop,
 * because animation and dialogs advance there.
 */
#include <gtest/gtest.h>

#include <gtkmm/aboutdialog.h>

#include "ferrowin_test/gtk_test.h"
#include "pkg_core/kiv_environment.h"
#include "pkg_widgets/kiv_footer.h"
#include "pkg_widgets/kiv_screen_host.h"

namespace {

class KivFooterGui : public ::testing::Test {
 protected:
  void SetUp() override { ferrowin_test::initGtk(); }
  std::vector<std::string> opened;
  // Captures the fixture, so the addresses from all widgets of one test land in the same list, in
  // click order.
  KivUriOpener opener = [this](const std::string& uri) { opened.push_back(uri); };
};

TEST_F(KivFooterGui, VersionCheckShowsALinkAFailureOrNothing) {
  KivParcelryVersion version({.openUri = opener, .language = [] { return std::string("en"); }});
  ferrowin_test::TestWindow window(version);
  EXPECT_TRUE(version.get_children().empty());

  version.showOutcome({.downloadUrl = std::nullopt, .downloadText = std::nullopt, .failed = true});
  ASSERT_NE(version.failureIcon(), nullptr);
  EXPECT_EQ(version.failureIcon()->get_tooltip_text(), "Could not fetch version info");
  EXPECT_EQ(version.downloadLink(), nullptr);

  // Both can be set at once: kivRunVersionCheck keeps a link it found when the recording request
  // after it fails.
  version.showOutcome({.downloadUrl = std::string("https://parcels.example/packages/pellmoor"),
                       .downloadText = std::string("Download 1.3.0"),
                       .failed = true});
  ASSERT_NE(version.downloadLink(), nullptr);
  EXPECT_EQ(version.failureIcon(), nullptr) << "the link wins over the failure";
  EXPECT_EQ(version.downloadLink()->get_text(), "Download 1.3.0");
  EXPECT_EQ(ferrowin_test::accessibleName(*version.linkButton()), "Download 1.3.0");
  EXPECT_EQ(ferrowin_test::accessibleRole(*version.linkButton()), ATK_ROLE_LINK);
  // Grey is the colour the pulse starts from, so any other colour proves that it has begun.
  EXPECT_TRUE(ferrowin_test::pumpUntil([&] {
    return version.downloadLink()->currentColor() != KivColor(0xFF9E9E9E);
  })) << "the link pulses";
  ferrowin_test::click(*version.linkButton());
  EXPECT_EQ(opened, (std::vector<std::string>{"https://parcels.example/packages/pellmoor"}));

  // An empty outcome must also remove the link shown before, not just add nothing.
  version.showOutcome({});
  EXPECT_TRUE(version.get_children().empty());
}

TEST_F(KivFooterGui, BlinkTextWithTimesComesToRestAtItsBeginColour) {
  BlinkText text("Download 2.0.0", KivColor(0xFF9E9E9E), KivColor(0xFFED2E1C),
                 std::chrono::milliseconds(40), 2);
  ferrowin_test::TestWindow window(text);
  // Waits for a changed colour first; without that, text that never pulsed would pass the checks
  // below as well.
  ASSERT_TRUE(
      ferrowin_test::pumpUntil([&] { return text.currentColor() != KivColor(0xFF9E9E9E); }));
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return !text.pulsing(); }));
  EXPECT_EQ(text.currentColor(), KivColor(0xFF9E9E9E));
}

TEST_F(KivFooterGui, BuildLineAndPackagePageFollowTheProvidedRecord) {
  Gtk::Box box;
  KivBuildVersionText line({});
  KivParcelryPage page(opener);
  KivScreenHost host(box);
  auto record = std::make_shared<KivBuildVersion>("pellmoor", "Build 2026-09-29 - 01:16:27",
                                                  "Revision 7", "Version 2.3.4");
  // The record is placed under the host's root and attached to the box before the line and the
  // page are packed, so both find it through their parents.
  KivBuildContext& provided = KivProvider<KivBuildVersion>::place(
      host.root(), {.create = [record](KivBuildContext&) { return record; }});
  KivScreenHost::attach(box, provided);
  box.pack_start(line);
  box.pack_start(page);
  ferrowin_test::TestWindow window(box);
  EXPECT_EQ(line.text().get_text(),
            "Build 2026-09-29 - 01:16:27 \u2022 Revision 7 \u2022 Version 2.3.4");
  EXPECT_EQ(ferrowin_test::accessibleName(page), "parcelry");
  ferrowin_test::click(page);
  // The page's address ends in the package name from the record, which shows that it reads the
  // same record as the line.
  EXPECT_EQ(opened, (std::vector<std::string>{kPackageServerUrl() + "/packages/pellmoor"}));
}

TEST_F(KivFooterGui, WithoutARecordTheDefaultOneShows) {
  Gtk::Box box;
  KivBuildVersionText line({});
  KivParcelryPage page(opener);
  box.pack_start(line);
  box.pack_start(page);
  ferrowin_test::TestWindow window(box);
  // With no provider above them, both parts fall back on a default record: the epoch as build
  // time, zero versions and the package name "unknown".
  EXPECT_EQ(line.text().get_text(),
            "Build 1970-01-01 - 00:00:00 \u2022 Revision 0 \u2022 Version 0.0.0");
  ferrowin_test::click(page);
  EXPECT_EQ(opened, (std::vector<std::string>{kPackageServerUrl() + "/packages/unknown"}));
}

TEST_F(KivFooterGui, AboutOpensItsDialogWithoutBlockingAndClosesIt) {
  KivAbout about("Pellmoor");
  ferrowin_test::TestWindow window(about);
  // No language is given here, and the text is Dutch; the version check above asked for English
  // explicitly.
  EXPECT_EQ(about.get_tooltip_text(), "Over Pellmoor");
  EXPECT_EQ(ferrowin_test::accessibleName(about), "Over Pellmoor");
  ferrowin_test::click(about);
  // That the test gets past the click shows the dialog does not run a loop of its own; it appears
  // while the main loop is pumped.
  ASSERT_TRUE(ferrowin_test::pumpUntil(
      [&] { return about.dialog() != nullptr && about.dialog()->get_visible(); }));
  auto* dialog = dynamic_cast<Gtk::AboutDialog*>(about.dialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->get_program_name(), "Pellmoor");
  // The dialog joins build and revision with a comma and leaves out the version part that the
  // footer line shows.
  EXPECT_EQ(dialog->get_version(), "Build 1970-01-01 - 00:00:00, Revision 0");
  EXPECT_NE(std::string(dialog->get_copyright()).find("1970"), std::string::npos);
  // This is the response GTK sends when the user closes the window. Afterwards dialog() must
  // become null, so a closed dialog is let go and not merely hidden.
  dialog->response(Gtk::RESPONSE_DELETE_EVENT);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return about.dialog() == nullptr; }));
}

}  // namespace
