#include <gtest/gtest.h>

#include "ferrowin_test/accessible_tree.h"
#include "ferrowin_test/gtk_test.h"
#include "ferrowin_test/scratch_folder.h"
#include "pkg_icons/kiv_icon_licences.h"
#include "pkg_simple_runner/runner_licence.h"
#include "pkg_widgets/kiv_footer.h"
#include "pkg_widgets/kiv_screen_host.h"

namespace {

// The first shown widget below `root` (itself included) that `match` accepts.
template <class W>
W* findShown(Gtk::Widget& root, const std::function<bool(W&)>& match) {
  if (!root.get_mapped()) return nullptr;
  if (auto* widget = dynamic_cast<W*>(&root); widget != nullptr && match(*widget)) return widget;
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (W* found = findShown<W>(*child, match)) return found;
    }
  }
  return nullptr;
}

// A heading of the licence list: the name underlined.
std::string heading(const std::string& name) {
  std::string rule;
  for (std::size_t i = 0; i < name.size(); ++i) rule += "\u2500";
  return name + "\n" + rule + "\n";
}

TEST(RunnerAbout, TheLicenceViewListsTheNoticeOfRightsAndTheIconLicences) {
  ferrowin_test::initGtk();
  const KivBuildVersion version("pellmoor", "Build 2026-09-29 - 01:16:27", "Revision 7",
                                "Version 2.3.4");
  // What the runner registers at start.
  initRunnerLicence(version);
  registerKivIconLicences();

  Gtk::Box box;
  KivAbout about("Pellmoor", [] { return std::string("en"); });
  KivScreenHost host(box);
  auto record = std::make_shared<KivBuildVersion>(version);
  KivBuildContext& provided = KivProvider<KivBuildVersion>::place(
      host.root(), {.create = [record](KivBuildContext&) { return record; }});
  KivScreenHost::attach(box, provided);
  box.pack_start(about);
  ferrowin_test::TestWindow window(box);

  ferrowin_test::click(about);
  ASSERT_TRUE(ferrowin_test::pumpUntil(
      [&] { return about.dialog() != nullptr && about.dialog()->get_mapped(); }));
  auto* dialog = dynamic_cast<Gtk::AboutDialog*>(about.dialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ferrowin_test::accessibleName(*dialog), "About Pellmoor");
  EXPECT_EQ(std::string(dialog->get_copyright()), "\u00A9 2026 Vantorel");
  // A screen reader finds none of the lines and buttons the dialog keeps
  // hidden (comments, website, credits), and every part holding a control
  // named.
  const auto faults = ferrowin_test::accessibleFaults(GTK_WIDGET(dialog->gobj()), true);
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);

  auto* licenceButton = findShown<Gtk::ToggleButton>(
      *dialog, [](Gtk::ToggleButton& button) { return button.get_label() == "License"; });
  ASSERT_NE(licenceButton, nullptr) << "the dialog offers no licence button";
  EXPECT_EQ(ferrowin_test::accessibleName(*licenceButton), "License");
  ferrowin_test::click(*licenceButton);
  Gtk::TextView* view = nullptr;
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] {
    view = findShown<Gtk::TextView>(*dialog, [](Gtk::TextView&) { return true; });
    return view != nullptr;
  })) << "the licence view does not show";
  ferrowin_test::pump(std::chrono::milliseconds(800));  // the page's cross-fade
  const std::string shown = view->get_buffer()->get_text();
  const auto licenceFaults = ferrowin_test::accessibleFaults(GTK_WIDGET(dialog->gobj()), true);
  EXPECT_TRUE(licenceFaults.empty()) << testing::PrintToString(licenceFaults);

  // The notice of rights first, under the package's name, then the icons': a
  // glyph font with its project's licence text, or its licence's name where
  // the project publishes no licence file.
  EXPECT_EQ(shown.rfind(heading("pellmoor") + "\u00A9 2026 Vantorel. All rights reserved.\n", 0),
            0u)
      << shown.substr(0, 200);
  for (const std::string& part :
       {heading("lucide-static") + "ISC License\n\nCopyright (c) 2026 Lucide Icons",
        heading("react-native-vector-icons") + "The MIT License (MIT)",
        heading("@material-design-icons/font"), std::string("Apache License"),
        heading("Feather") + "The MIT License (MIT)\n\nCopyright (c) 2013-2017 Cole Bemis",
        heading("FontAwesome (4.7)") + "SIL Open Font License 1.1 (Dave Gandy)\n"}) {
    EXPECT_NE(shown.find(part), std::string::npos) << part;
  }

  ferrowin_test::ScratchFolder scratch;
  const auto screenshot = scratch.file("about-licences.png");
  ferrowin_test::snapshot(*dialog)->write_to_png(screenshot.string());
  EXPECT_TRUE(std::filesystem::file_size(screenshot) > 0);

  dialog->response(Gtk::RESPONSE_DELETE_EVENT);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return about.dialog() == nullptr; }));
}

}  // namespace
