/*
 * Checks the text rules of the input widgets as plain functions, and the text input and dropdown
 * as live widgets in a test window. The live tests send key presses, clicks and menu activations,
 * and their callbacks record what they receive in local variables that are compared afterwards.
 * The fixture starts the toolkit before each live test; the text rules need no toolkit.
 */
#include <gtest/gtest.h>

#include "ferrowin_test/gtk_test.h"
#include "pkg_widgets/kiv_inputs.h"

namespace {

class KivInputsGui : public ::testing::Test {
 protected:
  void SetUp() override { ferrowin_test::initGtk(); }
};

TEST(KivInputTexts, LabelAndHintFollowTheEmptyRules) {
  const struct {
    std::string in;
    std::optional<std::string> label;
    std::string hint;
  } cases[] = {{"Naam", "Naam", "naam"},
               {"", std::nullopt, "--"},
               {"--", std::nullopt, "--"},
               {"null", std::nullopt, "--"},
               {"NULL", "NULL", "--"}};
  for (const auto& c : cases) {
    EXPECT_EQ(kivInputLabel(c.in), c.label) << c.in;
    EXPECT_EQ(kivInputHint(c.in), c.hint) << c.in;
  }
  EXPECT_EQ(kivDropdownModeText(KivDropdownMode::label), "KivDropdownMode.label");
  EXPECT_EQ(kivDropdownModeText(KivDropdownMode::custom), "KivDropdownMode.custom");
}

TEST_F(KivInputsGui, TextInputReportsEveryEditAndTheSubmit) {
  std::vector<std::string> changes;
  int submits = 0;
  KivTextInput input({.text = "A5",
                      .label = [] { return std::string("Label"); },
                      .hint = [] { return std::string("Kies Een Naam"); },
                      .onChanged = [&](const std::string& text) { changes.push_back(text); },
                      .onEditingComplete = [&] { ++submits; }});
  ferrowin_test::TestWindow window(input, 300, 60);
  EXPECT_EQ(input.entry().get_text(), "A5");
  EXPECT_EQ(input.entry().get_placeholder_text(), "kies een naam");
  EXPECT_EQ(ferrowin_test::accessibleName(input.entry()), "Label");
  input.entry().grab_focus();
  // Taking the focus can select the whole text, and typing would then replace it, giving "x".
  // Moving the cursor to the end drops the selection, so the key makes "A5x".
  input.entry().set_position(-1);
  ferrowin_test::pressKey(input.entry(), GDK_KEY_x);
  // Exactly one report: the initial text "A5" is not passed to onChanged.
  EXPECT_EQ(changes, (std::vector<std::string>{"A5x"}));
  ferrowin_test::pressKey(input.entry(), GDK_KEY_Return);
  EXPECT_EQ(submits, 1);
}

TEST_F(KivInputsGui, DropdownCallsTheChosenOptionAndIsInertWithoutOptions) {
  std::vector<int> chosen;
  std::vector<KivDropdownOption<int>> options;
  for (int value : {1, 2, 3}) {
    options.push_back(
        {.label = [value] { return "optie " + std::string(1, char('0' + value)); },
         .value = value,
         .onSelect = [&](std::optional<int> v) { chosen.push_back(v.value_or(-1)); }});
  }
  KivDropdown<int> dropdown(options, [] { return std::string("optie 2"); });
  ferrowin_test::TestWindow window(dropdown);
  EXPECT_TRUE(dropdown.is_sensitive());
  EXPECT_EQ(ferrowin_test::accessibleName(dropdown), "optie 2");
  auto items = dropdown.menu().get_children();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(ferrowin_test::accessibleName(*items[2]), "optie 3");
  ferrowin_test::click(dropdown);
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return dropdown.menu().get_visible(); }));
  // Index 2 is the third option, so its callback must record 3 and no other option may report.
  dynamic_cast<Gtk::MenuItem*>(items[2])->activate();
  EXPECT_EQ(chosen, (std::vector<int>{3}));

  KivDropdown<int> empty({}, [] { return std::string("geen"); });
  EXPECT_FALSE(empty.is_sensitive());
}

}  // namespace
