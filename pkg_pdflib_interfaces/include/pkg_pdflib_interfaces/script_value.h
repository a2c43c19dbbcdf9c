#pragma once

#include <functional>
#include <memory>
#include <string>

#include "pkg_pdflib_interfaces/script_json.h"

// The player's controller of a script run; callbacks receive it while the
// script plays. Defined by the script player.
class ScriptController;

// A callback held in a scriptable number or an option value. Called while the
// token plays, with the run's controller and the variable context (a map from
// variable names to values); answers a number or a text.
using ScriptCallback = std::function<ScriptJson(ScriptController&, const ScriptJson& context)>;

// The value of a scriptable number or an option value: a JSON value as found
// (a number, an expression or option-list text, or whatever a script holds
// there) or a callback. It is evaluated only when the token plays.
class ScriptValue {
 public:
  ScriptValue(double number) : json_(number) {}
  ScriptValue(int number) : json_(number) {}
  ScriptValue(const char* text) : json_(text) {}
  ScriptValue(std::string text) : json_(std::move(text)) {}
  ScriptValue(ScriptCallback callback)
      : callback_(std::make_shared<const ScriptCallback>(std::move(callback))) {}
  explicit ScriptValue(ScriptJson json) : json_(std::move(json)) {}
  explicit ScriptValue(std::shared_ptr<const ScriptCallback> callback)
      : callback_(std::move(callback)) {}

  bool isCallback() const { return callback_ != nullptr; }
  // The JSON value held; null when the value is a callback.
  const ScriptJson* json() const { return callback_ ? nullptr : &json_; }
  // The callback held; null when the value is a JSON value.
  const std::shared_ptr<const ScriptCallback>* callback() const {
    return callback_ ? &callback_ : nullptr;
  }

  // The value as it goes into a token's JSON map. A callback has no text form;
  // it is carried in memory as a marker that fromJson turns back into the very
  // same callback while the callback is alive.
  ScriptJson toJson() const;
  // The value found in a token's JSON map, taken unchanged.
  static ScriptValue fromJson(const ScriptJson& json);

  // Equal JSON values, or the same callback object.
  friend bool operator==(const ScriptValue& a, const ScriptValue& b);

 private:
  // Exactly one of the two is in use: the callback when it is set.
  ScriptJson json_;
  std::shared_ptr<const ScriptCallback> callback_;
};
