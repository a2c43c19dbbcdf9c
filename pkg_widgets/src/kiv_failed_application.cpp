/*
 * Shows a title bar above a centred, selectable message whose web and mail addresses can be
 * clicked. The message is scanned for links first, then put together as markup from escaped plain
 * pieces and anchors, so the links must come in text order and must not overlap. Box, text and
 * link colours come from one place and are applied through a style provider. The label's
 * accessible links are named after the markup is set and again when they change.
 */
#include "pkg_widgets/kiv_failed_application.h"

#include <glibmm/markup.h>
#include <gtkmm/cssprovider.h>

#include <regex>

#include "pkg_themes/kiv_contrast.h"
#include "pkg_themes/kiv_theme_css.h"
#include "pkg_widgets/kiv_accessible_name.h"

std::vector<KivTextLink> kivFindLinks(const std::string& text) {
  // Group 1 takes web and ftp addresses, group 2 mail addresses; whether group 2 matched decides
  // below on the "mailto:" prefix. Being static, the pattern is compiled once.
  static const std::regex address(
      R"((\b(?:https?|ftp)://[^\s<>"]+|\bwww\.[^\s<>"]+)|([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+))");
  std::vector<KivTextLink> links;
  for (auto match = std::sregex_iterator(text.begin(), text.end(), address);
       match != std::sregex_iterator(); ++match) {
    std::string found = match->str();
    // Punctuation that ends a sentence is not part of the address: one ending in ")." loses the
    // dot, then the bracket. The shortened length is what gets stored, so the cut characters stay
    // in the message as plain text.
    while (!found.empty() &&
           std::string_view(".,;:!?)]'").find(found.back()) != std::string_view::npos) {
      found.pop_back();
    }
    if (found.empty()) continue;
    std::string uri = found;
    if ((*match)[2].matched)
      uri = "mailto:" + found;
    else if (found.rfind("www.", 0) == 0)
      uri = "https://" + found;
    links.push_back({static_cast<std::size_t>(match->position()), found.size(), uri});
  }
  return links;
}

namespace {

// Names each link of a label's text (the label's accessible children, in
// the order of its links) by the words it shows.
void nameLinks(AtkObject* label) {
  if (!ATK_IS_HYPERTEXT(label) || !ATK_IS_TEXT(label)) return;
  const int links = atk_hypertext_get_n_links(ATK_HYPERTEXT(label));
  // The child count is read again on each pass, so a label with fewer accessible children than
  // links ends the loop early.
  for (int i = 0; i < links && i < atk_object_get_n_accessible_children(label); ++i) {
    AtkHyperlink* link = atk_hypertext_get_link(ATK_HYPERTEXT(label), i);
    AtkObject* part = atk_object_ref_accessible_child(label, i);
    gchar* shown = atk_text_get_text(ATK_TEXT(label), atk_hyperlink_get_start_index(link),
                                     atk_hyperlink_get_end_index(link));
    if (part != nullptr && atk_object_get_role(part) == ATK_ROLE_LINK) {
      atk_object_set_name(part, shown != nullptr ? shown : "");
    }
    // ATK hands out both the text and the child reference as the caller's own, so each is released
    // on every pass.
    g_free(shown);
    if (part != nullptr) g_object_unref(part);
  }
}

}  // namespace

KivFailureColors kivFailureColors() {
  constexpr KivColor kYellow{0xFFFFEB3B};
  // The red is judged against white and yellow together, because text and links share the same
  // box.
  return {kivLegibleOn(0xFFF44336, {kKivWhite, kYellow}, kKivTextContrast), kKivWhite, kYellow};
}

KivFailedApplication::KivFailedApplication(const std::string& title, const std::string& message)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), appBar_(Gtk::ORIENTATION_HORIZONTAL), title_(title) {
  appBar_.get_style_context()->add_class("kiv-app-bar");
  appBar_.set_size_request(-1, 56);
  title_.set_margin_start(16);
  title_.set_halign(Gtk::ALIGN_START);
  title_.get_style_context()->add_class("kiv-title-large");
  appBar_.pack_start(title_, false, false);
  pack_start(appBar_, false, false);

  Glib::ustring markup;
  std::size_t at = 0;
  for (const KivTextLink& link : kivFindLinks(message)) {
    // Escaping keeps a "&" or "<" in the message from being read as markup. With a link at 4 of
    // length 9, this adds bytes 0 to 3, the anchor takes 4 to 12, and `at` moves to 13.
    markup += Glib::Markup::escape_text(message.substr(at, link.start - at));
    markup += "<a href=\"" + Glib::Markup::escape_text(link.uri) + "\"><span foreground=\"" +
              kivCssColor(kivFailureColors().link) + "\">" +
              Glib::Markup::escape_text(message.substr(link.start, link.length)) + "</span></a>";
    at = link.start + link.length;
  }
  // When a link ends the message, `at` equals its size and this adds an empty string; without
  // links it adds the whole message.
  markup += Glib::Markup::escape_text(message.substr(at));
  message_.set_markup(markup);
  message_.set_selectable(true);
  // The text takes the window's first focus without being selected: a
  // selection would make the first click on a link only end it.
  message_.signal_grab_focus().connect([this] { message_.select_region(0, 0); }, true);
  message_.set_line_wrap(true);
  message_.set_margin_start(16);
  message_.set_margin_end(16);
  message_.set_margin_top(16);
  message_.set_margin_bottom(16);
  message_.get_accessible()->set_name(message);
  // Each link in it is told by its text, also when the toolkit makes the
  // links anew.
  AtkObject* text = message_.get_accessible()->gobj();
  nameLinks(text);
  g_signal_connect(text, "children-changed",
                   G_CALLBACK(+[](AtkObject* label, guint, gpointer) { nameLinks(label); }),
                   nullptr);

  auto css = Gtk::CssProvider::create();
  const KivFailureColors colours = kivFailureColors();
  css->load_from_data("* { background-color: " + kivCssColor(colours.box) +
                      "; } label { color: " + kivCssColor(colours.text) +
                      "; } label link { color: " + kivCssColor(colours.link) + "; }");
  // A provider added to a style context does not reach child widgets, so box and label each get
  // it. The raised priority lets it win over style sheets added at application priority.
  box_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  message_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  box_.add(message_);
  // The screen is told by the application's title, the message's box by
  // the message.
  get_accessible()->set_name(title);
  kivFollowAccessibleName(box_, message_);
  box_.set_halign(Gtk::ALIGN_CENTER);
  box_.set_valign(Gtk::ALIGN_CENTER);
  pack_start(box_, true, true);
}
