/*
 * Checks the language picker against a real locale model and fake preferences that record what is
 * stored. A pick goes from the combo box to the model and the preferences; a change made on the
 * model itself goes the other way, reaches the picker in a later frame and stores nothing. The
 * fixture sets the model to Dutch before each test, so the picker starts at "NL". Helpers reach
 * into the toolkit's own widgets to read colours, sizes and list rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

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
  // Declared before the model, whose callback returns its address, so it is destroyed after the
  // model.
  FakePreferences preferences;
  KivLocaleModel model{[this] { return &preferences; }};
  KivLocalePickerView::Fields fields() {
    return {.findApplication = [this]() -> IApplication* { return &preferences; }};
  }

  // The toolkit's own part of the picker of the given type, such as its
  // arrow ("GtkIcon") or the shown row ("GtkCellView").
  static Gtk::Widget* part(KivLocalePickerView& picker, const std::string& type) {
    Gtk::Widget* found = nullptr;
    // A std::function, so that the lambda can call itself. It goes depth first and keeps the first
    // match; a miss records a test failure and returns null.
    std::function<void(GtkWidget*)> visit = [&](GtkWidget* widget) {
      if (found == nullptr && type == G_OBJECT_TYPE_NAME(widget)) found = Glib::wrap(widget);
      if (GTK_IS_CONTAINER(widget)) {
        // The C call takes a plain function without captures, so the visitor travels through the
        // data pointer. It includes internal children, where the arrow and the shown row are
        // found.
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
              (*static_cast<std::function<void(GtkWidget*)>*>(data))(child);
            },
            &visit);
      }
    };
    visit(GTK_WIDGET(picker.comboBox().gobj()));
    EXPECT_NE(found, nullptr) << "no " << type << " in the picker";
    return found;
  }

  static std::string colourOf(Gtk::Widget* widget) {
    if (widget == nullptr) return "";
    auto context = widget->get_style_context();
    // Read for the widget's current state, so a disabled widget gives its insensitive colour.
    return context->get_color(context->get_state()).to_string();
  }

  // The rows of the open list.
  static std::vector<Gtk::Widget*> listItems(KivLocalePickerView& picker) {
    // The combo box does not expose its popup directly, but the popup's accessible object leads to
    // the widget.
    AtkObject* accessible = gtk_combo_box_get_popup_accessible(picker.comboBox().gobj());
    auto* list = Glib::wrap(gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)));
    auto* menu = dynamic_cast<Gtk::Container*>(list);
    return menu != nullptr ? menu->get_children() : std::vector<Gtk::Widget*>{};
  }

  // Picks the row of `isoCode` as the operator does in the open list.
  void pick(KivLocalePickerView& picker, const std::string& isoCode) {
    auto rows = picker.comboBox().get_model()->children();
    for (auto row = rows.begin(); row != rows.end(); ++row) {
      Glib::ustring code;
      // Column 0 of the picker's model holds the country code, such as "NL", not the locale
      // "nl_NL". An unknown code leaves the choice as it was.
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
  // Read before events are pumped: the picker must still show the old country here.
  EXPECT_EQ(picker.shownCountry(), "NL") << "never inside the notification";
  ASSERT_TRUE(ferrowin_test::pumpUntil([&] { return picker.shownCountry() == "US"; }));
  EXPECT_TRUE(preferences.stored.empty());
}

TEST_F(KivLocalePickerGui, DisabledPickerIsGreyAndDoesNotOpen) {
  KivLocalePickerView picker(model,
                             {.disabled = true, .findApplication = fields().findApplication});
  ferrowin_test::TestWindow window(picker);
  // Grey text and arrow rather than a faded picker.
  EXPECT_NEAR(picker.get_opacity(), 1.0, 0.01);
  EXPECT_EQ(colourOf(part(picker, "GtkCellView")), "rgb(220,220,220)");
  EXPECT_EQ(colourOf(part(picker, "GtkIcon")), "rgb(220,220,220)");
  EXPECT_FALSE(picker.comboBox().is_sensitive());
  ferrowin_test::click(picker.comboBox());
  EXPECT_FALSE(picker.comboBox().property_popup_shown());
  // These fields leave out the disabled flag, so the same picker must become usable again and lose
  // its grey.
  picker.update(fields());
  EXPECT_TRUE(picker.comboBox().is_sensitive());
  EXPECT_NE(colourOf(part(picker, "GtkCellView")), "rgb(220,220,220)");
}

TEST_F(KivLocalePickerGui, ItemsAre48HighWithA24Arrow) {
  KivLocalePickerView picker(model, fields());
  ferrowin_test::TestWindow window(picker);
  EXPECT_EQ(part(picker, "GtkCellView")->get_allocated_height(), 48);
  Gtk::Widget* arrow = part(picker, "GtkIcon");
  int minimum = 0;
  int natural = 0;
  // The minimum size request is checked, not the allocation, which depends on the space around the
  // arrow.
  arrow->get_preferred_width(minimum, natural);
  EXPECT_EQ(minimum, 24);
  arrow->get_preferred_height(minimum, natural);
  EXPECT_EQ(minimum, 24);
  ferrowin_test::click(picker.comboBox());
  ASSERT_TRUE(picker.comboBox().property_popup_shown());
  for (Gtk::Widget* item : listItems(picker)) {
    EXPECT_GE(item->get_allocated_height(), 48);
  }
  // Closed before the picker and its window go out of scope.
  picker.comboBox().popdown();
  ferrowin_test::pump();
}

TEST_F(KivLocalePickerGui, PickingTheShownLanguageStoresItAgain) {
  KivLocalePickerView picker(model, fields());
  ferrowin_test::TestWindow window(picker);
  // GTK ignores activating a row that is already active and sends no change signal, so the pick
  // helper cannot test this. The test opens the list and presses Return on the row instead.
  for (const std::string& code : {std::string("nl_NL"), std::string("en_US")}) {
    model.setLocale(code);
    // The picker follows in a later frame; opening the list sooner could select the previous
    // language's row.
    ASSERT_TRUE(ferrowin_test::pumpUntil(
        [&] { return picker.shownCountry() == (code == "nl_NL" ? "NL" : "US"); }));
    // Emptied after the switch, so that what is found below can come only from the pick.
    preferences.stored.clear();
    ferrowin_test::click(picker.comboBox());
    ASSERT_TRUE(picker.comboBox().property_popup_shown());
    const std::vector<Gtk::Widget*> items = listItems(picker);
    ASSERT_EQ(items.size(), 2u);
    // The open list has the shown language's row selected: Return picks it.
    ferrowin_test::pressKey(*items[code == "nl_NL" ? 0 : 1], GDK_KEY_Return);
    ASSERT_TRUE(
        ferrowin_test::pumpUntil([&] { return !picker.comboBox().property_popup_shown(); }));
    EXPECT_EQ(model.locale(), code);
    EXPECT_EQ(preferences.stored["userlocale"], code) << "the choice is stored again";
  }
  // Closing the list without a pick stores nothing.
  preferences.stored.clear();
  ferrowin_test::click(picker.comboBox());
  picker.comboBox().popdown();
  ferrowin_test::pump();
  EXPECT_TRUE(preferences.stored.empty());
}

}  // namespace
