/*
 * Exercises labels, tooltips, disabled wrappers, icon and filled buttons and check boxes as live
 * GTK widgets. A test fills in a fields struct, builds the widget from it and puts it in a
 * TestWindow, then sends clicks or keys and reads back what is shown, what accessibility tools see
 * and how often the callback ran. Later states come from passing a new fields struct to update(),
 * often followed by pump() so that the main loop can handle it. Windows are declared after the
 * widgets they hold, so they are destroyed first.
 */
#include <gtest/gtest.h>

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/treeview.h>

#include <cstdlib>
#include <string>

#include "ferrowin_test/gtk_test.h"
#include "pkg_core/not_implemented_exception.h"
#include "pkg_core/number_text.h"
#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_label.h"

namespace {

using ferrowin_test::TestWindow;

// The test bodies construct GTK widgets as locals, so GTK has to be initialised in SetUp, before a
// body starts.
class KivPartsGui : public ::testing::Test {
 protected:
  void SetUp() override { ferrowin_test::initGtk(); }
};

// Gives null for an empty container and also for one with several children, so a cast of the
// result fails the test instead of picking a wrong child.
Gtk::Widget* onlyChild(Gtk::Container& container) {
  auto children = container.get_children();
  return children.size() == 1 ? children.front() : nullptr;
}

TEST_F(KivPartsGui, LabelShowsTextSwatchOrJsonTreeByWhatTheTextIs) {
  // The pairs mark the borders of each rule. Three or six hex digits after # give a swatch, but
  // the four of "#abcd" stay text. Brackets give a tree only when the content parses, so "{not
  // json}" stays text. The double hyphen in "ab--cd" becomes a soft hyphen in a tile and is left
  // alone in a form.
  const struct {
    std::string text;
    ViewType type;
    bool upper;
    std::string kind;
    std::string shown;  // the label's text, for kind "text"
  } cases[] = {
      {"Kies een map", ViewType::form, false, "text", "Kies een map"},
      {"start", ViewType::form, true, "text", "START"},
      {"#abc", ViewType::form, true, "swatch", ""},
      {"#A1B2C3", ViewType::table, false, "swatch", ""},
      {"#abcd", ViewType::form, false, "text", "#abcd"},
      {"[1,2]", ViewType::form, false, "json", ""},
      {"{not json}", ViewType::form, false, "text", "{not json}"},
      {"ab--cd", ViewType::form, false, "text", "ab--cd"},
      {"ab--cd", ViewType::tile, false, "text", "ab\u00ADcd"},
      {"--", ViewType::table, false, "text", "--"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The text callback refers to the loop's case, which outlives the label made in the same
    // round.
    KivLabel label({.text = [&] { return c.text; }, .viewType = c.type, .upperCase = c.upper});
    TestWindow window(label);
    EXPECT_EQ(label.shownKind(), c.kind);
    // Swatches and trees are checked by kind only here; the rows of a tree have a test of their
    // own below.
    if (c.kind == "text") {
      auto* text = dynamic_cast<Gtk::Label*>(onlyChild(label));
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->get_text(), c.shown);
      // The accessible name follows the text after conversion: "start" with upperCase set is
      // announced as "START".
      EXPECT_EQ(ferrowin_test::accessibleName(*text), c.shown);
    }
  }
}

TEST_F(KivPartsGui, JsonArrayShowsAsOneEntryArrayHoldingTheList) {
  KivLabel label({.text = [] { return std::string("[1,2]"); }});
  TestWindow window(label);
  auto* tree = dynamic_cast<Gtk::TreeView*>(onlyChild(label));
  ASSERT_NE(tree, nullptr);
  // These are the top-level rows only. The list [1,2] has no key of its own, so it hangs under one
  // row keyed "array", and its two elements are that row's children.
  auto rows = tree->get_model()->children();
  ASSERT_EQ(rows.size(), 1u);
  Glib::ustring key;
  rows.begin()->get_value(0, key);
  EXPECT_EQ(key, "array");
  EXPECT_EQ(rows.begin()->children().size(), 2u);
}

TEST_F(KivPartsGui, LabelReadsItsTextAgainOnEveryRebuild) {
  std::string text = "eerste";
  int reads = 0;
  // The label gets a callback, not a string, so a changed variable reaches the screen only when a
  // rebuild calls it again.
  KivLabel label({.text = [&] {
    ++reads;
    return text;
  }});
  TestWindow window(label);
  text = "tweede";
  label.rebuild();
  // The child is looked up after the rebuild, so the check holds whether the rebuild changes the
  // old label or makes a new one.
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(onlyChild(label))->get_text(), "tweede");
  // A lower bound, as one read for the first build and one for the rebuild are needed but more do
  // no harm.
  EXPECT_GE(reads, 2);
}

TEST_F(KivPartsGui, TooltipShowsOnlyWithAMessageAndTheHelpCursorWithIt) {
  // An event box has a GDK window of its own, so each cursor can be read without the other box or
  // the page taking part.
  Gtk::EventBox withMessage;
  Gtk::EventBox withoutMessage;
  Gtk::Box box;
  box.pack_start(withMessage);
  box.pack_start(withoutMessage);
  kivSetTooltip(withMessage, [] { return std::string("/data/projecten/week 12"); });
  // An empty message counts as no message: neither tooltip nor cursor is set.
  kivSetTooltip(withoutMessage, [] { return std::string(); });
  TestWindow window(box);
  EXPECT_TRUE(withMessage.get_has_tooltip());
  EXPECT_EQ(withMessage.get_tooltip_text(), "/data/projecten/week 12");
  EXPECT_FALSE(withoutMessage.get_has_tooltip());
  EXPECT_NE(gdk_window_get_cursor(withMessage.get_window()->gobj()), nullptr) << "the help cursor";
  // A null cursor means that none is set on this window and that it shows its parent's.
  EXPECT_EQ(gdk_window_get_cursor(withoutMessage.get_window()->gobj()), nullptr);
}

// A widget without a window of its own draws in an ancestor's, and get_window() then returns that
// ancestor's window. A cursor set there would show over the whole page, so the cursor may go only
// on windows that kivOwnWindows() reports.
TEST_F(KivPartsGui, TheHelpCursorStaysOnTheWidgetsOwnWindowNeverAnAncestors) {
  Gtk::Label label("zonder eigen venster");
  Gtk::Button button("knop");
  KivDisabled invisible;  // an event box without a visible window
  Gtk::Label inside("binnen");
  invisible.add(inside);
  Gtk::Box box(Gtk::ORIENTATION_VERTICAL);
  box.pack_start(label);
  box.pack_start(button);
  box.pack_start(invisible);
  kivSetTooltip(label, [] { return std::string("uitleg"); });
  kivSetTooltip(button, [] { return std::string("uitleg"); });
  kivSetTooltip(invisible, [] { return std::string("uitleg"); });
  TestWindow window(box);
  GdkWindow* top = window.window().get_window()->gobj();
  // The rest of the test has meaning only if the label really lacks a window, hence the assertion
  // first.
  ASSERT_FALSE(label.get_has_window());
  EXPECT_EQ(gdk_window_get_cursor(top), nullptr) << "the page took the help cursor";
  EXPECT_TRUE(label.get_has_tooltip());
  // With no window to carry it the label goes without the help cursor, but it keeps its tooltip.
  EXPECT_TRUE(kivOwnWindows(label).empty());

  for (Gtk::Widget* part :
       {static_cast<Gtk::Widget*>(&button), static_cast<Gtk::Widget*>(&invisible)}) {
    // Both parts draw in the parent's window but have one window of their own that takes the
    // input; that is where the cursor belongs.
    const std::vector<GdkWindow*> own = kivOwnWindows(*part);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_NE(own[0], top);
    EXPECT_NE(gdk_window_get_cursor(own[0]), nullptr) << "the help cursor";
  }
  // Taking the message away takes the cursor away; a new window gets it again.
  kivSetTooltip(button, [] { return std::string(); });
  // The windows are asked for again at each check instead of being kept, because the realize step
  // below replaces them.
  EXPECT_EQ(gdk_window_get_cursor(kivOwnWindows(button).at(0)), nullptr);
  kivSetTooltip(button, [] { return std::string("weer"); });
  // Unrealizing destroys the button's GDK windows and realizing makes new ones without a cursor,
  // so the cursor has to be set again at that moment and not just when the tooltip is given.
  gtk_widget_unrealize(GTK_WIDGET(button.gobj()));
  gtk_widget_realize(GTK_WIDGET(button.gobj()));
  EXPECT_NE(gdk_window_get_cursor(kivOwnWindows(button).at(0)), nullptr);
  EXPECT_EQ(gdk_window_get_cursor(top), nullptr);
}

// A click of the real pointer (through the X server's test extension) at the
// widget's centre, the pointer resting on it a moment first.
void realClick(Gtk::Widget& widget) {
  int x = 0;
  int y = 0;
  widget.get_window()->get_origin(x, y);
  // A button draws in its parent's window, so the window's origin alone is not the button's place;
  // the allocation's offset has to be added. With origin (100, 50) and an allocation of 40 by 20
  // at (10, 5), the click lands at (130, 65).
  const Gtk::Allocation at = widget.get_allocation();
  const std::string command = "xdotool mousemove --sync " +
                              intToText(x + at.get_x() + at.get_width() / 2) + " " +
                              intToText(y + at.get_y() + at.get_height() / 2) +
                              " sleep 0.2 click 1";
  // The call blocks, so the main loop handles none of the events until the pump below. A failed
  // assertion leaves this helper only; the calling test goes on.
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ferrowin_test::pump(std::chrono::milliseconds(200));
}

TEST_F(KivPartsGui, AnIconButtonShownAgainWithNewFieldsStillTakesClicksOnItsIcon) {
  int presses = 0;
  KivIconButton button({.onPressed = [&] { ++presses; }, .icon = KivIcons::edit});
  KivCheckBox box({.value = false, .onChanged = [&](bool) { ++presses; }});
  Gtk::Box row(Gtk::ORIENTATION_HORIZONTAL, 20);
  row.pack_start(button, false, false);
  row.pack_start(box, false, false);
  TestWindow window(row, 200, 100);
  realClick(button.button());
  // The pointer now still rests on the button, so the update below swaps the icon underneath it,
  // which synthetic clicks would not reproduce.
  EXPECT_EQ(presses, 1);
  // As a tile or a check box is shown again: a new icon in the button.
  button.update({.onPressed = [&] { ++presses; }, .icon = KivIcons::edit, .iconSize = 18});
  box.update({.value = true, .onChanged = [&](bool) { ++presses; }});
  ferrowin_test::pump();
  realClick(button.button());
  realClick(box.button());
  // One press before the updates, then one from each of the two widgets after them.
  EXPECT_EQ(presses, 3) << "the new icon took the clicks";
}

TEST_F(KivPartsGui, UnbuiltViewTypesFail) {
  for (ViewType type : {ViewType::unused1, ViewType::unused3}) {
    // The exception comes from the constructor itself; the label is never placed in a window or
    // drawn.
    EXPECT_THROW(KivLabel({.text = [] { return std::string("x"); }, .viewType = type}),
                 NotImplementedException);
  }
}

// GTK multiplies the opacity of nested widgets, so two parts at 0.5 would show at 0.25. Only the
// outermost disabled part therefore dims, while each one blocks clicks by itself.
TEST_F(KivPartsGui, NestedDisabledPartsDimOnceAndBothBlockClicks) {
  KivDisabled outer(true);
  KivDisabled inner(true);
  int presses = 0;
  KivIconButton button({.onPressed = [&] { ++presses; }, .icon = KivIcons::add});
  inner.add(button);
  outer.add(inner);
  TestWindow window(outer);
  EXPECT_NEAR(outer.get_opacity(), 0.5, 0.01);
  EXPECT_DOUBLE_EQ(inner.get_opacity(), 1.0);
  ferrowin_test::click(button.button());
  EXPECT_EQ(presses, 0);

  // The inner part has to notice that its surroundings changed: its own flag stays true, yet its
  // opacity goes from 1.0 to 0.5.
  outer.setDisabled(false);
  EXPECT_DOUBLE_EQ(outer.get_opacity(), 1.0);
  EXPECT_NEAR(inner.get_opacity(), 0.5, 0.01)
      << "the inner part dims once the outer one no longer does";
  ferrowin_test::click(button.button());
  EXPECT_EQ(presses, 0);

  // Only with both flags off does the click reach the button.
  inner.setDisabled(false);
  ferrowin_test::click(button.button());
  EXPECT_EQ(presses, 1);
}

TEST_F(KivPartsGui, IconButtonPressesOnClickAndKeyUnlessDisabled) {
  int presses = 0;
  KivIconButton button(
      {.onPressed = [&] { ++presses; }, .icon = KivIcons::bugReport, .accessibleName = "Feedback"});
  TestWindow window(button);
  EXPECT_EQ(ferrowin_test::accessibleName(button.button()), "Feedback");
  EXPECT_EQ(ferrowin_test::accessibleRole(button.button()), ATK_ROLE_PUSH_BUTTON);
  ferrowin_test::click(button.button());
  EXPECT_EQ(presses, 1);
  ferrowin_test::pressKey(button.button(), GDK_KEY_space);
  EXPECT_EQ(presses, 2);

  // Disabling dims the whole widget and stops both ways of pressing, so the count stays at 2
  // although a callback is still given.
  button.update({.onPressed = [&] { ++presses; }, .icon = KivIcons::bugReport, .disabled = true});
  ferrowin_test::pump();
  EXPECT_NEAR(button.get_opacity(), 0.5, 0.01);
  ferrowin_test::click(button.button());
  ferrowin_test::pressKey(button.button(), GDK_KEY_space);
  EXPECT_EQ(presses, 2);
}

TEST_F(KivPartsGui, AClickOnTheIconPressesTheButtonAfterEveryRebuild) {
  // The icon is the button's centre; a rebuild makes it anew inside the
  // shown button.
  int presses = 0;
  KivIconButton icon({.onPressed = [&] { ++presses; }, .icon = KivIcons::add, .iconSize = 40});
  KivFilledButton filled({.onPressed = [&] { ++presses; },
                          .icon = KivIcons::folder,
                          .iconSize = 40,
                          .horizontalPadding = 4});
  Gtk::Box box(Gtk::ORIENTATION_HORIZONTAL, 20);
  box.pack_start(icon, false, false);
  box.pack_start(filled, false, false);
  TestWindow window(box);
  for (int rebuild = 0; rebuild < 3; ++rebuild) {
    SCOPED_TRACE(rebuild);
    ASSERT_NE(icon.shownIcon(), nullptr);
    // The icon is fetched in each round, since the update at the end of the round replaces it and
    // an older pointer could be left dangling. The cast is needed because shownIcon() gives a
    // const pointer and click() takes a mutable widget.
    ferrowin_test::click(*const_cast<KivIcon*>(icon.shownIcon()));
    // This button has no label, so its centre falls on the icon as well.
    ferrowin_test::click(filled.button());
    // Both buttons add to one counter, giving 2, 4 and 6 over the three rounds.
    EXPECT_EQ(presses, 2 * (rebuild + 1));
    icon.update({.onPressed = [&] { ++presses; }, .icon = KivIcons::add, .iconSize = 40});
    filled.update({.onPressed = [&] { ++presses; },
                   .icon = KivIcons::folder,
                   .iconSize = 40,
                   .horizontalPadding = 4});
    ferrowin_test::pump();
  }
}

TEST_F(KivPartsGui, DisabledButtonsAreInsensitiveAndOutOfTheKeyboardsReach) {
  int presses = 0;
  KivIconButton before({.onPressed = [&] { ++presses; }, .icon = KivIcons::add});
  KivFilledButton disabled({.onPressed = [&] { ++presses; },
                            .label = [] { return std::string("Start"); },
                            .disabled = true});
  KivIconButton after({.onPressed = [&] { ++presses; }, .icon = KivIcons::remove});
  Gtk::Box box(Gtk::ORIENTATION_HORIZONTAL, 8);
  box.pack_start(before, false, false);
  box.pack_start(disabled, false, false);
  box.pack_start(after, false, false);
  TestWindow window(box);
  // The state set is a snapshot that comes with a reference of its own, so it has to be released
  // after reading.
  AtkStateSet* states = atk_object_ref_state_set(disabled.button().get_accessible()->gobj());
  EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_SENSITIVE));
  EXPECT_FALSE(atk_state_set_contains_state(states, ATK_STATE_ENABLED));
  g_object_unref(states);
  ferrowin_test::click(disabled.button());
  EXPECT_EQ(presses, 0);
  // Tab from the first button passes the disabled one by.
  ferrowin_test::real_input::focusWindowOf(GTK_WIDGET(box.gobj()));
  // Grabbing the focus only picks the widget inside its window. Real keys arrive, and has_focus()
  // is true, only when the window itself has the keyboard, which is why the window is focused
  // first.
  before.button().grab_focus();
  ferrowin_test::real_input::key(GDK_KEY_Tab);
  EXPECT_TRUE(after.button().has_focus());
  ferrowin_test::real_input::key(GDK_KEY_space);
  // The space went to the third button: the first would give the same count, so the focus check
  // above is what tells them apart.
  EXPECT_EQ(presses, 1);

  // Leaving out the disabled field enables the button again, as the new fields do not inherit the
  // old flag.
  disabled.update({.onPressed = [&] { ++presses; }, .label = [] { return std::string("Start"); }});
  ferrowin_test::pump();
  EXPECT_TRUE(disabled.button().is_sensitive());
  ferrowin_test::click(disabled.button());
  EXPECT_EQ(presses, 2);
}

TEST_F(KivPartsGui, IconButtonShowsIconAndCaptionByTheShowIconRule) {
  // The flag matters only when there is a caption: false then hides the icon. Without a caption
  // the icon stays even with the flag at false, since the button would otherwise be empty. An
  // unset flag acts as true.
  const struct {
    std::optional<bool> flag;
    bool caption;
    bool icon;
  } cases[] = {
      {std::nullopt, true, true}, {false, true, false}, {false, false, true}, {true, true, true}};
  for (const auto& c : cases) {
    KivIconButton::Fields fields{
        .icon = KivIcons::add, .extension = KivButtonThemeExtension{.iconButtonShowsIcon = c.flag}};
    if (c.caption) fields.label = [] { return std::string("Toevoegen"); };
    KivIconButton button(fields);
    TestWindow window(button);
    EXPECT_EQ(button.shownIcon() != nullptr, c.icon);
    // An assertion, because the caption is dereferenced below.
    ASSERT_EQ(button.shownCaption() != nullptr, c.caption);
    if (c.caption) {
      // Capitals are for display only; the accessible name keeps the caption as the caller wrote
      // it.
      EXPECT_EQ(button.shownCaption()->get_text(), "TOEVOEGEN");
      EXPECT_EQ(ferrowin_test::accessibleName(button.button()), "Toevoegen");
    }
  }
}

TEST_F(KivPartsGui, FilledButtonContentTooltipAndAlignment) {
  int presses = 0;
  // A tooltip equal to the caption adds nothing and is dropped. Icon and caption together align at
  // the start, while either one alone is centred. The content colour follows the fill: black on
  // 0xFFFFEB3B and 0xFFFFFFFF, white on the other two.
  const struct {
    std::optional<KivIcons> icon;
    std::string caption;
    std::string tooltip;
    KivColor fill;
    bool hasTooltip;
    Gtk::Align align;
    KivColor content;
  } cases[] = {
      {KivIcons::play, "Start", "Start", 0xFFFFEB3B, false, Gtk::ALIGN_START, kKivBlack},
      {KivIcons::play, "Start", "Start de taak", 0xFF1A237E, true, Gtk::ALIGN_START, kKivWhite},
      {KivIcons::folder, "", "Kies een map", 0xFFED2E1C, true, Gtk::ALIGN_CENTER, kKivWhite},
      {std::nullopt, "Stop", "", 0xFFFFFFFF, false, Gtk::ALIGN_CENTER, kKivBlack},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption + "/" + c.tooltip);
    KivFilledButton::Fields fields{.onPressed = [&] { ++presses; },
                                   .icon = c.icon,
                                   .tooltip = [&] { return c.tooltip; },
                                   .color = c.fill};
    // The label stays unset for an icon-only button, instead of becoming a callback that returns
    // an empty string.
    if (!c.caption.empty()) fields.label = [&] { return c.caption; };
    KivFilledButton button(fields);
    TestWindow window(button);
    EXPECT_EQ(button.button().get_has_tooltip(), c.hasTooltip);
    EXPECT_EQ(button.contentAlignment(), c.align);
    EXPECT_EQ(button.contentColor(), c.content);
    // This also covers the button without a caption, which must still have a name to announce.
    EXPECT_FALSE(ferrowin_test::accessibleName(button.button()).empty());
    ferrowin_test::click(button.button());
  }
  // One click in each of the four cases.
  EXPECT_EQ(presses, 4);
}

// The box passes on the opposite of the value it was given and does not change itself. A caller
// that wants to see the box ticked has to call update() with the new value.
TEST_F(KivPartsGui, CheckBoxReportsTheNegatedValueAndKeepsNoState) {
  std::vector<bool> reported;
  KivCheckBox box({.value = false,
                   .onChanged = [&](bool value) { reported.push_back(value); },
                   .accessibleName = "Dry run"});
  TestWindow window(box);
  EXPECT_EQ(ferrowin_test::accessibleRole(box.button()), ATK_ROLE_CHECK_BOX);
  EXPECT_EQ(ferrowin_test::accessibleName(box.button()), "Dry run");
  EXPECT_EQ(box.shownIcon()->icon(), KivIcons::checkboxUnchecked);
  // Asks for a fresh state set at each call, as an earlier one would not show later changes.
  const auto checked = [&] {
    AtkStateSet* states = atk_object_ref_state_set(box.button().get_accessible()->gobj());
    const bool result = atk_state_set_contains_state(states, ATK_STATE_CHECKED);
    g_object_unref(states);
    return result;
  };
  EXPECT_FALSE(checked());
  ferrowin_test::click(box.button());
  ferrowin_test::click(box.button());
  // Two clicks on a box still showing false both report true; a box that flipped itself would
  // report true and then false.
  EXPECT_EQ(reported, (std::vector<bool>{true, true})) << "the caller holds the value";
  EXPECT_FALSE(checked()) << "the state is the value shown, not the clicks";

  box.update({.value = true, .onChanged = [&](bool value) { reported.push_back(value); }});
  EXPECT_EQ(box.shownIcon()->icon(), KivIcons::checkboxChecked);
  EXPECT_TRUE(checked());
  ferrowin_test::pressKey(box.button(), GDK_KEY_space);
  // The box now shows true, so the negated value is false. This is the third report, and the
  // disabled box below must not add a fourth.
  EXPECT_EQ(reported.back(), false);

  box.update({.value = true, .disabled = true, .onChanged = [&](bool value) {
                reported.push_back(value);
              }});
  ferrowin_test::click(box.button());
  EXPECT_EQ(reported.size(), 3u);
}

}  // namespace
