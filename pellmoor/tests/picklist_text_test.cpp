/*
 * Checks the marked-up text of a shop's pick list, from a single line up to the whole text and
 * back to its paragraphs. A LabelLookup holds label tables per customer, and PicklistLabels
 * answers from it while the lines are made. formatPicklist turns one gathering entry into a line,
 * toPicklist joins the heading and the lines of a shop, and filiaalEtiketHashes splits that text
 * into two lists of keys.
 */
#include "pellmoor/picklist_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Written as escaped bytes, so the expected texts do not depend on the encoding assumed for this
// source.
const std::string kBullet = "\xE2\x97\x8F";

// Replaces the whole table of one customer; nothing is entered here for the others.
LabelLookup lookupWith(Customer customer, const LabelLookup::Table& entries) {
  LabelLookup lookup;
  lookup.table(customer) = entries;
  return lookup;
}

}  // namespace

TEST(FiliaalPicklist, LinesOfGatheringEntries) {
  struct Case {
    Customer customer;
    bool colorize;
    VergaarInfo entry;
    std::string expected;
  };
  // The fourth field decides the layout. When it is empty, the third follows the tab, as in
  // "Folder\tFiliaal specifiek". When it is filled, the third goes before the label and the fourth
  // follows the tab, as in "Pakket B Pakket\t3x". With colorize on, the colour tag encloses the
  // bullet alone and <b0/> ends it.
  const std::vector<Case> cases = {
      // Single-sided digital stack of its own: cyan bullet, label, designation.
      {Customer::Generic,
       true,
       {"stacks_folder", "row_EZ", "Filiaal specifiek", "", {}},
       "<b1/>" + kBullet + "<b0/> Folder\tFiliaal specifiek"},
      {Customer::Generic,
       true,
       {"stacks_folder", "row_DZ", "Algemeen pakket", "", {}},
       "<b2/>" + kBullet + "<b0/> Folder\tAlgemeen pakket"},
      // Offset entry: designation up to "_", dimensions not in the label.
      {Customer::Generic,
       false,
       {"offset_poster_420x594", "p_DZ.pdf", "offset_x", "12x", {}},
       kBullet + " offset Poster, 420x594\t12x"},
      // A package name in the line selects the package colours.
      {Customer::Generic,
       true,
       {"pakket", "p_EZ.pdf", "Pakket B", "3x", {}},
       "<b3/>" + kBullet + "<b0/> Pakket B Pakket\t3x"},
      // Tovik's A1 format gets ", " after its label, which holds the dimensions.
      {Customer::Tovik,
       false,
       {"A1 594x840", "p_DZ.pdf", "offset", "2x", {}},
       kBullet + " offset A1 594x840, \t2x"},
  };
  for (const Case& c : cases) {
    const LabelLookup lookup = lookupWith(c.customer, {{"folder", "Folder"},
                                                       {"poster", "Poster"},
                                                       {"pakket", "Pakket"},
                                                       {"594x840", "A1 594x840"}});
    Filiaal filiaal(c.customer, "", "000123", "Dorp", c.colorize);
    PicklistLabels labels(lookup);
    EXPECT_EQ(FiliaalPicklist::formatPicklist(filiaal, labels, c.entry), c.expected)
        << c.entry.toString();
  }
}

// The labels of a run are matched once per product but filled in per shop:
// each shop gets what the lookup itself answers, its own number included.
TEST(FiliaalPicklist, RunLabelsAnswerAsTheLookupForEveryShop) {
  LabelLookup lookup;
  lookup.table(Customer::Generic) = {{"folder", "Folder {name}"}, {"leeg", ""}};
  lookup.table(Customer::Tovik).emplace_back("210x297_NL", "Nederland {name}");
  // One object serves both rounds, so the second round asks for labels that were already matched
  // in the first. Shop 000456 directly follows 000123 with the same text, which would reveal a
  // shop number kept along with the match.
  PicklistLabels labels(lookup);
  struct Case {
    Customer customer;
    std::string name;
    std::string text;
    std::vector<std::string> tokens;
  };
  const std::vector<Case> cases = {
      {Customer::Generic, "000123", "stacks_folder", {}},
      {Customer::Generic, "000456", "stacks_folder", {}},
      {Customer::Generic, "000456", "stacks_leeg_{name}", {}},
      {Customer::Generic, "000123", "stacks_onbekend", {}},
      {Customer::Tovik, "000123", "lokaal", {"210x297", "NL"}},
      {Customer::Tovik, "000456", "lokaal", {"210x297"}},
      {Customer::Tovik, "000789", "lokaal", {"210x297", "NL"}},
  };
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      const Filiaal filiaal(c.customer, "", c.name, "Dorp", false);
      // The expected value comes from the lookup, so this proves that both agree, not what the
      // label should read. The Tovik cases share one text and differ in tokens and shop.
      EXPECT_EQ(labels.label(filiaal, c.text, c.tokens),
                lookup.getLabel(c.customer, c.tokens, c.name, c.text))
          << c.name << " " << c.text;
    }
  }
}

TEST(FiliaalPicklist, TextHoldsEntriesThenSortedCopiesThenExtraItems) {
  const LabelLookup lookup = lookupWith(Customer::Tovik, {{"folder", "Folder"}});
  Filiaal filiaal(Customer::Tovik, "", "000123", "Dorp", false);
  filiaal.addInfo({"stacks_folder", "b_EZ", "Filiaal specifiek", "", {}});
  filiaal.addInfo({"stacks_folder", "a_EZ", "Algemeen pakket", "", {}});
  TovikWinkelExemplarenData zomer;
  zomer.promotienaamEnMechanisme = "Zomer actie (2+1)";
  zomer.aantalDefinitief = 4;
  TovikWinkelExemplarenData herfst;
  herfst.promotienaamEnMechanisme = "Herfst";
  herfst.aantalDefinitief = 2;
  // Added in reverse alphabetical order: the text below has Herfst before Zomer, while the
  // gathering entries keep the order in which they were added. The mechanism in brackets is cut
  // from the name, so "Zomer actie (2+1)" is shown as "Zomer actie".
  filiaal.addTovikWinkelExemplarenData(zomer);
  filiaal.addTovikWinkelExemplarenData(herfst);
  filiaal.addTovikExtraBonItemsData(
      TovikExtraBonItemsData("000123", {{"Stickers", "3"}, {"Vlag", "ja"}}, {}));
  // Numbers among the extra items get an "x", so "3" becomes "3x" and "1.5" becomes "1.5x", but
  // "ja" stays as it is. The Bramwick items appear although the shop is Tovik's.
  filiaal.addBramwickExtraBonItemsData(BramwickExtraBonItemsData("000123", {{"Doos", "1.5"}}, {}));

  PicklistLabels labels(lookup);
  const std::string text = FiliaalPicklist::toPicklist(filiaal, labels);
  EXPECT_EQ(text,
            "<h1>000123, Dorp</h1>\n"
            "<p>" +
                kBullet +
                " Folder\tFiliaal specifiek</p>"
                "<p>" +
                kBullet +
                " Folder\tAlgemeen pakket</p>"
                "<p>" +
                kBullet +
                " Herfst\t2</p>"
                "<p>" +
                kBullet +
                " Zomer actie\t4</p>"
                "<p>" +
                kBullet +
                " Stickers\t3x</p>"
                "<p>" +
                kBullet +
                " Vlag\tja</p>"
                "<p>" +
                kBullet + " Doos\t1.5x</p>");

  // The heading is dropped and a paragraph keeps its closing tag. Of the seven, just "3x" goes to
  // the second list; the plain 2 and 4, "ja" and the fraction "1.5x" stay in the first.
  const auto keys = FiliaalPicklist::filiaalEtiketHashes(text);
  EXPECT_EQ(keys.first, (std::vector<std::string>{
                            kBullet + " Folder\tFiliaal specifiek</p>",
                            kBullet + " Folder\tAlgemeen pakket</p>",
                            kBullet + " Herfst\t2</p>",
                            kBullet + " Zomer actie\t4</p>",
                            kBullet + " Vlag\tja</p>",
                            kBullet + " Doos\t1.5x</p>",
                        }));
  EXPECT_EQ(keys.second, (std::vector<std::string>{kBullet + " Stickers\t3x</p>"}));
}

// With no paragraph to split at, the heading is not dropped: the full text, line break included,
// becomes the single key.
TEST(FiliaalPicklist, TextWithoutParagraphsIsOneLine) {
  const auto keys = FiliaalPicklist::filiaalEtiketHashes("<h1>1, a</h1>\n");
  EXPECT_EQ(keys.first, std::vector<std::string>{"<h1>1, a</h1>\n"});
  EXPECT_TRUE(keys.second.empty());
}
