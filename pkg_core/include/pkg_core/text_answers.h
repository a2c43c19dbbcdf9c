#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// The answers of a function of a text alone, remembered per text: file and
// product names repeat across the documents and shops of a run, and matching
// them against patterns costs far more than a look-up. Holds a bounded number
// of texts; when full, it starts afresh.
template <class Answer>
class TextAnswers {
 public:
  // The answer stays valid until the next question.
  template <class Compute>
  const Answer& operator()(std::string_view text, Compute&& compute) {
    if (const auto found = answers_.find(text); found != answers_.end()) return found->second;
    if (answers_.size() >= kTexts) answers_.clear();
    return answers_.emplace(std::string(text), std::invoke(compute, text)).first->second;
  }

 private:
  static constexpr std::size_t kTexts = 4096;
  std::map<std::string, Answer, std::less<>> answers_;
};
