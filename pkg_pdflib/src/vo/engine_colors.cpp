/*
 * Hands a color to the engine either at once through setcolor or as text for an option list. The
 * color types share the four number slots of setcolor and pad unused ones with 0. Alpha appears
 * only in toString, and tint reaches the engine only for spot colors. Those first look up their
 * name among the controller's registered handles.
 */
#include "pkg_pdflib/engine_colors.h"

#include "pkg_core/number_text.h"
#include "pkg_pdflib/engine_text.h"
#include "pkg_pdflib/pdflib_wrapper.h"
#include "pkg_pdflib/script_controller.h"

void CmykColor::setColor(ScriptController& controller, const std::string& fstype) const {
  controller.wrapper().setcolor(fstype, "cmyk", c, m, y, k);
}

std::string CmykColor::toPdflibColor(const ScriptController&) const {
  return "{cmyk " + doubleToText(c) + " " + doubleToText(m) + " " + doubleToText(y) + " " +
         doubleToText(k) + "}";
}

std::string CmykColor::toString() const {
  return "CmykColor(alpha=" + doubleToText(alpha_) + ", tint=" + doubleToText(tint) +
         ", c=" + doubleToText(c) + ", m=" + doubleToText(m) + ", y=" + doubleToText(y) +
         ", k=" + doubleToText(k) + ")";
}

void RgbColor::setColor(ScriptController& controller, const std::string& fstype) const {
  controller.wrapper().setcolor(fstype, "rgb", r, g, b, 0);
}

std::string RgbColor::toPdflibColor(const ScriptController&) const {
  return "{rgb " + doubleToText(r) + " " + doubleToText(g) + " " + doubleToText(b) + "}";
}

std::string RgbColor::toString() const {
  return "RgbColor(alpha=" + doubleToText(alpha_) + ", tint=" + doubleToText(tint) +
         ", r=" + doubleToText(r) + ", g=" + doubleToText(g) + ", b=" + doubleToText(b) + ")";
}

void SpotColor::setColor(ScriptController& controller, const std::string& fstype) const {
  const auto& spots = controller.dictData().spotColors;
  const auto it = spots.find(name);
  // A handle made here is not added to spotColors, so the next call with the same name asks the
  // engine again.
  const int handle = it != spots.end() ? it->second : controller.wrapper().makespotcolor(name);
  controller.wrapper().setcolor(fstype, "spot", handle, tint, 0, 0);
}

// The controller is const here, so no handle is created: a registered name gives "{spot 3 0.5}",
// another one is passed by name as "{spotname {Signal Red} 0.5}".
std::string SpotColor::toPdflibColor(const ScriptController& controller) const {
  const auto& spots = controller.dictData().spotColors;
  if (const auto it = spots.find(name); it != spots.end()) {
    return "{spot " + intToText(it->second) + " " + doubleToText(tint) + "}";
  }
  return "{spotname " + EngineText::optionValue(name) + " " + doubleToText(tint) + "}";
}

std::string SpotColor::toString() const {
  return "SpotColor(alpha=" + doubleToText(alpha_) + ", tint=" + doubleToText(tint) +
         ", name=" + name + ")";
}
