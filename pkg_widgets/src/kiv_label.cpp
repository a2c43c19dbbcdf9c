/*
 * Shows a text as a colour swatch, a JSON tree or a plain label, and gives widgets cursors and
 * tooltips. KivLabel rebuilds its single child from its fields on construction and on each update,
 * with the text itself and the view type deciding the form. The cursor functions store the wanted
 * name on the widget and apply it to the widget's own GDK windows, again after each realize. A
 * tooltip also sets the cursor through them.
 */
#include "pkg_widgets/kiv_label.h"

#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/treestore.h>
#include <gtkmm/treeview.h>
#include <nlohmann/json.hpp>

#include <regex>
#include <stdexcept>

#include "pkg_colors/rgb.h"
#include "pkg_core/not_implemented_exception.h"
#include "pkg_core/number_text.h"
#include "pkg_core/string_extension.h"

namespace {

using Json = nlohmann::ordered_json;

// The object a JSON text shows: an array is held under "array"; a text that
// does not decode to an object shows as {"error": text}.
Json jsonObjectOf(const std::string& text) {
  const std::string wrapped = looksLikeJsonArray(text) ? "{\"array\":" + text + "}" : text;
  try {
    Json decoded = Json::parse(wrapped);
    // Valid JSON such as 5 or "a" is no object and falls through to the error form, as a parse
    // failure does.
    if (decoded.is_object()) return decoded;
  } catch (const Json::exception&) {
  }
  return Json{{"error", text}};
}

// The columns must be added before a store is created from the record, hence in the constructor.
class JsonColumns : public Gtk::TreeModelColumnRecord {
 public:
  JsonColumns() {
    add(key);
    add(value);
  }
  Gtk::TreeModelColumn<Glib::ustring> key;
  Gtk::TreeModelColumn<Glib::ustring> value;
};

// Adds one row per member and recurses into nested values. {"a":[1,true]} gives a row "a" with
// "[2]", and under it the rows "0" with "1" and "1" with "true".
void fillJson(const Glib::RefPtr<Gtk::TreeStore>& store, const JsonColumns& columns,
              const Json& value, const Gtk::TreeNodeChildren& rows) {
  auto add = [&](const std::string& key, const Json& item) {
    auto row = *store->append(rows);
    row[columns.key] = key;
    if (item.is_structured()) {
      row[columns.value] =
          item.is_array() ? "[" + intToText(static_cast<std::int64_t>(item.size())) + "]" : "{...}";
      fillJson(store, columns, item, row.children());
    } else {
      // dump() would put quotes around a string, so strings are taken as they are.
      row[columns.value] = item.is_string() ? item.get<std::string>() : item.dump();
    }
  };
  if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i)
      add(intToText(static_cast<std::int64_t>(i)), value[i]);
  } else {
    // ordered_json keeps the members in the order of the text.
    for (const auto& [key, item] : value.items()) add(key, item);
  }
}

Gtk::Widget* jsonTree(const std::string& text) {
  static const JsonColumns columns;
  auto store = Gtk::TreeStore::create(columns);
  fillJson(store, columns, jsonObjectOf(text), store->children());
  auto* view = Gtk::make_managed<Gtk::TreeView>(store);
  view->append_column("", columns.key);
  view->append_column("", columns.value);
  view->set_headers_visible(false);
  view->get_selection()->set_mode(Gtk::SELECTION_NONE);
  view->get_style_context()->add_class("kiv-monospace");
  view->get_accessible()->set_name(text);
  return view;
}

// Expects a code that passed kivIsHexColorCode, so it has either 4 or 7 characters.
Gtk::Widget* swatch(const std::string& code) {
  // "#abc" stands for "#aabbcc".
  const std::string full =
      code.size() == 4 ? std::string{'#', code[1], code[1], code[2], code[2], code[3], code[3]}
                       : code;
  const RGB colour = RGB::fromString(full);
  auto* area = Gtk::make_managed<Gtk::DrawingArea>();
  area->set_size_request(18, 18);
  area->set_halign(Gtk::ALIGN_START);
  area->set_valign(Gtk::ALIGN_CENTER);
  // The colour is captured by value because drawing happens after this function has returned.
  area->signal_draw().connect([colour](const Cairo::RefPtr<Cairo::Context>& cr) {
    // 18 by 18, black border of width 2, corner radius 2.5.
    const double r = 2.5;
    cr->begin_new_sub_path();
    // The path runs 1 inside the edge, since a stroke of width 2 reaches 1 to either side. The
    // arc's centre is at x = 14.5, and 14.5 + 2.5 + 1 = 18. Cairo joins the four arcs with
    // straight sides.
    cr->arc(18 - 1 - r, 1 + r, r, -M_PI / 2, 0);
    cr->arc(18 - 1 - r, 18 - 1 - r, r, 0, M_PI / 2);
    cr->arc(1 + r, 18 - 1 - r, r, M_PI / 2, M_PI);
    cr->arc(1 + r, 1 + r, r, M_PI, 3 * M_PI / 2);
    cr->close_path();
    cr->set_source_rgb(colour.red() / 255.0, colour.green() / 255.0, colour.blue() / 255.0);
    // Keeps the path, which the border stroke below uses again.
    cr->fill_preserve();
    cr->set_source_rgb(0, 0, 0);
    cr->set_line_width(2);
    cr->stroke();
    return true;
  });
  area->get_accessible()->set_name(code);
  return area;
}

}  // namespace

bool kivIsHexColorCode(const std::string& text) {
  static const std::regex code("^#([a-fA-F0-9]{6}|[a-fA-F0-9]{3})$");
  return std::regex_match(text, code);
}

// Opens up compact JSON for a single line: {"a":"x","b":1} becomes {"a": "x", "b": 1}. The second
// replacement already parts "x", from "b", so the third finds nothing there and no double space
// arises; it serves commas after numbers and brackets.
std::string kivTileText(const std::string& text) {
  if (!looksLikeJson(text)) return StringExtension::resolveSoftHyphen(text);
  std::string spaced = StringExtension::replaceAll(text, "\":", "\": ");
  spaced = StringExtension::replaceAll(spaced, "\",", "\", ");
  spaced = StringExtension::replaceAll(spaced, ",\"", ", \"");
  if (spaced.size() <= 64) return spaced;
  return spaced.substr(0, 64) + "...";
}

KivLabel::KivLabel(Fields fields)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL), fields_(std::move(fields)) {
  rebuild();
}

void KivLabel::update(Fields fields) {
  fields_ = std::move(fields);
  rebuild();
}

void KivLabel::rebuild() {
  const int position = static_cast<int>(fields_.viewType);
  // Thrown before the old child is removed, so the label goes on showing what it had.
  if (position == 1 || position == 3)
    throw NotImplementedException("ViewType " + intToText(position));
  for (Gtk::Widget* child : get_children()) remove(*child);
  const std::string text = fields_.text ? fields_.text() : std::string();
  Gtk::Widget* shown = nullptr;
  // Tested first and for each accepted view type, so "#abc" is a swatch even where JSON would be
  // shown as text.
  if (kivIsHexColorCode(text)) {
    shown = swatch(text);
    shownKind_ = "swatch";
  } else if (position == 0 && looksLikeJson(text)) {
    shown = jsonTree(text);
    shownKind_ = "json";
  } else {
    // Upper case comes before kivTileText, so the shortening works on the final letters.
    const std::string upper = fields_.upperCase ? StringExtension::toUpperCase(text) : text;
    auto* label = Gtk::make_managed<Gtk::Label>(position == 0 ? upper : kivTileText(upper));
    label->set_xalign(0);
    // Only position 0 can choose; the other positions cut off with an ellipsis. Fading wins over
    // softWrap, which is read only without it.
    const bool fade = position == 0 ? fields_.fade.value_or(false) : true;
    if (fade) {
      label->set_ellipsize(Pango::ELLIPSIZE_END);
      label->set_line_wrap(false);
    } else if (fields_.softWrap.value_or(false)) {
      label->set_line_wrap(true);
    }
    if (position != 0) label->set_lines(1);
    if (position == 2 || position == 5) label->set_size_request(220, -1);
    shown = label;
    shownKind_ = "text";
  }
  pack_start(*shown, true, true);
  // New widgets start hidden, and after an update no one else may show this one.
  shown->show_all();
}

// Gives the GDK windows that belong to the widget itself. Before it is realized there are none and
// the result is empty.
std::vector<GdkWindow*> kivOwnWindows(const Gtk::Widget& widget) {
  std::vector<GdkWindow*> own;
  GtkWidget* self = const_cast<GtkWidget*>(widget.gobj());
  GdkWindow* window = gtk_widget_get_window(self);
  if (window == nullptr) return own;
  auto belongs = [self](GdkWindow* candidate) {
    gpointer owner = nullptr;
    gdk_window_get_user_data(candidate, &owner);
    return owner == self;
  };
  // A widget without a window of its own reports its parent's here, and a cursor set on that would
  // cover the siblings too.
  if (gtk_widget_get_has_window(self) && belongs(window)) own.push_back(window);
  // Input windows of a part without a visible one (buttons, event boxes).
  for (GList* child = gdk_window_peek_children(window); child != nullptr; child = child->next) {
    // For such a widget the input windows are children of the parent's window, mixed with those of
    // siblings, so each one's owner is checked.
    auto* candidate = static_cast<GdkWindow*>(child->data);
    if (belongs(candidate) && candidate != window) own.push_back(candidate);
  }
  return own;
}

namespace {

constexpr char kCursorKey[] = "kiv-cursor-name";

void applyCursor(Gtk::Widget& widget) {
  const auto* name =
      static_cast<const std::string*>(g_object_get_data(G_OBJECT(widget.gobj()), kCursorKey));
  if (name == nullptr) return;
  for (GdkWindow* window : kivOwnWindows(widget)) {
    // A null cursor makes the window use its parent's cursor again, so an empty name undoes an
    // earlier one.
    GdkCursor* cursor =
        name->empty() ? nullptr
                      : gdk_cursor_new_from_name(gdk_window_get_display(window), name->c_str());
    gdk_window_set_cursor(window, cursor);
    // The window holds its own reference; this one is ours to drop.
    if (cursor != nullptr) g_object_unref(cursor);
  }
}

}  // namespace

// The name must not be null; an empty one clears the cursor.
void kivSetCursor(Gtk::Widget& widget, const char* name) {
  // Must be read before the name is stored, or the realize handler would never be connected.
  const bool first = g_object_get_data(G_OBJECT(widget.gobj()), kCursorKey) == nullptr;
  // GLib deletes the previous string when a new one replaces it, and the last one along with the
  // widget.
  g_object_set_data_full(G_OBJECT(widget.gobj()), kCursorKey, new std::string(name),
                         [](gpointer data) { delete static_cast<std::string*>(data); });
  // Windows are made anew each time the part is realized.
  if (first) widget.signal_realize().connect([&widget] { applyCursor(widget); });
  if (widget.get_realized()) applyCursor(widget);
}

// The message is evaluated once, now. An absent or empty one removes the tooltip and also clears a
// cursor set earlier through kivSetCursor.
void kivSetTooltip(Gtk::Widget& widget, const std::function<std::string()>& message) {
  const std::string text = message ? message() : std::string();
  widget.set_has_tooltip(!text.empty());
  widget.set_tooltip_text(text);
  kivSetCursor(widget, text.empty() ? "" : "help");
}
