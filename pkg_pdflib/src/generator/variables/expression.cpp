/*
 * Parses a formula once with muParser and evaluates it against a JSON object of named values.
 * Parsing collects the names and gives each a slot; evaluation fills the slots and then runs the
 * parser.
 */
#include "pkg_pdflib/generator/expression.h"

#include <muParser.h>

#include "pkg_core/string_extension.h"

Expression::Expression(const std::string& text) : parser_(std::make_unique<mu::Parser>()) {
  try {
    parser_->SetVarFactory(&Expression::addName, this);
    parser_->SetExpr(text);
    // Parses the whole text; every name met goes through addName.
    parser_->GetUsedVar();
  } catch (const mu::Parser::exception_type& error) {
    throw ExpressionSyntaxError(error.GetMsg());
  }
  singleName_ = names_.size() == 1 && StringExtension::trim(text) == names_.front();
}

Expression::~Expression() = default;

double* Expression::addName(const char* name, void* self) {
  auto* expression = static_cast<Expression*>(self);
  expression->names_.emplace_back(name);
  // The parser keeps this address, so slots_ must not move its elements as it grows.
  return &expression->slots_.emplace_back(0.0);
}

ScriptJson Expression::evaluate(const ScriptJson& values) const {
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const auto found = values.find(names_[i]);
    if (found == values.end() || found->is_null()) {
      throw ExpressionEvaluationError("No value for " + names_[i]);
    }
    // A formula that is just one name answers its value unconverted, so the result may be a text.
    if (singleName_) return *found;
    if (!found->is_number()) {
      throw ExpressionEvaluationError("Not a number: " + names_[i] + " = " + found->dump());
    }
    slots_[i] = found->get<double>();
  }
  try {
    return parser_->Eval();
  } catch (const mu::Parser::exception_type& error) {
    throw ExpressionEvaluationError(error.GetMsg());
  }
}
