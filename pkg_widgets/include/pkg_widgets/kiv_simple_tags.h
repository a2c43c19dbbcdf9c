#pragma once

#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pkg_themes/kiv_color.h"
#include "pkg_widgets/kiv_border_decoration.h"
#include "pkg_widgets/kiv_buttons.h"

// How a tag's text looks.
struct KivTagTextStyle {
  std::optional<KivColor> color = std::nullopt;
  bool bold = false;
};

// One tag: its text in an area 240 by 70 (at most four lines, wrapped, cut
// with an ellipsis) and an edit icon; it fades in once when first shown.
// The text is one control named by the tag: a push button, or a toggle
// button showing `selected` when that is given; Space and Enter tap it when
// it has the keyboard focus. The edit icon is a button of its own, named
// `editName` (else "edit " and the tag).
class KivSimpleTagsContainer : public Gtk::EventBox {
 public:
  struct Fields {
    std::string tag;
    std::string cursor = "pointer";
    std::function<void()> onTap = {};
    std::function<void()> onEdit = {};
    KivBorderDecoration decoration = {};
    KivTagTextStyle textStyle = {};
    std::optional<bool> selected = {};
    std::string editName = {};
  };
  explicit KivSimpleTagsContainer(Fields fields);
  ~KivSimpleTagsContainer() override;
  // Shows new settings in the same box: no second fade.
  void update(Fields fields);
  const std::string& tag() const { return fields_.tag; }
  Gtk::Label& text() { return text_; }
  Gtk::Button& control() { return *control_; }
  KivIconButton& editButton() { return edit_; }

 private:
  void apply();
  void applyCursor();
  void tap();
  Fields fields_;
  Gtk::Box row_;
  std::unique_ptr<Gtk::Button> control_;
  Gtk::Label text_;
  KivIconButton edit_;
  Glib::RefPtr<Gtk::CssProvider> css_;
  std::string cssText_;
  Glib::RefPtr<Gtk::CssProvider> controlCss_;
  guint fade_ = 0;
  gint64 fadeStart_ = -1;
  bool pressOnButton_ = false;
  bool showingState_ = false;
};

// A flowing wrap of tags in list order; a tap on a tag calls `onTap` with its
// text (nothing when not given), its edit icon `onEdit`. With
// `selectedBuilder` each tag is a toggle showing whether it is selected. The
// Tab key goes through the tags in reading order, each tag's text, then its
// edit icon.
class KivSimpleTags : public Gtk::FlowBox {
 public:
  struct Fields {
    std::vector<std::string> tags;
    std::string cursor = "pointer";
    std::function<void(const std::string&)> onTap = {};
    std::function<void(const std::string&)> onEdit = {};
    std::function<KivBorderDecoration(const std::string&)> decorationBuilder = {};
    std::function<KivTagTextStyle(const std::string&)> textStyleBuilder = {};
    std::function<bool(const std::string&)> selectedBuilder = {};
    std::function<std::string(const std::string&)> editNameBuilder = {};
    double spacing = 20.0 / 3.0;
  };
  explicit KivSimpleTags(Fields fields);
  void update(Fields fields);
  std::vector<KivSimpleTagsContainer*> containers() const;

 private:
  Fields fields_;
};

// The ease-in opacity of a fade that is `elapsed` of `duration` along.
double kivFadeInOpacity(double elapsed, double duration);
