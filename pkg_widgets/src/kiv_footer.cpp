/*
 * Builds the footer's parts: a build line with the result of a version check beside it, a button
 * that opens the package page, and a button that opens the about dialog. Build version, theme and
 * language are looked up through the widget's surroundings, so they are read again when the widget
 * moves or is used, not just at construction. The version check starts on realize and reports to
 * showOutcome, which swaps in a blinking download link, a failure icon or nothing. Links are
 * opened through a function handed in by the owner, which may be empty.
 */
#include "pkg_widgets/kiv_footer.h"

#include <gdkmm/frameclock.h>
#include <gdkmm/general.h>
#include <gdkmm/pixbuf.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>
#include <gtkmm/aboutdialog.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/image.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>

#include "pkg_core/kiv_environment.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_core_ui/platform_util.h"
#include "pkg_themes/kiv_contrast.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_themes/kiv_theme_data.h"
#include "pkg_widgets/kiv_accessible_name.h"
#include "pkg_widgets/kiv_buttons.h"
#include "pkg_widgets/kiv_label.h"
#include "pkg_widgets/kiv_screen_host.h"

namespace {

constexpr KivColor kGrey{0xFF9E9E9E};
constexpr KivColor kDownloadRed{0xFFED2E1C};

// 12 pixels, whatever the screen's resolution.
Glib::ustring smallText(const std::string& text, KivColor colour) {
  return "<span font_desc=\"12px\" foreground=\"" + kivCssColor(colour) + "\">" +
         Glib::Markup::escape_text(text) + "</span>";
}

void setClickCursor(Gtk::Widget& widget) {
  kivSetCursor(widget, "pointer");
}

// Every widget inside `widget`, the toolkit's own children too.
void forEachDescendant(GtkWidget* widget, const std::function<void(GtkWidget*)>& visit) {
  if (!GTK_IS_CONTAINER(widget)) return;
  // Unlike a plain foreach, forall also reaches children the toolkit made itself. The call is
  // synchronous, so passing the address of `visit` is enough; a child is visited before its own
  // descendants, and `widget` itself is not visited.
  gtk_container_forall(
      GTK_CONTAINER(widget),
      [](GtkWidget* child, gpointer data) {
        const auto& visit = *static_cast<const std::function<void(GtkWidget*)>*>(data);
        visit(child);
        forEachDescendant(child, visit);
      },
      const_cast<std::function<void(GtkWidget*)>*>(&visit));
}

}  // namespace

KivUriOpener kivSystemUriOpener(Gtk::Widget& widget) {
  // The opener keeps a reference to the widget, so the widget must outlive it. The toplevel is
  // looked up at each call and so follows a widget that has moved; a failure is logged and not
  // reported to the caller.
  return [&widget](const std::string& uri) {
    GError* error = nullptr;
    auto* top = GTK_WINDOW(gtk_widget_get_toplevel(widget.gobj()));
    if (!gtk_show_uri_on_window(top, uri.c_str(), GDK_CURRENT_TIME, &error)) {
      Logger::get("KivUriOpener")
          .warning("Cannot open " + uri + ": " + (error ? error->message : ""));
      g_clear_error(&error);
    }
  };
}

KivBuildVersion kivAmbientBuildVersion(const Gtk::Widget& widget) {
  const KivBuildVersion* provided = kivAmbient<KivBuildVersion>(widget);
  return provided != nullptr ? *provided : KivBuildVersion::defaultRecord();
}

std::string kivBuildLine(const KivBuildVersion& version) {
  return version.build() + " \u2022 " + version.revision() + " \u2022 " + version.version();
}

std::string kivLicenceList(const std::vector<ui_engine::LicenceEntry>& entries) {
  std::string list;
  for (const auto& entry : entries) {
    // Three line breaks leave two blank lines between entries, and none before the first.
    if (!list.empty()) list += "\n\n\n";
    std::string heading;
    for (const auto& package : entry.packages) heading += (heading.empty() ? "" : ", ") + package;
    // The heading underlined by a rule as long as it (in characters, at
    // most a line).
    const auto characters = std::count_if(heading.begin(), heading.end(),
                                          [](char byte) { return (byte & 0xC0) != 0x80; });
    list += heading + "\n";
    // The count above skips UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" adds one dash,
    // not two. A heading of 75 characters still gets 60.
    for (long i = 0; i < std::min<long>(characters, 60); ++i) list += "\u2500";
    list += "\n" + entry.text;
  }
  return list;
}

KivColor kivBlinkColor(KivColor begin, KivColor end, std::chrono::milliseconds elapsed,
                       std::chrono::milliseconds duration) {
  // The colour runs from begin to end in one duration and back in the next. With a duration of 500
  // ms, 600 ms gives 1.2 runs; run 1 is odd, so t is 1 - 0.2 = 0.8 on the way back. The duration
  // must not be zero.
  const double runs = static_cast<double>(elapsed.count()) / static_cast<double>(duration.count());
  const double within = runs - std::floor(runs);
  const double t = static_cast<long long>(runs) % 2 == 0 ? within : 1 - within;
  // Signed integers let a channel fall as well as rise. From 158 to 237 at t = 0.5 gives 197.5,
  // rounded to 198. As t stays within 0 and 1, each result fits its eight bits in the shifts
  // below.
  auto mix = [t](int from, int to) {
    return static_cast<std::uint32_t>(std::lround(from + (to - from) * t));
  };
  return KivColor(mix(begin.alpha(), end.alpha()) << 24 | mix(begin.red(), end.red()) << 16 |
                  mix(begin.green(), end.green()) << 8 | mix(begin.blue(), end.blue()));
}

BlinkText::BlinkText(const std::string& text, KivColor begin, KivColor end,
                     std::chrono::milliseconds duration, int times)
    : Gtk::Label(text), begin_(begin), end_(end), duration_(duration), times_(times) {
  paint(begin_);
  tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>& clock) {
    // Frame time is in microseconds, hence the division by 1000 below. A negative started_ means
    // no frame has come yet, so the blinking counts from the first frame and not from
    // construction.
    const gint64 now = clock->get_frame_time();
    if (started_ < 0) started_ = now;
    auto elapsed = std::chrono::milliseconds((now - started_) / 1000);
    // `times` pulses end back at the begin colour.
    const bool done = times_ > 0 && elapsed >= 2 * times_ * duration_;
    // One pulse is two durations, there and back: 3 pulses of 500 ms end at 3000 ms. Zero elapsed
    // time then paints exactly the begin colour, however late the last frame came. With `times` at
    // 0 or below it never ends.
    if (done) elapsed = std::chrono::milliseconds(0);
    paint(kivBlinkColor(begin_, end_, elapsed, duration_));
    // Returning false makes the toolkit drop the callback, so the id is cleared to keep the
    // destructor from using a stale one.
    if (done) tick_ = 0;
    return !done;
  });
}

BlinkText::~BlinkText() {
  kivRemoveTickCallback(*this, tick_);
}

void BlinkText::paint(KivColor colour) {
  current_ = colour;
  // get_text() returns the text without its markup, so repainting on each frame neither nests
  // spans nor escapes twice.
  set_markup(smallText(get_text(), colour));
}

KivParcelryVersion::KivParcelryVersion(Fields fields)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      fields_(std::move(fields)),
      languageFollower_(*this, [this] { relabel(); }) {}

void KivParcelryVersion::relabel() {
  // A language change may come before any outcome, or after one without a failure, when there is
  // no icon to word.
  if (failureIcon_ == nullptr) return;
  // A language function given by the owner goes before the language of the surroundings.
  const std::string language = fields_.language ? fields_.language() : kivAmbientLanguage(*this);
  const std::string text = PkgWidgetsText::load(language).versionInformationFailed();
  failureIcon_->set_tooltip_text(text);
  failureIcon_->get_accessible()->set_name(text);
}

KivParcelryVersion::~KivParcelryVersion() = default;

void KivParcelryVersion::on_realize() {
  // A widget can be realized more than once; the existing check_ keeps a later time from starting
  // a second check. Without timers no check is made.
  Gtk::Box::on_realize();
  // The check starts once, when the part first shows; leaving the screen
  // (destruction) before it ran cancels it.
  if (check_ || fields_.timers == nullptr) return;
  KivVersionCheckRequest request{kivAmbientBuildVersion(*this), kPackageServerUrl(),
                                 PlatformUtil::username(), PlatformUtil::hostname()};
  check_ = std::make_unique<KivParcelryVersionCheck>(
      std::move(request), *fields_.timers,
      [this](const KivVersionCheckOutcome& outcome) { showOutcome(outcome); });
  check_->start();
}

void KivParcelryVersion::showOutcome(const KivVersionCheckOutcome& outcome) {
  outcome_ = outcome;
  // Removing the managed children lets go of them, so the pointers are cleared at once; relabel()
  // relies on a null failureIcon_.
  for (Gtk::Widget* child : get_children()) remove(*child);
  link_ = nullptr;
  linkBox_ = nullptr;
  failureIcon_ = nullptr;
  // The download link needs both address and text and goes before a failure. An outcome with
  // neither leaves the part empty.
  if (outcome.downloadUrl && outcome.downloadText) {
    auto* bullet = Gtk::make_managed<Gtk::Label>();
    const KivColor grey = kivFooterGrey(kivAmbientTheme(*this));
    bullet->set_markup(smallText(" \u2022 ", grey));
    pack_start(*bullet, false, false);
    link_ = Gtk::make_managed<BlinkText>(*outcome.downloadText, grey, kDownloadRed);
    // A label has no window of its own to receive button events, so the event box takes the clicks
    // for it.
    linkBox_ = Gtk::make_managed<Gtk::EventBox>();
    linkBox_->add(*link_);
    linkBox_->set_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
    setClickCursor(*linkBox_);
    // The handler outlives this call, so it holds its own copy of the address and not a reference
    // into `outcome`.
    const std::string url = *outcome.downloadUrl;
    linkBox_->signal_button_release_event().connect([this, url](GdkEventButton*) {
      if (fields_.openUri) fields_.openUri(url);
      return true;
    });
    linkBox_->get_accessible()->set_name(*outcome.downloadText);
    atk_object_set_role(linkBox_->get_accessible()->gobj(), ATK_ROLE_LINK);
    pack_start(*linkBox_, false, false);
  } else if (outcome.failed) {
    failureIcon_ = Gtk::make_managed<KivIcon>(KivIcons::error, Gdk::RGBA("#DC3545"), 18);
    failureIcon_->set_margin_start(10);
    relabel();
    kivSetTooltip(*failureIcon_, [this] { return failureIcon_->get_tooltip_text(); });
    pack_start(*failureIcon_, false, false);
  }
  show_all();
}

KivColor kivFooterGrey(const KivThemeData* theme) {
  if (theme == nullptr) return kGrey;
  // The grey is fitted to the theme's scaffold background; without a theme the plain grey is used.
  return kivLegibleOn(kGrey, {theme->scaffoldBackground}, kKivTextContrast);
}

KivBuildVersionText::KivBuildVersionText(KivParcelryVersion::Fields versionCheck)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), versionCheck_(std::move(versionCheck)) {
  // The surroundings cannot be looked up yet, so the default record and plain grey stand in until
  // on_hierarchy_changed() calls restyle().
  text_.set_markup(smallText(kivBuildLine(KivBuildVersion::defaultRecord()), kGrey));
  pack_start(text_, false, false);
  pack_start(versionCheck_, false, false);
}

void KivBuildVersionText::on_hierarchy_changed(Gtk::Widget* previousTop) {
  Gtk::Box::on_hierarchy_changed(previousTop);
  restyle();
}

void KivBuildVersionText::restyle() {
  text_.set_markup(smallText(kivBuildLine(kivAmbientBuildVersion(*this)),
                             kivFooterGrey(kivAmbientTheme(*this))));
}

KivParcelryPage::KivParcelryPage(KivUriOpener openUri)
    : openUri_(std::move(openUri)), icon_(KivIcons::parcelry, std::nullopt, 24) {
  set_relief(Gtk::RELIEF_NONE);
  set_focus_on_click(false);
  add(icon_);
  set_tooltip_text("parcelry");
  get_accessible()->set_name("parcelry");
  setClickCursor(*this);
  signal_clicked().connect([this] {
    if (openUri_)
      openUri_(kPackageServerUrl() + "/packages/" + kivAmbientBuildVersion(*this).packageName());
  });
}

Glib::RefPtr<Gdk::Pixbuf> kivMakerLogo(int width) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, width);
  auto cr = Cairo::Context::create(surface);
  // The drawing is laid out on a 24 by 24 grid and scaled to the width asked for: at 95 pixels a
  // unit is about 3.96 pixels.
  const double s = width / 24.0;
  cr->scale(s, s);
  // A rounded square with the maker's V.
  cr->begin_new_sub_path();
  // The four corner arcs run clockwise from the top right, and cairo joins each to the one before
  // by a straight line. With centres at 6 and 18 and radius 4 the square spans 2 to 22.
  cr->arc(18, 6, 4, -M_PI / 2, 0);
  cr->arc(18, 18, 4, 0, M_PI / 2);
  cr->arc(6, 18, 4, M_PI / 2, M_PI);
  cr->arc(6, 6, 4, M_PI, 3 * M_PI / 2);
  cr->close_path();
  cr->set_source_rgb(0x1F / 255.0, 0x4E / 255.0, 0x79 / 255.0);
  cr->fill();
  cr->move_to(6.5, 7);
  cr->line_to(12, 18);
  cr->line_to(17.5, 7);
  cr->set_source_rgb(1, 1, 1);
  cr->set_line_width(2.4);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  cr->set_line_join(Cairo::LINE_JOIN_ROUND);
  cr->stroke();
  surface->flush();
  // The pixbuf comes as a new reference, which the wrapper takes over.
  return Glib::wrap(gdk_pixbuf_get_from_surface(surface->cobj(), 0, 0, width, width));
}

KivAbout::KivAbout(std::string title, std::function<std::string()> language)
    : title_(std::move(title)), language_(std::move(language)) {
  set_relief(Gtk::RELIEF_NONE);
  set_focus_on_click(false);
  auto* logo = Gtk::make_managed<Gtk::Image>(kivMakerLogo(22));
  add(*logo);
  setClickCursor(*this);
  languageFollower_ = std::make_unique<KivLanguageFollower>(*this, [this] {
    const std::string tooltip = texts().aboutTooltip(title_);
    set_tooltip_text(tooltip);
    get_accessible()->set_name(tooltip);
  });
}

KivAbout::~KivAbout() = default;

const PkgWidgetsText& KivAbout::texts() const {
  return PkgWidgetsText::load(language_ ? language_() : kivAmbientLanguage(*this));
}

void KivAbout::on_clicked() {
  Logger::get("KivAbout").finest("KivAbout.onTap()");
  const KivBuildVersion version = kivAmbientBuildVersion(*this);
  auto dialog = std::make_unique<Gtk::AboutDialog>();
  dialog->set_program_name(title_);
  dialog->set_version(version.build() + ", " + version.revision());
  dialog->set_logo(kivMakerLogo(95));
  dialog->set_copyright("\u00A9 " + version.buildYear() + " Vantorel");
  // The licences registered at start, made now that they are asked for.
  if (const std::string licences = kivLicenceList(ui_engine::LicenceRegistry::instance().entries());
      !licences.empty()) {
    dialog->set_license(licences);
    dialog->set_wrap_license(true);
    // Room for the list to be read without scrolling every line.
    dialog->set_default_size(560, 520);
  }
  dialog->get_style_context()->add_class("kiv-dialog");
  // The toolkit words its own title and buttons in the system's language:
  // they are worded here in the window's.
  const PkgWidgetsText& text = texts();
  dialog->set_title(text.aboutTitle(title_));
  // The check also turns away a null widget, so a response without a button is passed over.
  const auto relabel = [](GtkWidget* button, const std::string& label) {
    if (GTK_IS_BUTTON(button)) gtk_button_set_label(GTK_BUTTON(button), label.c_str());
  };
  relabel(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog->gobj()), GTK_RESPONSE_DELETE_EVENT),
          text.close());
  // The page buttons are known by the toolkit's own wording of them.
  const std::string credits = g_dgettext("gtk30", "C_redits");
  const std::string licence = g_dgettext("gtk30", "_License");
  forEachDescendant(GTK_WIDGET(dialog->gobj()), [&](GtkWidget* widget) {
    // The licence list's text and its scrolled view say what they show.
    if (GTK_IS_TEXT_VIEW(widget)) {
      for (GtkWidget* part : {widget, gtk_widget_get_parent(widget)}) {
        atk_object_set_name(gtk_widget_get_accessible(part), text.licence().c_str());
      }
    }
    if (!GTK_IS_TOGGLE_BUTTON(widget)) return;
    const char* label = gtk_button_get_label(GTK_BUTTON(widget));
    if (label == nullptr) return;
    if (label == credits) relabel(widget, text.credits());
    if (label == licence) relabel(widget, text.licence());
  });
  // Outside a window, get_toplevel() returns just the topmost ancestor, so the dialog gets a
  // parent only if that is a real toplevel window.
  if (auto* top = dynamic_cast<Gtk::Window*>(get_toplevel());
      top != nullptr && top->get_is_toplevel()) {
    dialog->set_transient_for(*top);
  }
  // Answered in its response signal: no nested main loop.
  dialog->signal_response().connect([this](int) {
    // Destroying the dialog inside its own signal would delete the object still emitting it, so it
    // is hidden now and freed once the main loop is idle.
    dialog_->hide();
    Glib::signal_idle().connect_once([this] { dialog_.reset(); });
  });
  dialog->show();
  // A screen reader finds nothing hidden in it, and each part that holds a
  // control told by the dialog's title.
  kivDropHiddenParts(GTK_WIDGET(dialog->gobj()));
  kivNameLayoutParts(GTK_WIDGET(dialog->gobj()), text.aboutTitle(title_));
  // The member takes ownership last; the response handler works through it and runs only after
  // control is back in the main loop. A dialog still held from an earlier click is destroyed here.
  dialog_ = std::move(dialog);
}
