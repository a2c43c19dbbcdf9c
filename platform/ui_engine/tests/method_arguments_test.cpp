/*
 * Builds argument dictionaries in memory and reads them back by name and type, checking both the
 * values returned and the MethodArgumentError thrown when a read cannot be met.
 */
#include "ui_engine/method_arguments.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ui_engine;
using ::testing::ElementsAre;

TEST(MethodArguments, ReadsTypedArguments) {
  MethodArguments arguments(MethodArguments::Builder()
                                .add("title", Variant::fromString("Pellmoor"))
                                .add("visible", Variant::fromBool(true))
                                .add("width", Variant::fromInt(1280))
                                .add("height", Variant::fromDouble(720.5))
                                .add("extensions", Variant::fromStrings({"xlsx", "ods"}))
                                .build());
  EXPECT_EQ(arguments.string("title"), "Pellmoor");
  EXPECT_TRUE(arguments.boolean("visible"));
  // One accessor reads both numeric kinds: 1280 was stored as an integer and 720.5 as a double.
  EXPECT_EQ(arguments.number("width"), 1280);
  EXPECT_EQ(arguments.number("height"), 720.5);
  EXPECT_THAT(arguments.strings("extensions"), ElementsAre("xlsx", "ods"));
}

TEST(MethodArguments, MissingOrMistypedArgumentsAreRefused) {
  MethodArguments arguments(MethodArguments::Builder().add("title", Variant::fromInt(3)).build());
  // "title" is present but holds an integer, which covers the wrong type; "width" was not added,
  // which covers absence.
  EXPECT_THROW(arguments.string("title"), MethodArgumentError);
  EXPECT_THROW(arguments.number("width"), MethodArgumentError);
  // No accessor is called here, so the throw has to come from the constructor.
  EXPECT_THROW(MethodArguments(Variant::fromString("not a dictionary")), MethodArgumentError);
  // A call without arguments has none of them.
  EXPECT_THROW(MethodArguments(Variant()).string("title"), MethodArgumentError);
}
