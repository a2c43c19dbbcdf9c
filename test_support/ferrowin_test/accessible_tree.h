#pragma once

// The accessible tree of a window as assistive technology reads it, checked
// for what a screen reader would stumble on.

#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace ferrowin_test {

namespace detail {

inline bool hasState(AtkObject* node, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(node);
  const bool found = states != nullptr && atk_state_set_contains_state(states, state);
  if (states != nullptr) g_object_unref(states);
  return found;
}

inline std::string describe(AtkObject* node) {
  const char* name = atk_object_get_name(node);
  return std::string(atk_role_get_name(atk_object_get_role(node))) + " '" +
         (name != nullptr ? name : "") + "'";
}

// Whether the node is or holds a shown control; records the faults below it.
inline bool visit(AtkObject* node, bool nothingHidden, std::vector<std::string>& faults) {
  bool holds = false;
  const int count = atk_object_get_n_accessible_children(node);
  for (int i = 0; i < count; ++i) {
    AtkObject* child = atk_object_ref_accessible_child(node, i);
    if (child == nullptr) continue;
    if (visit(child, nothingHidden, faults)) holds = true;
    g_object_unref(child);
  }
  const AtkRole role = atk_object_get_role(node);
  if (nothingHidden && !hasState(node, ATK_STATE_VISIBLE) && role != ATK_ROLE_SCROLL_BAR) {
    faults.push_back("hidden " + describe(node));
  }
  if (!hasState(node, ATK_STATE_SHOWING)) return false;
  const bool control = hasState(node, ATK_STATE_FOCUSABLE);
  const bool holder = role == ATK_ROLE_FILLER || role == ATK_ROLE_PANEL ||
                      role == ATK_ROLE_LIST_ITEM || role == ATK_ROLE_TABLE_CELL;
  const char* name = atk_object_get_name(node);
  if ((name == nullptr || *name == '\0') && (control || (holds && holder))) {
    faults.push_back("nameless " + describe(node));
  }
  return holds || control;
}

}  // namespace detail

// The shown controls that take the focus without a name, and the shown
// nameless parts (fillers, panels, list items) that hold one; with
// `nothingHidden` also every hidden part listed in the tree (a scrolled
// view's own bars aside). Each described by its role and name.
inline std::vector<std::string> accessibleFaults(GtkWidget* root, bool nothingHidden = false) {
  std::vector<std::string> faults;
  detail::visit(gtk_widget_get_accessible(root), nothingHidden, faults);
  return faults;
}

}  // namespace ferrowin_test
