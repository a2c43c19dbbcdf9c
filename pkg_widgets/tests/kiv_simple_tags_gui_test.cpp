/*
 * Drives a row of tags in a GTK test window and checks what a user meets: their order, which of
 * the tap and edit handlers runs, text cut-off, fade-in, keyboard focus and what assistive
 * technology is told. A test fills in the fields, builds the widget, shows it in a window and then
 * takes raw box pointers from containers() to click, press keys or read opacity. The handlers
 * write into lists of the fixture, which are compared afterwards. An update can replace boxes, so
 * the pointers are fetched again after it. The fade curve itself is tested as a plain function,
 * without a window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ferrowin_test/gtk_test.h"
#include "pkg_widgets/kiv_simple_tags.h"

namespace {

// GoogleTest makes a new fixture object for each test, so both lists start empty. The handlers
// hold references to them, which stay valid because the tags are locals of the test body and go
// first.
class KivSimpleTagsGui : public ::testing::Test {
 protected:
  // GTK must be initialised before a widget is constructed, and SetUp runs before the test body
  // does that.
  void SetUp() override { ferrowin_test::initGtk(); }
  std::vector<std::string> taps;
  std::vector<std::string> edits;
};

TEST_F(KivSimpleTagsGui, TagsShowInOrderAndReportTapsAndEdits) {
  KivSimpleTags tags({.tags = {"verdeellijst A", "verdeellijst B", "verdeellijst C"},
                      .onTap = [&](const std::string& tag) { taps.push_back(tag); },
                      .onEdit = [&](const std::string& tag) { edits.push_back(tag); },
                      .decorationBuilder =
                          [](const std::string& tag) {
                            // back() needs a non-empty tag. Of the three tags here only
                            // "verdeellijst B" ends in B and gets the grey fill.
                            return KivBorderDecoration::allRound(
                                kKivBlack, tag.back() == 'B' ? KivColor(0xFFE0E0E0) : kKivWhite, 5);
                          }});
  ferrowin_test::TestWindow window(tags, 900, 300);
  auto boxes = tags.containers();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0]->text().get_text(), "verdeellijst A");
  EXPECT_EQ(ferrowin_test::accessibleName(*boxes[2]), "verdeellijst C");
  // No editNameBuilder is given, so this is the default name: "edit " followed by the tag.
  EXPECT_EQ(ferrowin_test::accessibleName(boxes[1]->editButton().button()), "edit verdeellijst B");
  ferrowin_test::click(boxes[1]->text());
  ferrowin_test::click(boxes[2]->editButton().button());
  // One click on B's text and one on C's icon: each list holds exactly one entry, so neither click
  // also reached the other handler.
  EXPECT_EQ(taps, (std::vector<std::string>{"verdeellijst B"}));
  EXPECT_EQ(edits, (std::vector<std::string>{"verdeellijst C"}));
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return boxes[0]->get_opacity() > 0.99; }));
}

TEST_F(KivSimpleTagsGui, WithoutTapHandlerOnlyTheEditIconResponds) {
  // onTap is left out, so the click on the text below must pass without effect.
  KivSimpleTags tags(
      {.tags = {"lijst"}, .onEdit = [&](const std::string& tag) { edits.push_back(tag); }});
  ferrowin_test::TestWindow window(tags, 600, 200);
  auto* box = tags.containers().at(0);
  ferrowin_test::click(box->text());
  ferrowin_test::click(box->editButton().button());
  EXPECT_TRUE(taps.empty());
  EXPECT_EQ(edits, (std::vector<std::string>{"lijst"}));
}

TEST_F(KivSimpleTagsGui, LongTextIsCutAfterFourLinesAndAnEmptyListShowsNothing) {
  std::string longText;
  // 40 times 7 characters gives 280, far more than four lines of a 240 pixel wide box can hold.
  for (int i = 0; i < 40; ++i) longText += "winkel ";
  KivSimpleTags tags({.tags = {longText, "kort"}});
  ferrowin_test::TestWindow window(tags, 900, 300);
  auto boxes = tags.containers();
  // Pango reports here whether text was really cut, not merely whether cutting is switched on, so
  // the short tag must answer false.
  EXPECT_TRUE(pango_layout_is_ellipsized(boxes[0]->text().get_layout()->gobj()));
  EXPECT_FALSE(pango_layout_is_ellipsized(boxes[1]->text().get_layout()->gobj()));
  EXPECT_EQ(boxes[0]->text().get_allocated_width(), 240);

  // Fields without tags remove the boxes, so the pointers in `boxes` must not be used from here
  // on.
  tags.update({});
  EXPECT_TRUE(tags.containers().empty());
}

TEST_F(KivSimpleTagsGui, ATagFadesInOnceAndLaterUpdatesKeepItsBox) {
  // The builder runs after this lambda has returned, so it captures the fill by value.
  auto fieldsWith = [](std::vector<std::string> shown, KivColor fill) {
    return KivSimpleTags::Fields{
        .tags = std::move(shown),
        .decorationBuilder =
            [fill](const std::string&) {
              return KivBorderDecoration::allRound(kKivBlack, fill, 5);
            },
        .textStyleBuilder =
            [](const std::string& tag) { return KivTagTextStyle{.bold = tag == "B"}; }};
  };
  KivSimpleTags tags(fieldsWith({"A", "B"}, kKivWhite));
  ferrowin_test::TestWindow window(tags, 900, 300);
  KivSimpleTagsContainer* first = tags.containers().at(0);
  // A has to be opaque before the updates; otherwise a dip below could be the tail of its first
  // fade instead of a restarted one.
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return first->get_opacity() > 0.999; }));

  // Two updates, as two clicks on tiles make: the shown tags stay opaque.
  tags.update(fieldsWith({"A", "B"}, KivColor(0xFFE0E0E0)));
  tags.update(fieldsWith({"A", "B", "C"}, kKivWhite));
  auto boxes = tags.containers();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0], first) << "the box of A was made again";
  double lowest = 1;
  // The condition doubles as a sampler: at each poll it records the lowest opacity of A and B, and
  // it ends the wait once C is opaque. A fade that restarted on A or B would pull `lowest` down
  // from 1 towards 0. The result is not used here, since the opacity of C is checked below.
  ferrowin_test::pumpUntil(
      [&] {
        lowest = std::min({lowest, boxes[0]->get_opacity(), boxes[1]->get_opacity()});
        return boxes[2]->get_opacity() > 0.999;
      },
      std::chrono::milliseconds(2000));
  EXPECT_GT(lowest, 0.999) << "a tag shown before faded in again";
  EXPECT_GT(boxes[2]->get_opacity(), 0.999) << "the new tag fades in";
  EXPECT_EQ(boxes[2]->tag(), "C");

  // A changed list keeps what stays in front and drops the rest.
  tags.update(fieldsWith({"A", "C"}, kKivWhite));
  boxes = tags.containers();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], first);
  EXPECT_EQ(boxes[1]->tag(), "C");
  // The tag and the drawn text are checked separately, as a box could report C while still showing
  // B.
  EXPECT_EQ(boxes[1]->text().get_text(), "C");
}

// atk_object_ref_state_set returns a reference that the caller owns, so the answer is read first
// and the set released after it.
bool hasState(Gtk::Widget& widget, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(widget.get_accessible()->gobj());
  const bool result = atk_state_set_contains_state(states, state);
  g_object_unref(states);
  return result;
}

TEST_F(KivSimpleTagsGui, TagsAreTogglesTheKeyboardReachesAndTogglesInReadingOrder) {
  std::set<std::string> selected = {"lijst B"};
  // selectedBuilder refers to `selected` itself, so changing that set and passing the same fields
  // again is enough to give the widget another selection.
  KivSimpleTags::Fields fields{
      .tags = {"lijst A", "lijst B", "lijst C"},
      .onTap = [&](const std::string& tag) { taps.push_back(tag); },
      .onEdit = [&](const std::string& tag) { edits.push_back(tag); },
      .selectedBuilder = [&](const std::string& tag) { return selected.count(tag) > 0; },
      .editNameBuilder = [](const std::string& tag) { return "Bewerk " + tag; }};
  KivSimpleTags tags(fields);
  ferrowin_test::TestWindow window(tags, 900, 300);
  auto boxes = tags.containers();
  ASSERT_EQ(boxes.size(), 3u);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const std::string tag = fields.tags[i];
    SCOPED_TRACE(tag);
    EXPECT_EQ(ferrowin_test::accessibleRole(boxes[i]->control()), ATK_ROLE_TOGGLE_BUTTON);
    EXPECT_EQ(ferrowin_test::accessibleName(boxes[i]->control()), tag);
    EXPECT_EQ(hasState(boxes[i]->control(), ATK_STATE_CHECKED), selected.count(tag) > 0);
    EXPECT_EQ(ferrowin_test::accessibleName(boxes[i]->editButton().button()), "Bewerk " + tag);
    EXPECT_EQ(ferrowin_test::accessibleName(*boxes[i]->get_parent()), tag)
        << "the list item holding the tag is named after it";
  }

  // The window starts on the first tag's text; then each tag's text, then
  // its edit icon.
  ferrowin_test::real_input::focusWindowOf(GTK_WIDGET(tags.gobj()));
  EXPECT_TRUE(boxes[0]->control().has_focus());
  // The text of the first tag already has the focus, so the list begins at the second stop. Four
  // Tabs end on the text of C.
  const std::vector<Gtk::Widget*> order = {&boxes[0]->editButton().button(), &boxes[1]->control(),
                                           &boxes[1]->editButton().button(), &boxes[2]->control()};
  for (Gtk::Widget* expected : order) {
    ferrowin_test::real_input::key(GDK_KEY_Tab);
    EXPECT_TRUE(expected->has_focus()) << ferrowin_test::accessibleName(*expected);
  }
  // Space taps C. Shift+Tab goes back to the icon of B, where Return edits it; another Shift+Tab
  // reaches the text of B, where Return taps it. That gives the taps C, B and the single edit B.
  ferrowin_test::real_input::key(GDK_KEY_space);
  ferrowin_test::real_input::key(GDK_KEY_Tab, {GDK_KEY_Shift_L});
  EXPECT_TRUE(boxes[1]->editButton().button().has_focus());
  ferrowin_test::real_input::key(GDK_KEY_Return);
  ferrowin_test::real_input::key(GDK_KEY_Tab, {GDK_KEY_Shift_L});
  ferrowin_test::real_input::key(GDK_KEY_Return);
  EXPECT_EQ(taps, (std::vector<std::string>{"lijst C", "lijst B"}));
  EXPECT_EQ(edits, (std::vector<std::string>{"lijst B"}));
  EXPECT_TRUE(hasState(boxes[1]->control(), ATK_STATE_CHECKED))
      << "the toggle shows the selection it was given until it is given another";

  selected = {"lijst C"};
  // The focus is on the text of B at this moment. The update unchecks B and checks C, and must not
  // lose the keyboard user's place.
  tags.update(fields);
  boxes = tags.containers();
  EXPECT_TRUE(boxes[1]->control().has_focus()) << "the focus stays on the tag made anew";
  // Tab has to continue from B, which shows that the focus is also right for further navigation.
  ferrowin_test::real_input::key(GDK_KEY_Tab);
  EXPECT_TRUE(boxes[1]->editButton().button().has_focus());
  EXPECT_FALSE(hasState(boxes[1]->control(), ATK_STATE_CHECKED));
  EXPECT_TRUE(hasState(boxes[2]->control(), ATK_STATE_CHECKED));
  ferrowin_test::click(boxes[0]->text());
  EXPECT_EQ(taps.back(), "lijst A");
}

// The first argument is the time passed, the second the duration. At 900 of 450 the value stays at
// 1 instead of running past it, and halfway, at 225, an ease-in curve is still below 0.5.
TEST(KivFadeIn, EasesInFromTransparentToOpaque) {
  EXPECT_NEAR(kivFadeInOpacity(0, 450), 0, 1e-9);
  EXPECT_NEAR(kivFadeInOpacity(450, 450), 1, 1e-9);
  EXPECT_NEAR(kivFadeInOpacity(900, 450), 1, 1e-9);
  EXPECT_LT(kivFadeInOpacity(225, 450), 0.5) << "ease-in starts slowly";
}

}  // namespace
