/*
 * Builds a text entry with an optional label above it, along with the text rules for labels, hints
 * and dropdown modes. The label and hint callbacks are read once, during construction; afterwards
 * edits and the Enter key are passed on to the owner's callbacks.
 */
#include "pkg_widgets/kiv_inputs.h"

#include "pkg_core/kiv_formatters_mixin.h"
#include "pkg_core/string_extension.h"

std::optional<std::string> kivInputLabel(const std::string& label) {
  return KivFormattersMixin::nullForEmpty(label);
}

std::string kivInputHint(const std::string& hint) {
  return KivFormattersMixin::nullForEmpty(StringExtension::toLowerCase(hint)).value_or("--");
}

std::string kivDropdownModeText(KivDropdownMode mode) {
  // Indexed by the enumerator's value, so the order must match KivDropdownMode.
  static constexpr std::string_view names[] = {"label", "checkbox", "icon", "color", "custom"};
  return "KivDropdownMode." + std::string(names[static_cast<int>(mode)]);
}

KivTextInput::KivTextInput(Fields fields)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2), fields_(std::move(fields)) {
  const std::optional<std::string> label =
      kivInputLabel(fields_.label ? fields_.label() : std::string());
  label_.set_text(label.value_or(""));
  label_.set_xalign(0);
  label_.get_style_context()->add_class("kiv-body-small");
  // Keeps a show_all on a parent from revealing the empty label.
  label_.set_no_show_all(!label);
  label_.set_visible(label.has_value());
  entry_.set_text(fields_.text);
  entry_.set_placeholder_text(kivInputHint(fields_.hint ? fields_.hint() : std::string()));
  entry_.set_has_frame(fields_.bordered);
  entry_.set_alignment(0);
  entry_.set_margin_top(0);
  entry_.get_style_context()->add_class("kiv-body-medium");
  // Needs the placeholder set above, which names the entry when there is no label.
  entry_.get_accessible()->set_name(label.value_or(entry_.get_placeholder_text()));
  // Connected after set_text, so the initial text is not reported as a change.
  entry_.signal_changed().connect([this] {
    if (fields_.onChanged) fields_.onChanged(entry_.get_text());
  });
  entry_.signal_activate().connect([this] {
    if (fields_.onEditingComplete) fields_.onEditingComplete();
  });
  pack_start(label_, false, false);
  pack_start(entry_, false, false);
}
