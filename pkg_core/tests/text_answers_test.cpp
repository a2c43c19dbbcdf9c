/*
 * Checks that TextAnswers calls the given function only for a text whose answer it does not hold.
 * The function records each text it is asked, so the list shows which answers came from memory.
 */
#include "pkg_core/text_answers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pkg_core/number_text.h"

namespace {

TEST(TextAnswersTest, EachTextIsWorkedOutOnceWhileTheMemoryLasts) {
  TextAnswers<std::size_t> answers;
  std::vector<std::string> asked;
  const auto length = [&](std::string_view text) {
    asked.emplace_back(text);
    return text.size();
  };
  EXPECT_EQ(answers("STACK_1 DZ.pdf", length), 14u);
  EXPECT_EQ(answers("STACK_1 DZ.pdf", length), 14u);
  // The empty text is remembered like the others.
  EXPECT_EQ(answers("", length), 0u);
  EXPECT_EQ(answers("", length), 0u);
  EXPECT_EQ(asked, (std::vector<std::string>{"STACK_1 DZ.pdf", ""}));

  // Many different texts: the memory starts afresh instead of growing.
  for (int i = 0; i < 5000; ++i) answers(intToText(i), length);
  asked.clear();
  EXPECT_EQ(answers("STACK_1 DZ.pdf", length), 14u);
  // The last text of the loop is still held, so only the older one is asked again.
  EXPECT_EQ(answers("4999", length), 4u);
  EXPECT_EQ(asked, (std::vector<std::string>{"STACK_1 DZ.pdf"}));
}

}  // namespace
