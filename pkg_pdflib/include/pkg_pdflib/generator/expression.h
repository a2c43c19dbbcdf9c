#pragma once

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "pkg_pdflib_interfaces/script_json.h"

namespace mu {
class Parser;
}

// A text that is no expression.
class ExpressionSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An expression that cannot be evaluated against the values given: a name
// without a value, or a value that is no number inside arithmetic.
class ExpressionEvaluationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An arithmetic expression over named values: numbers, the operators
// + - * / ^, comparisons, parentheses, and the usual functions (sin, sqrt,
// min, max, ...). Names consist of letters, digits and "_".
class Expression {
 public:
  // Parses `text`; ExpressionSyntaxError when it does not parse.
  explicit Expression(const std::string& text);
  ~Expression();
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  // The names the expression uses, in order of first use.
  const std::vector<std::string>& names() const { return names_; }

  // The value against the entries of `values` (a JSON map): a number, or,
  // when the expression is nothing but one name, that name's value whatever
  // its kind. ExpressionEvaluationError for a name the map lacks, for a
  // value that is no number used in arithmetic, and for a failing function.
  ScriptJson evaluate(const ScriptJson& values) const;

 private:
  static double* addName(const char* name, void* self);

  std::unique_ptr<mu::Parser> parser_;
  std::vector<std::string> names_;
  mutable std::deque<double> slots_;  // one per name, in the order of names_
  bool singleName_ = false;
};
