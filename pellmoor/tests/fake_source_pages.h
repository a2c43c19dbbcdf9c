/*
 * Answers for a two-page document, stored under pcos paths such as "pages[1]/TrimBox[2]": each box
 * coordinate gets both a type and a value.
 */
#pragma once

#include "pkg_core/number_text.h"
#include "wrapper_fixture.h"

// Two pages of A4 portrait (595 x 842 trimmed) with a 3 pt bleed.
inline void giveEveryFileTwoPages(FakeLibrary& engine) {
  engine.setNumber("pcos:length:pages", 2);
  const double media[4] = {0, 0, 601, 848};
  // The trim box starts at the bleed, so its far corner is 595 + 3 and 842 + 3.
  const double trim[4] = {3, 3, 598, 845};
  for (int page = 0; page < 2; ++page) {
    for (int k = 0; k < 4; ++k) {
      const std::string index = "pages[" + intToText(page) + "]/";
      for (const auto& [box, values] : {std::pair{"MediaBox", media}, std::pair{"TrimBox", trim}}) {
        const std::string key = index + box + "[" + intToText(k) + "]";
        engine.setText("pcos:type:" + key, "number");
        engine.setNumber("pcos:" + key, values[k]);
      }
    }
  }
}
