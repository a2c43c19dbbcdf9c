#include "pkg_widgets/kiv_simple_tags.h"

#include <gdkmm/frameclock.h>
#include <gtkmm/flowboxchild.h>

#include <algorithm>
#include <cmath>

#include "pkg_core/number_text.h"
#include "pkg_themes/kiv_theme_css.h"

namespace {

constexpr double kFadeMilliseconds = 450;

}  // namespace

double kivFadeInOpacity(double elapsed, double duration) {
  const double t = std::clamp(elapsed / duration, 0.0, 1.0);
  // The ease-in cubic curve (0.42, 0, 1, 1), solved for x = t.
  double lo = 0;
  double hi = 1;
  for (int i = 0; i < 40; ++i) {
    const double u = (lo + hi) / 2;
    const double x = 3 * (1 - u) * (1 - u) * u * 0.42 + 3 * (1 - u) * u * u + u * u * u;
    (x < t ? lo : hi) = u;
  }
  const double u = (lo + hi) / 2;
  return 3 * (1 - u) * u * u + u * u * u;
}

KivSimpleTagsContainer::KivSimpleTagsContainer(Fields fields)
    : fields_(std::move(fields)),
      row_(Gtk::ORIENTATION_HORIZONTAL, 4),
      edit_(KivIconButton::Fields{.onPressed = fields_.onEdit,
                                  .icon = KivIcons::edit,
                                  .iconSize = 18,
                                  .accessibleName = "edit " + fields_.tag}),
      css_(Gtk::CssProvider::create()) {
  text_.set_size_request(240, 70);
  text_.set_line_wrap(true);
  text_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  text_.set_lines(4);
  text_.set_ellipsize(Pango::ELLIPSIZE_END);
  text_.set_max_width_chars(1);  // the width comes from the size request
  text_.set_xalign(0);
  row_.pack_start(text_, false, false);
  row_.pack_start(edit_, false, false);
  row_.set_halign(Gtk::ALIGN_CENTER);
  add(row_);
  get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  apply();
  get_style_context()->add_class("kiv-tag");
  set_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  // A press on the edit icon is the icon's, not a tap on the tag.
  edit_.button().signal_button_press_event().connect(
      [this](GdkEventButton*) {
        pressOnEdit_ = true;
        return false;
      },
      false);
  signal_button_release_event().connect([this](GdkEventButton*) {
    const bool tagTapped = !pressOnEdit_;
    pressOnEdit_ = false;
    if (tagTapped && fields_.onTap) fields_.onTap();
    return true;
  });
  signal_realize().connect([this] { applyCursor(); });
  atk_object_set_role(get_accessible()->gobj(), ATK_ROLE_PUSH_BUTTON);
  set_opacity(0);
  fade_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    if (fadeStart_ < 0) fadeStart_ = clock->get_frame_time();
    const double elapsed = (clock->get_frame_time() - fadeStart_) / 1000.0;
    set_opacity(kivFadeInOpacity(elapsed, kFadeMilliseconds));
    if (elapsed < kFadeMilliseconds) return true;
    fade_ = 0;
    return false;
  });
}

void KivSimpleTagsContainer::update(Fields fields) {
  fields_ = std::move(fields);
  apply();
}

void KivSimpleTagsContainer::apply() {
  text_.set_text(fields_.tag);
  Pango::AttrList attributes;
  if (fields_.textStyle.color) {
    const KivColor c = *fields_.textStyle.color;
    auto colour =
        Pango::Attribute::create_attr_foreground(c.red() * 257, c.green() * 257, c.blue() * 257);
    attributes.insert(colour);
  }
  if (fields_.textStyle.bold) {
    auto weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_BOLD);
    attributes.insert(weight);
  }
  text_.set_attributes(attributes);
  const std::string css = "* { " + fields_.decoration.css() + " }";
  if (css != cssText_) {
    cssText_ = css;
    css_->load_from_data(css);
  }
  edit_.update(KivIconButton::Fields{.onPressed = fields_.onEdit,
                                     .icon = KivIcons::edit,
                                     .iconSize = 18,
                                     .accessibleName = "edit " + fields_.tag});
  get_accessible()->set_name(fields_.tag);
  if (get_realized()) applyCursor();
}

void KivSimpleTagsContainer::applyCursor() {
  get_window()->set_cursor(Gdk::Cursor::create(get_display(), fields_.cursor));
}

KivSimpleTagsContainer::~KivSimpleTagsContainer() {
  if (fade_ != 0) remove_tick_callback(fade_);
}

KivSimpleTags::KivSimpleTags(Fields fields) {
  set_selection_mode(Gtk::SELECTION_NONE);
  set_homogeneous(false);
  set_row_spacing(0);
  set_valign(Gtk::ALIGN_START);
  set_halign(Gtk::ALIGN_FILL);
  get_accessible()->set_name("tags");
  update(std::move(fields));
}

void KivSimpleTags::update(Fields fields) {
  fields_ = std::move(fields);
  set_column_spacing(static_cast<guint>(std::lround(fields_.spacing)));
  // A tag shown before keeps its box (which faded in once); the others come
  // and go.
  const std::vector<KivSimpleTagsContainer*> shown = containers();
  std::size_t kept = 0;
  while (kept < shown.size() && kept < fields_.tags.size() &&
         shown[kept]->tag() == fields_.tags[kept]) {
    ++kept;
  }
  const std::vector<Gtk::Widget*> children = get_children();
  for (std::size_t i = kept; i < children.size(); ++i) remove(*children[i]);
  for (std::size_t i = 0; i < fields_.tags.size(); ++i) {
    const std::string& tag = fields_.tags[i];
    KivSimpleTagsContainer::Fields box{.tag = tag, .cursor = fields_.cursor};
    if (fields_.onTap) box.onTap = [onTap = fields_.onTap, tag] { onTap(tag); };
    if (fields_.onEdit) box.onEdit = [onEdit = fields_.onEdit, tag] { onEdit(tag); };
    if (fields_.decorationBuilder) box.decoration = fields_.decorationBuilder(tag);
    if (fields_.textStyleBuilder) box.textStyle = fields_.textStyleBuilder(tag);
    if (i < kept) {
      shown[i]->update(std::move(box));
    } else {
      add(*Gtk::make_managed<KivSimpleTagsContainer>(box));
    }
  }
  show_all();
}

std::vector<KivSimpleTagsContainer*> KivSimpleTags::containers() const {
  std::vector<KivSimpleTagsContainer*> result;
  for (const Gtk::Widget* child : get_children()) {
    auto* flowChild = dynamic_cast<const Gtk::FlowBoxChild*>(child);
    if (flowChild == nullptr) continue;
    result.push_back(
        dynamic_cast<KivSimpleTagsContainer*>(const_cast<Gtk::Widget*>(flowChild->get_child())));
  }
  return result;
}
