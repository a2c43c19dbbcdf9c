#pragma once

#include <optional>
#include <string>

#include "pkg_pdflib_interfaces/script_json.h"
#include "pkg_pdflib_interfaces/script_value.h"

class ScriptController;

// Turns the scriptable numbers and option values of a token into numbers and
// option-list texts while the token plays. A number, or a text holding one, is
// taken as it is; any other text is an expression, and callbacks are called,
// against the variable context: facts the engine knows at that moment about
// the page, the loaded fonts and images, the page's matchboxes, the master and
// template pages placed on it, the template's blocks and the named text flows.
// The context is built when first needed and then kept: make one
// ScriptableVariable per player step.
class ScriptableVariable {
 public:
  explicit ScriptableVariable(ScriptController& controller) : controller_(controller) {}

  // The value as a number rounded to 6 decimal places; 0 for an absent value
  // and the empty text. An expression whose evaluation fails is logged and
  // counts as 0; a text that is no expression, or one whose result is no
  // number, fails (after one retry with a rebuilt context).
  double getDouble(const std::optional<ScriptValue>& value);
  double getDouble(const ScriptValue& value);

  // The value as an option list: a text trimmed, with inner runs of white
  // space reduced to one blank; "" for an absent value. A value that is no
  // text, and a callback answering no text, fail with ScriptTypeError.
  std::string getOptions(const std::optional<ScriptValue>& value);

  // The variable context, built on the first call.
  const ScriptJson& getContext();

 private:
  enum class Family { page, fonts, images, matchboxes, masterPage, templatePage, textflows };

  double evaluateText(const std::string& text);
  std::optional<double> _tryDoubleExpression(const std::string& text);
  void fill(std::initializer_list<Family> families);
  void addFamily(Family family);
  ScriptJson pageFamily() const;
  ScriptJson fontFamily() const;
  ScriptJson imageFamily() const;
  ScriptJson matchboxFamily() const;
  ScriptJson pdiPageFamily(const std::string& prefix, int page) const;
  ScriptJson templatePageFamily() const;
  ScriptJson textflowFamily() const;

  ScriptJson context_ = ScriptJson::object();
  ScriptController& controller_;
};
