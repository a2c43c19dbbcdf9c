/*
 * Runs the color types against the fake engine and compares the calls it recorded and the option
 * texts they build. Spot colors are tried with and without an entry in the controller's dictData,
 * since that decides between a known handle, a new one and the bare name.
 */
#include "pkg_pdflib/engine_colors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "pkg_pdflib/script_controller.h"
#include "wrapper_fixture.h"

using ::testing::ElementsAre;

TEST(EngineColorsTest, SetColorPassesTheComponentsAndNeverTheAlpha) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  ScriptController controller(*wrapper);
  controller.dictData().spotColors["Signal Red"] = 7;
  // The fake now answers 12 for whatever spot name it is asked to make, so 12 in the log marks a
  // new handle and 7 the registered one.
  setup.engine.setNumber("PDF_makespotcolor", 12);
  // ElementsAre compares the whole log in order, so earlier calls have to go.
  setup.engine.clearLog();
  // The arguments are alpha, tint and then the components, so this is c 0, m 1, y 0.5, k 0;
  // neither 0.5 for alpha nor the tint of 1 reaches the call.
  CmykColor(0.5, 1, 0, 1, 0.5, 0).setColor(controller, "fill");
  RgbColor(0.5, 1, 0.2, 0.4, 0.6).setColor(controller, "stroke");
  SpotColor(0.5, 0.8, "Signal Red").setColor(controller, "fill");
  SpotColor(1, 0.3, "HKS 43").setColor(controller, "fill");
  SpotColor(1, 0.3, "HKS 43").setColor(controller, "stroke");  // asks again: not registered
  EXPECT_THAT(setup.engine.calls(),
              ElementsAre("PDF_setcolor(#1, \"fill\", \"cmyk\", 0.0, 1.0, 0.5, 0.0)",
                          "PDF_setcolor(#1, \"stroke\", \"rgb\", 0.2, 0.4, 0.6, 0.0)",
                          "PDF_setcolor(#1, \"fill\", \"spot\", 7.0, 0.8, 0.0, 0.0)",
                          "PDF_makespotcolor(#1, \"HKS 43\", 0)",
                          "PDF_setcolor(#1, \"fill\", \"spot\", 12.0, 0.3, 0.0, 0.0)",
                          "PDF_makespotcolor(#1, \"HKS 43\", 0)",
                          "PDF_setcolor(#1, \"stroke\", \"spot\", 12.0, 0.3, 0.0, 0.0)"));
  controller.dictData().clear();
  EXPECT_TRUE(controller.dictData().spotColors.empty());
}

TEST(EngineColorsTest, OptionListValuesAndTextForms) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  ScriptController controller(*wrapper);
  controller.dictData().spotColors["Registered"] = 3;
  EXPECT_EQ(CmykColor(1, 1, 0, 1, 0.5, 0).toPdflibColor(controller), "{cmyk 0.0 1.0 0.5 0.0}");
  EXPECT_EQ(RgbColor(1, 1, 1, 0, 0.25).toPdflibColor(controller), "{rgb 1.0 0.0 0.25}");
  // The braces keep a name with a space together as one value.
  EXPECT_EQ(SpotColor(1, 0.5, "Signal Red").toPdflibColor(controller),
            "{spotname {Signal Red} 0.5}");
  // Braces within the name are escaped, or they would be read as list nesting.
  EXPECT_EQ(SpotColor(1, 0.5, "Odd {name}").toPdflibColor(controller),
            "{spotname {Odd \\{name\\}} 0.5}");
  EXPECT_EQ(SpotColor(1, 0.5, "Registered").toPdflibColor(controller), "{spot 3 0.5}");
  EXPECT_EQ(CmykColor(0.5, 1, 0, 1, 0.5, 0).toString(),
            "CmykColor(alpha=0.5, tint=1.0, c=0.0, m=1.0, y=0.5, k=0.0)");
  EXPECT_EQ(RgbColor(0.5, 1, 1, 0, 0).toString(),
            "RgbColor(alpha=0.5, tint=1.0, r=1.0, g=0.0, b=0.0)");
  EXPECT_EQ(SpotColor(1, 0.5, "HKS 43").toString(), "SpotColor(alpha=1.0, tint=0.5, name=HKS 43)");
}
