#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The render modes of a label, by position: 0 form, 2 tile, 4 table; 5 shows
// as tile and 6 and later as table; 1 and 3 are not implemented.
enum class ViewType : int {
  form = 0,
  unused1 = 1,
  tile = 2,
  unused3 = 3,
  table = 4,
  tileAlike = 5,
  tableAlike = 6
};

// A label whose text comes from a callback, called afresh on every rebuild.
// In form mode a JSON text shows as an expandable tree and a hex colour code
// as a swatch; tile and table modes show one line that fades.
class KivLabel : public Gtk::Box {
 public:
  struct Fields {
    std::function<std::string()> text = {};
    ViewType viewType = ViewType::form;
    bool upperCase = false;
    std::optional<bool> fade = {};
    std::optional<bool> softWrap = {};
  };
  explicit KivLabel(Fields fields);
  // Rebuilds from new fields.
  void update(Fields fields);
  // Rebuilds with the current fields (re-reading the text).
  void rebuild();

  // What the label shows: "text", "swatch" or "json".
  const std::string& shownKind() const { return shownKind_; }

 private:
  Fields fields_;
  std::string shownKind_;
};

// The text a tile- or table-mode label shows: JSON spaced and cut to 64
// characters plus "...", other text with its soft hyphens resolved.
std::string kivTileText(const std::string& text);
// Whether the text is a hex colour code ("#abc" or "#a1b2c3").
bool kivIsHexColorCode(const std::string& text);

// Sets the tooltip of `widget` from `message`, read now: an empty message
// means no tooltip and the ordinary cursor; else the tooltip and the help
// cursor.
// The help cursor shows on the widget's own windows only (see kivSetCursor).
void kivSetTooltip(Gtk::Widget& widget, const std::function<std::string()>& message);

// The GDK windows that belong to `widget` itself (its own window, its input
// windows), never an ancestor's; empty before it is realized.
std::vector<GdkWindow*> kivOwnWindows(const Gtk::Widget& widget);
// Shows the named cursor ("" for the ordinary one) over `widget`, now and
// whenever it is realized again, on its own windows only: a part without a
// window of its own leaves the cursor of what lies under it alone.
void kivSetCursor(Gtk::Widget& widget, const char* name);
