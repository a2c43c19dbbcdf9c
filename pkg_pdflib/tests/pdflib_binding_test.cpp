/*
 * Checks the layer that passes calls to a loaded engine library. A binding joins a library handle
 * with the function table of one engine generation, and a call goes through when the table lists
 * the function and the library exports it. Otherwise it throws an error naming the function and
 * leaves no trace in the fake's log. Errors recorded by the engine itself take another path: they
 * become exceptions, or plain failure values once raising is turned off.
 */
#include "pkg_pdflib/pdflib_binding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fake_library.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(PdflibBindingTest, GenerationTablesHoldTheDocumentedNumberOfFunctions) {
  EXPECT_EQ(PdflibBinding::functionCount(EngineGeneration::v8_0_2), 70);
  EXPECT_EQ(PdflibBinding::functionCount(EngineGeneration::v9_0_2), 78);
  EXPECT_EQ(PdflibBinding::functionCount(EngineGeneration::v10_0_0), 69);
  EXPECT_EQ(PdflibBinding::functionCount(EngineGeneration::v10_0_1), 69);

  // One flag serves both 10.0 generations, which must agree on these functions. The samples
  // include ones that came with 9, ones that went with 10, one that stayed and one that does not
  // exist.
  struct Case {
    const char* name;
    bool v8, v9, v10;
  };
  for (const Case& c :
       {Case{"PDF_fit_graphics", false, true, true}, Case{"PDF_get_option", false, true, true},
        Case{"PDF_poca_new", false, true, true}, Case{"PDF_get_majorversion", true, true, false},
        Case{"PDF_set_parameter", true, true, false}, Case{"PDF_setmiterlimit", true, true, false},
        Case{"PDF_pcos_get_string", true, true, true},
        Case{"PDF_no_such_function", false, false, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PdflibBinding::generationHas(EngineGeneration::v8_0_2, c.name), c.v8);
    EXPECT_EQ(PdflibBinding::generationHas(EngineGeneration::v9_0_2, c.name), c.v9);
    EXPECT_EQ(PdflibBinding::generationHas(EngineGeneration::v10_0_0, c.name), c.v10);
    EXPECT_EQ(PdflibBinding::generationHas(EngineGeneration::v10_0_1, c.name), c.v10);
  }
}

TEST(PdflibBindingTest, CallsReachTheLibraryWithTheirArguments) {
  FakeLibrary fake(FAKE_PDFLIB_10);
  PdflibBinding binding(fake.handle(), EngineGeneration::v10_0_0);
  PDF* p = binding.PDF_new();
  ASSERT_NE(p, nullptr);
  binding.PDF_set_option(p, "searchpath={{/a b}}");
  binding.PDF_setcolor(p, "fill", "cmyk", 0, 1, 0.5, 0);
  // A prepared -1 is an ordinary return value. No engine error is recorded with it, so the binding
  // returns it and does not throw.
  fake.setNumber("PDF_open_pdi_document", -1);
  EXPECT_EQ(binding.PDF_open_pdi_document(p, "x.pdf", 0, ""), -1);
  // Text and number are prepared under the same key, and the numeric query must pick the number.
  fake.setText("pcos:length:pages", "ignored");
  fake.setNumber("pcos:length:pages", 3);
  EXPECT_EQ(binding.PDF_pcos_get_number(p, 0, "length:pages"), 3.0);
  binding.PDF_delete(p);
  EXPECT_THAT(fake.calls(),
              ElementsAre("PDF_new()", "PDF_set_option(#1, \"searchpath={{/a b}}\")",
                          "PDF_setcolor(#1, \"fill\", \"cmyk\", 0.0, 1.0, 0.5, 0.0)",
                          "PDF_open_pdi_document(#1, \"x.pdf\", 0, \"\")",
                          "PDF_pcos_get_number(#1, 0, \"length:pages\")", "PDF_delete(#1)"));
}

TEST(PdflibBindingTest, AMissingSymbolFailsOnlyItsOwnCallsAndEveryTime) {
  FakeLibrary fake(FAKE_PDFLIB_10_WITHOUT_CIRCLE);
  PdflibBinding binding(fake.handle(), EngineGeneration::v10_0_0);  // looks nothing up
  PDF* p = binding.PDF_new();
  // The second attempt shows that a failed lookup is not mistaken for a usable function on the
  // next call.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      binding.PDF_circle(p, 1, 2, 3);
      FAIL() << "PDF_circle should fail";
    } catch (const EngineFunctionError& e) {
      EXPECT_THAT(e.what(), HasSubstr("PDF_circle"));
    }
  }
  // The same binding goes on working for symbols that exist, and the log below has no trace of the
  // failed circle calls.
  binding.PDF_moveto(p, 1, 2);
  binding.PDF_delete(p);
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_new()", "PDF_moveto(#1, 1.0, 2.0)", "PDF_delete(#1)"));
}

TEST(PdflibBindingTest, AFunctionOutsideTheGenerationNeverReachesTheLibrary) {
  // The 8/9 library exports PDF_get_majorversion, but the 10.0.0 table lacks it.
  FakeLibrary fake(FAKE_PDFLIB_8_9);
  PdflibBinding binding(fake.handle(), EngineGeneration::v10_0_0);
  EXPECT_THROW(
      {
        try {
          binding.PDF_get_majorversion();
        } catch (const EngineFunctionError& e) {
          EXPECT_THAT(e.what(), HasSubstr("PDF_get_majorversion"));
          EXPECT_THAT(e.what(), HasSubstr("10.0.0"));
          // Rethrown after the message checks, so that the enclosing EXPECT_THROW still sees the
          // exception.
          throw;
        }
      },
      EngineFunctionError);
  // The same library with the 8.0.2 table: PDF_get_majorversion now goes through, while
  // PDF_get_option is refused because that table lacks it.
  PdflibBinding eight(fake.handle(), EngineGeneration::v8_0_2);
  PDF* p = eight.PDF_new();
  EXPECT_THROW(eight.PDF_get_option(p, "scope", ""), EngineFunctionError);
  EXPECT_EQ(eight.PDF_get_majorversion(), 9);  // the fake's default answer
  eight.PDF_delete(p);
  EXPECT_THAT(fake.calls(), ElementsAre("PDF_new()", "PDF_get_majorversion()", "PDF_delete(#1)"));
}

TEST(PdflibBindingTest, WithoutALibraryEveryCallFailsNamingTheFunction) {
  // A null handle is accepted at construction; the error comes with the first call.
  PdflibBinding none(nullptr, EngineGeneration::v10_0_0);
  try {
    none.PDF_new();
    FAIL();
  } catch (const EngineFunctionError& e) {
    EXPECT_THAT(e.what(), HasSubstr("PDF_new"));
  }
}

TEST(PdflibBindingTest, RecordedEngineErrorsBecomeExceptionsWithTheEngineMessage) {
  FakeLibrary fake(FAKE_PDFLIB_10);
  PdflibBinding binding(fake.handle(), EngineGeneration::v10_0_0);
  PDF* p = binding.PDF_new();
  // The number, the text and the function name must all arrive in the exception, since callers can
  // read them separately.
  fake.fail("PDF_open_pdi_document", 2100, "Couldn't open PDF file 'a.pdf'");
  try {
    binding.PDF_open_pdi_document(p, "a.pdf", 0, "");
    FAIL();
  } catch (const PdflibException& e) {
    EXPECT_STREQ(e.what(), "Couldn't open PDF file 'a.pdf'");
    EXPECT_EQ(e.errnum(), 2100);
    EXPECT_EQ(e.apiname(), "PDF_open_pdi_document");
  }
  // The next call succeeds: the error number belongs to the most recent call.
  EXPECT_EQ(binding.PDF_open_pdi_document(p, "b.pdf", 0, ""), 1);

  // With raising off, the failure value comes back and the message waits.
  binding.setRaiseEngineErrors(false);
  fake.fail("PDF_load_font", 1000, "Font not found");
  EXPECT_EQ(binding.PDF_load_font(p, "Nope", 0, "unicode", ""), -1);
  // Without an exception the caller has to notice the -1 and ask for the message itself.
  EXPECT_STREQ(binding.PDF_get_errmsg(p), "Font not found");
  binding.PDF_delete(p);
}
