/*
 * Checks that script values survive the trip through JSON and compare as intended. JSON values
 * must come back unchanged, while a callback travels as a marker that leads to the same object
 * only while an owner keeps it alive.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "pkg_pdflib_interfaces/script_value.h"

namespace {

TEST(ScriptValueTest, JsonValuesPassThroughUnchanged) {
  // The last item is binary like a callback marker, but its subtype 7 and three bytes do not match
  // one, so it must stay plain data.
  for (const ScriptJson& json :
       {ScriptJson(2.5), ScriptJson(3), ScriptJson("page_width * 0.5"), ScriptJson(true),
        ScriptJson::array({1, "x"}), ScriptJson::object({{"a", 1}}),
        ScriptJson::binary({1, 2, 3}, 7)}) {
    const ScriptValue value = ScriptValue::fromJson(json);
    EXPECT_FALSE(value.isCallback());
    ASSERT_NE(value.json(), nullptr);
    EXPECT_EQ(*value.json(), json);
    EXPECT_EQ(value.toJson(), json);
  }
  // JSON equality treats 1 and 1.0 as equal, so the number kinds are checked apart.
  EXPECT_TRUE(ScriptValue(595.0).json()->is_number_float());
  EXPECT_TRUE(ScriptValue(1).json()->is_number_integer());
}

TEST(ScriptValueTest, CallbackSurvivesTheJsonFormAsTheSameObject) {
  const ScriptValue value(
      ScriptCallback([](ScriptController&, const ScriptJson&) { return ScriptJson(7.0); }));
  ASSERT_TRUE(value.isCallback());
  const ScriptJson json = value.toJson();
  EXPECT_EQ(json, value.toJson()) << "writing the same callback twice gives the same marker";
  const ScriptValue back = ScriptValue::fromJson(json);
  ASSERT_TRUE(back.isCallback());
  EXPECT_EQ(back.callback()->get(), value.callback()->get());
  EXPECT_EQ(back, value);
  EXPECT_FALSE(json.dump().empty());
}

TEST(ScriptValueTest, MarkerOfACallbackThatNoLongerExistsFailsToRead) {
  ScriptJson json;
  {
    // This value is the callback's only owner; leaving the block destroys it, and the marker left
    // in json leads nowhere.
    const ScriptValue value(ScriptCallback(
        [](ScriptController&, const ScriptJson&) { return ScriptJson("fitmethod=meet"); }));
    json = value.toJson();
  }
  EXPECT_THROW(ScriptValue::fromJson(json), std::runtime_error);
}

TEST(ScriptValueTest, EqualityComparesJsonByValueAndCallbacksByIdentity) {
  const ScriptCallback f = [](ScriptController&, const ScriptJson&) { return ScriptJson(1); };
  EXPECT_EQ(ScriptValue("a"), ScriptValue(std::string("a")));
  EXPECT_NE(ScriptValue("a"), ScriptValue(1.0));
  EXPECT_NE(ScriptValue(f), ScriptValue(f)) << "two callback objects are two values";
}

}  // namespace
