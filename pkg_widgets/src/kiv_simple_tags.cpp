#include "pkg_widgets/kiv_simple_tags.h"

#include <gdkmm/frameclock.h>
#include <gtkmm/flowboxchild.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "pkg_core/number_text.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_widgets/kiv_screen_host.h"
#include "pkg_widgets/pkg_widgets_text.h"

namespace {

constexpr double kFadeMilliseconds = 450;

// The place of one tag in the wrap. The tag's own controls take the focus,
// never the place itself, so the Tab key goes from control to control.
class TagSlot : public Gtk::FlowBoxChild {
 public:
  explicit TagSlot(Gtk::Widget& tag) {
    set_can_focus(false);
    add(tag);
  }

 protected:
  bool on_focus(Gtk::DirectionType direction) override {
    Gtk::Widget* tag = get_child();
    return tag != nullptr && tag->child_focus(direction);
  }
};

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

KivIconButton::Fields KivSimpleTagsContainer::editFields(const std::string& language) const {
  // The icon in the text's colour, which the caller chose to stand out on
  // the box: the theme's icon colour would vanish on some box colours.
  return {.onPressed = fields_.onEdit,
          .icon = KivIcons::edit,
          .color = fields_.textStyle.color,
          .iconSize = 18,
          .accessibleName = fields_.editName.empty()
                                ? PkgWidgetsText::load(language).editTag(fields_.tag)
                                : fields_.editName};
}

KivSimpleTagsContainer::KivSimpleTagsContainer(Fields fields)
    : fields_(std::move(fields)),
      row_(Gtk::ORIENTATION_HORIZONTAL, 4),
      control_(fields_.selected ? std::make_unique<Gtk::ToggleButton>()
                                : std::make_unique<Gtk::Button>()),
      edit_(editFields("nl")),
      css_(Gtk::CssProvider::create()),
      controlCss_(Gtk::CssProvider::create()),
      languageFollower_(*this, [this] { edit_.update(editFields(kivAmbientLanguage(*this))); }) {
  text_.set_size_request(240, 70);
  text_.set_line_wrap(true);
  text_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  text_.set_lines(4);
  text_.set_ellipsize(Pango::ELLIPSIZE_END);
  text_.set_max_width_chars(1);  // the width comes from the size request
  text_.set_xalign(0);
  // The text's control looks like the text alone; its focus ring stays.
  controlCss_->load_from_data(
      "button { background: none; border: none; box-shadow: none; padding: 0; margin: 0; "
      "min-height: 0; min-width: 0; }");
  control_->get_style_context()->add_provider(controlCss_,
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  control_->set_relief(Gtk::RELIEF_NONE);
  control_->set_focus_on_click(false);
  control_->set_can_focus(static_cast<bool>(fields_.onTap));
  control_->add(text_);
  control_->signal_clicked().connect([this] { tap(); });
  row_.pack_start(*control_, false, false);
  row_.pack_start(edit_, false, false);
  row_.set_halign(Gtk::ALIGN_CENTER);
  add(row_);
  get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  apply();
  get_style_context()->add_class("kiv-tag");
  set_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  // A press on a button is the button's, not a tap on the tag's frame.
  for (Gtk::Button* button : {control_.get(), &edit_.button()}) {
    button->signal_button_press_event().connect(
        [this](GdkEventButton*) {
          pressOnButton_ = true;
          return false;
        },
        false);
  }
  signal_button_release_event().connect([this](GdkEventButton*) {
    const bool tagTapped = !pressOnButton_;
    pressOnButton_ = false;
    if (tagTapped) tap();
    return true;
  });
  signal_realize().connect([this] { applyCursor(); });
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
  edit_.update(editFields(kivAmbientLanguage(*this)));
  control_->get_accessible()->set_name(fields_.tag);
  get_accessible()->set_name(fields_.tag);
  row_.get_accessible()->set_name(fields_.tag);
  if (fields_.selected) {
    showingState_ = true;
    static_cast<Gtk::ToggleButton&>(*control_).set_active(*fields_.selected);
    showingState_ = false;
  }
  if (get_realized()) applyCursor();
}

void KivSimpleTagsContainer::applyCursor() {
  get_window()->set_cursor(Gdk::Cursor::create(get_display(), fields_.cursor));
}

void KivSimpleTagsContainer::tap() {
  // The toggle shows the selection it was given until the caller shows a
  // new one; setting it back clicks it again, which is no tap.
  if (showingState_) return;
  if (fields_.selected) {
    showingState_ = true;
    static_cast<Gtk::ToggleButton&>(*control_).set_active(*fields_.selected);
    showingState_ = false;
  }
  if (fields_.onTap) fields_.onTap();
}

KivSimpleTagsContainer::~KivSimpleTagsContainer() {
  kivRemoveTickCallback(*this, fade_);
}

KivSimpleTags::KivSimpleTags(Fields fields) {
  set_selection_mode(Gtk::SELECTION_NONE);
  // The tags' controls take the focus in turn, not the wrap's cursor.
  set_can_focus(false);
  set_homogeneous(false);
  set_row_spacing(0);
  set_valign(Gtk::ALIGN_START);
  set_halign(Gtk::ALIGN_FILL);
  get_accessible()->set_name("tags");
  update(std::move(fields));
}

void KivSimpleTags::update(Fields fields) {
  fields_ = std::move(fields);
  // The keyboard focus stays on the same part of the same place when tags
  // are made anew.
  std::optional<std::pair<std::size_t, bool>> focused;
  const auto shown = containers();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i]->control().is_focus()) focused = {i, false};
    if (shown[i]->editButton().button().is_focus()) focused = {i, true};
  }
  set_column_spacing(static_cast<guint>(std::lround(fields_.spacing)));
  // A tag shown before keeps its box (which faded in once); the others come
  // and go.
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
    if (fields_.selectedBuilder) box.selected = fields_.selectedBuilder(tag);
    if (fields_.editNameBuilder) box.editName = fields_.editNameBuilder(tag);
    if (i < kept) {
      shown[i]->update(std::move(box));
    } else {
      auto* slot = Gtk::make_managed<TagSlot>(*Gtk::make_managed<KivSimpleTagsContainer>(box));
      slot->get_accessible()->set_name(tag);
      add(*slot);
    }
  }
  show_all();
  if (const auto made = containers(); focused && focused->first < made.size()) {
    KivSimpleTagsContainer& tag = *made[focused->first];
    (focused->second ? tag.editButton().button() : tag.control()).grab_focus();
  }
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
