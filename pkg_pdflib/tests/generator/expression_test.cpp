/*
 * Checks that an expression text is parsed in the constructor and can then be evaluated against a
 * JSON object of named values. Syntax errors surface while the object is built, missing or
 * unsuitable values when it is evaluated, so each stage has its own exception type. The shared
 * values mix numbers, a text and a boolean, which lets the same object serve the arithmetic, the
 * failures and the plain look-ups.
 */
#include "pkg_pdflib/generator/expression.h"

#include <gtest/gtest.h>

namespace {

const ScriptJson kValues = {{"page_width", 595},
                            {"page_height", 841.89},
                            {"points_per_mm", 2.834645669291339},
                            {"font_Arial_fontname_full", "Arial Regular"},
                            {"flag", true}};

// The expectation does not stop the function, so the conversion still runs after a result that is
// no number.
double number(const std::string& text) {
  const ScriptJson result = Expression(text).evaluate(kValues);
  EXPECT_TRUE(result.is_number()) << text << " = " << result.dump();
  return result.get<double>();
}

}  // namespace

TEST(ExpressionTest, ArithmeticOverNamedValues) {
  EXPECT_DOUBLE_EQ(number("page_width"), 595);
  EXPECT_DOUBLE_EQ(number("page_width / 2 - 10"), 287.5);
  EXPECT_DOUBLE_EQ(number("(page_height - 20) * 0.5"), (841.89 - 20) * 0.5);
  EXPECT_DOUBLE_EQ(number("10 * points_per_mm"), 28.34645669291339);
  EXPECT_DOUBLE_EQ(number("max(page_width, page_height)"), 841.89);
  // 8 + -1 = 7: the power binds tighter than the addition, and a sign may directly follow an
  // operator.
  EXPECT_DOUBLE_EQ(number("2^3 + -1"), 7);
  EXPECT_DOUBLE_EQ(number("  12.5 "), 12.5);
}

TEST(ExpressionTest, NamesAreListedInOrderOfFirstUse) {
  const Expression expression("page_height - page_width + page_height");
  EXPECT_EQ(expression.names(), (std::vector<std::string>{"page_height", "page_width"}));
}

TEST(ExpressionTest, TextsThatDoNotParseFailAtOnce) {
  // An empty text and two numbers without an operator are syntax errors too. Nothing is evaluated
  // here, so the constructor itself must throw.
  for (const char* text : {"page_width +", "(1 + 2", "3 $ 4", "", "1 2"}) {
    EXPECT_THROW(Expression{text}, ExpressionSyntaxError) << text;
  }
}

TEST(ExpressionTest, MissingOrNonNumericValuesFailTheEvaluation) {
  EXPECT_THROW(Expression("unknown_width * 2").evaluate(kValues), ExpressionEvaluationError);
  EXPECT_THROW(Expression("font_Arial_fontname_full + 1").evaluate(kValues),
               ExpressionEvaluationError);
  EXPECT_THROW(Expression("flag * 2").evaluate(kValues), ExpressionEvaluationError);
}

// A lone name skips the demand for a number that makes "flag * 2" fail, and blanks around it
// change nothing.
TEST(ExpressionTest, ASingleNameAnswersItsValueOfAnyKind) {
  EXPECT_EQ(Expression("font_Arial_fontname_full").evaluate(kValues), "Arial Regular");
  EXPECT_EQ(Expression(" flag ").evaluate(kValues), true);
}

TEST(ExpressionTest, EvaluatesAgainAgainstOtherValues) {
  const Expression expression("page_width + 1");
  EXPECT_EQ(expression.evaluate(kValues), 596.0);
  EXPECT_EQ(expression.evaluate(ScriptJson{{"page_width", 1.5}}), 2.5);
}
