#include <gtest/gtest.h>

#include <map>

#include "fake_preferences.h"
#include "ferrowin_test/gtk_test.h"
#include "pkg_widgets/kiv_locale_picker_view.h"

namespace {

class KivLocalePickerGui : public ::testing::Test {
 protected:
  void SetUp() override {
    ferrowin_test::initGtk();
    model.setLocale("nl_NL");
    ferrowin_test::pump();
  }
  FakePreferences preferences;
  KivLocaleModel model{[this] { return &preferences; }};
  KivLocalePickerView::Fields fields() {
    return {.findApplication = [this]() -> IApplication* { return &preferences; }};
  }

  // Picks the row of `isoCode` as the operator does in the open list.
  void pick(KivLocalePickerView& picker, const std::string& isoCode) {
    auto rows = picker.comboBox().get_model()->children();
    for (auto row = rows.begin(); row != rows.end(); ++row) {
      Glib::ustring code;
      row->get_value(0, code);
      if (code == isoCode) picker.comboBox().set_active(row);
    }
    ferrowin_test::pump();
  }
};

TEST_F(KivLocalePickerGui, PickingAFlagSwitchesTheLanguageAndStoresIt) {
  KivLocalePickerView picker(model, fields());
  ferrowin_test::TestWindow window(picker);
  EXPECT_EQ(picker.shownCountry(), "NL");
  EXPECT_EQ(ferrowin_test::accessibleRole(picker.comboBox()), ATK_ROLE_COMBO_BOX);
  EXPECT_FALSE(ferrowin_test::accessibleName(picker.comboBox()).empty());
  pick(picker, "US");
  EXPECT_EQ(model.locale(), "en_US");
  EXPECT_EQ(preferences.stored["userlocale"], "en_US");
  pick(picker, "NL");
  EXPECT_EQ(model.locale(), "nl_NL");
  EXPECT_EQ(preferences.stored["userlocale"], "nl_NL");
}

TEST_F(KivLocalePickerGui, FollowsTheModelInTheNextFrameWithoutStoring) {
  KivLocalePickerView picker(model, fields());
  ferrowin_test::TestWindow window(picker);
  model.setLocale("en_US");
  EXPECT_EQ(picker.shownCountry(), "NL") << "never inside the notification";
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return picker.shownCountry() == "US"; }));
  EXPECT_TRUE(preferences.stored.empty());
}

TEST_F(KivLocalePickerGui, DisabledPickerIsDimmedAndDoesNotOpen) {
  KivLocalePickerView picker(model,
                             {.disabled = true, .findApplication = fields().findApplication});
  ferrowin_test::TestWindow window(picker);
  EXPECT_NEAR(picker.get_opacity(), 0.5, 0.01);
  EXPECT_FALSE(picker.comboBox().is_sensitive());
  ferrowin_test::click(picker.comboBox());
  EXPECT_FALSE(picker.comboBox().property_popup_shown());
  picker.update(fields());
  EXPECT_TRUE(picker.comboBox().is_sensitive());
}

}  // namespace
