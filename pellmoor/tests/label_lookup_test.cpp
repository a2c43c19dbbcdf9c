/*
 * Pins which label a customer gets for a token list and an underscore-separated text, and how the
 * tables behind it travel through JSON. Each test builds its own LabelLookup and changes its rows
 * through table() or fromJson() before asking again. The longest matching key wins; where no key
 * matches or the label is empty, the text itself becomes the result.
 */
#include <gtest/gtest.h>

#include "pellmoor/label_lookup.h"

using json = nlohmann::ordered_json;

TEST(LabelLookup, BuiltInTablesChooseTheLongestMatchingKey) {
  LabelLookup lookup;
  struct Case {
    Customer customer;
    // Matched together with the parts of the text: in the 297x420 case the size comes from the
    // text and EZ from this list.
    std::vector<std::string> tokens;
    std::string text;
    std::string expected;
  };
  // Without a matching key the text is split on "_", the leading "stacks" is dropped and the rest
  // is joined with ", ", so stacks_78x110_dzzb gives "78x110, dzzb".
  const std::vector<Case> cases = {
      {Customer::Tovik,
       {"150", "pdf", "silk", "hv"},
       "stacks_148x210_dzzb_digitaal",
       "A5 kaarten DZ 148x210"},
      {Customer::Tovik, {}, "stacks_210x297_dzzb_digitaal", "A4 kaarten DZ 210x297"},
      // Letter case is ignored when matching.
      {Customer::Tovik, {"EZ", "DIGITAAL"}, "stacks_297x420", "A3 kaarten EZ 297x420"},
      // A key token matches only a whole part: 48x210 is not 148x210, dz is not dzzb.
      {Customer::Bramwick, {}, "stacks_78x110_dzzb", "78x110, dzzb"},
      {Customer::Tovik, {}, "stacks_A5_ez", "A5, ez"},
      {Customer::Tovik, {}, "Offset", "Offset"},
      {Customer::Generic, {"210x297"}, "stacks_210x297_ez_digitaal", "210x297, ez, digitaal"},
      // A key holding "_" still matches as one part of the text.
      {Customer::Tovik, {}, "stacks_850x300_ez_groot_formaat", "Raamsticker 850x300"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lookup.getLabel(c.customer, c.tokens, "", c.text), c.expected) << c.text;
  }
}

TEST(LabelLookup, VariantKeysNestUnderTheirBaseOnlyForTheExactToken) {
  LabelLookup lookup;
  lookup.table(Customer::Tovik).emplace_back("210x297_NL", "Nederland");
  EXPECT_EQ(lookup.getLabel(Customer::Tovik, {"210x297", "NL"}, "", "lokaal"),
            "A4 Kaart lokaal (Nederland)");
  // Matching ignores case, nesting does not: the variant's own label is used.
  EXPECT_EQ(lookup.getLabel(Customer::Tovik, {"210x297", "nl"}, "", "lokaal"), "Nederland");
}

TEST(LabelLookup, ShopNumberPlaceholderEmptyLabelsAndCatchAllKeys) {
  LabelLookup lookup;
  auto& generic = lookup.table(Customer::Generic);
  generic.emplace_back("folder", "Folder {name}");
  generic.emplace_back("leeg", "");
  // The third argument fills {name} as text, so its leading zeros survive.
  EXPECT_EQ(lookup.getLabel(Customer::Generic, {}, "000123", "stacks_folder"), "Folder 000123");
  EXPECT_EQ(lookup.getLabel(Customer::Generic, {}, "000123", "stacks_leeg_ez"), "leeg, ez");

  generic.emplace_back("", "Overig");
  generic.emplace_back(",_", "Rest");
  // Keys without tokens match everything; the longest of them wins over the empty key.
  EXPECT_EQ(lookup.getLabel(Customer::Generic, {}, "", "iets"), "Rest");
  // A key with a real token still beats the catch-alls, since "folder" is longer than ",_".
  EXPECT_EQ(lookup.getLabel(Customer::Generic, {}, "1", "stacks_folder"), "Folder 1");
}

TEST(LabelLookup, JsonKeepsBuiltInRowsAndOrder) {
  LabelLookup lookup;
  const json stored = lookup.toJson();
  ASSERT_EQ(stored.size(), 3u);
  // Walking by iterator checks the order of the members too, which ordered_json keeps as inserted.
  auto member = stored.begin();
  EXPECT_EQ(member.key(), "Generic");
  EXPECT_TRUE(member.value().empty());
  ++member;
  EXPECT_EQ(member.key(), "Tovik");
  EXPECT_EQ(member.value().size(), 33u);
  ++member;
  EXPECT_EQ(member.key(), "Bramwick");
  EXPECT_EQ(member.value().size(), 9u);

  lookup.table(Customer::Bramwick).clear();
  lookup.fromJson(json::parse(R"({"Tovik":{"296x210":"Folder A5","999x1":"Nieuw"}})"));
  EXPECT_EQ(lookup.table(Customer::Bramwick).size(), 9u) << "fromJson starts from the built-ins";
  const auto& tovik = lookup.table(Customer::Tovik);
  // 33 built-in rows and one new key make 34: 296x210 already exists and gets its new label in
  // place at index 17, while 999x1 is appended.
  ASSERT_EQ(tovik.size(), 34u);
  EXPECT_EQ(tovik[17], (std::pair<std::string, std::string>{"296x210", "Folder A5"}));
  EXPECT_EQ(tovik.back(), (std::pair<std::string, std::string>{"999x1", "Nieuw"}));

  // A member name need not equal a customer's: one that contains Bramwick selects that table, and
  // an unrecognised one lands in Generic.
  lookup.fromJson(json::parse(R"({"/data/Bramwick/x":{"k":"v"},"iets":{"g":"h"}})"));
  EXPECT_EQ(lookup.table(Customer::Bramwick).back().first, "k");
  EXPECT_EQ(lookup.table(Customer::Generic).back().first, "g");

  // A table has to be an object and each label a string; an array or a number throws.
  EXPECT_THROW(lookup.fromJson(json::parse(R"({"Tovik":["a"]})")), json::type_error);
  EXPECT_THROW(lookup.fromJson(json::parse(R"({"Tovik":{"a":1}})")), json::type_error);
}
