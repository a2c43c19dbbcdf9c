/*
 * Exercises the logging classes together with the small helpers for timestamps, identifiers and
 * the exception for unimplemented code. The logging cases run on their own threads because
 * loggers, with their levels, exist per thread and start at WARNING, so no case sees levels set by
 * another. Within them a level is set first, then a RecordedLines listens at the root, and then
 * the logger is used. The timestamp case works on the process-wide TZ variable instead and has to
 * put it back itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

#include "pkg_core/kiv_formatters_mixin.h"
#include "pkg_core/kiv_logger.h"
#include "pkg_core/kiv_tracer_mixin.h"
#include "pkg_core/kiv_uuid_factory.h"
#include "pkg_core/not_implemented_exception.h"

namespace {

// Collects the lines that reach the root logger.
class RecordedLines {
 public:
  // The listener captures `this`, so the object must stay where it was built. `lines` is declared
  // before `subscription_`, so it exists before the listener is attached and is destroyed only
  // after the subscription is gone.
  RecordedLines()
      : subscription_(Logger::root().listen([this](const LogRecord& record) {
          lines.push_back(std::string(record.level.name()) + " " + record.loggerName + ": " +
                          record.message);
        })) {}
  std::vector<std::string> lines;

 private:
  LogSubscription subscription_;
};

// Makes seven calls from one method, so that the caller name in the output is the same wherever no
// context replaces it.
class TracedWorker : KivTracerMixin {
 public:
  void work(Logger& logger) {
    trace(logger);
    trace(logger, {.context = "begin_page_ext"});
    trace(logger, {.context = "set_option", .message = "a=b"});
    trace(logger, {.message = "only message"});
    info(logger, "i");
    finest(logger, "f");
    error(logger, "e");
  }
};

TEST(KivLoggerTest, LevelsInheritDownTheHierarchy) {
  std::thread([] {
    Logger& root = Logger::root();
    Logger& child = Logger::get("Pkg.Child");
    EXPECT_EQ(root.level(), Level::WARNING);
    EXPECT_EQ(child.level(), Level::WARNING);
    EXPECT_EQ(child.name(), "Child");
    EXPECT_EQ(child.fullName(), "Pkg.Child");
    EXPECT_EQ(child.parent(), &Logger::get("Pkg"));
    EXPECT_EQ(Logger::get("Pkg").parent(), &root);

    // The child has no level of its own yet, so it takes the one of its nearest ancestor that has.
    // Setting nullopt further down restores this inheritance; the root has no parent to ask and
    // therefore refuses it.
    Logger::get("Pkg").setLevel(Level::FINE);
    EXPECT_EQ(child.level(), Level::FINE);
    EXPECT_TRUE(child.isLoggable(Level::FINE));
    EXPECT_FALSE(child.isLoggable(Level::FINEST));
    child.setLevel(Level::SEVERE);
    EXPECT_FALSE(child.isLoggable(Level::WARNING));
    child.setLevel(std::nullopt);
    EXPECT_EQ(child.level(), Level::FINE);
    EXPECT_THROW(root.setLevel(std::nullopt), std::invalid_argument);

    // Only the level of the logger that is called decides. The CONFIG line passes at Pkg.Child,
    // which inherits FINE, and reaches the root listener although the root itself stands at
    // WARNING.
    RecordedLines recorded;
    child.config("shown");
    child.finest("dropped");
    root.info("dropped at the root");
    EXPECT_EQ(recorded.lines, std::vector<std::string>{"CONFIG Pkg.Child: shown"});
  }).join();
}

TEST(KivLoggerTest, LoggersExistOncePerThread) {
  std::thread([] {
    Logger::root().setLevel(Level::FINEST);
    // The inner thread sees a root at the default WARNING while the outer one stays at FINEST, so
    // neither thread's setting reaches the other.
    std::thread([] { EXPECT_EQ(Logger::root().level(), Level::WARNING); }).join();
    EXPECT_EQ(Logger::root().level(), Level::FINEST);
  }).join();
}

TEST(KivTracerMixinTest, WritesContextCallerAndMessage) {
  std::thread([] {
    Logger& logger = Logger::get("PdflibWrapper");
    // FINEST lets all seven calls through. A trace is logged at INFO, a context takes the place of
    // the caller name, and a message follows in parentheses.
    logger.setLevel(Level::FINEST);
    RecordedLines recorded;
    TracedWorker().work(logger);
    // The caller text follows the enclosing scopes, with the anonymous namespace spelled as GCC
    // does. Renaming TracedWorker or work, or moving the class, changes these lines.
    const std::vector<std::string> expected = {
        "INFO PdflibWrapper: {anonymous}.TracedWorker.work",
        "INFO PdflibWrapper: begin_page_ext",
        "INFO PdflibWrapper: set_option(a=b)",
        "INFO PdflibWrapper: {anonymous}.TracedWorker.work(only message)",
        "INFO PdflibWrapper: {anonymous}.TracedWorker.work(i)",
        "FINEST PdflibWrapper: {anonymous}.TracedWorker.work(f)",
        "SEVERE PdflibWrapper: {anonymous}.TracedWorker.work(e)",
    };
    EXPECT_EQ(recorded.lines, expected);
  }).join();
}

TEST(KivTracerMixinTest, AtWarningOnlyErrorsAreLogged) {
  std::thread([] {
    Logger& logger = Logger::get("Quiet");
    // No level is set here, so the inherited WARNING applies and drops the INFO and FINEST lines;
    // just the SEVERE one remains.
    RecordedLines recorded;
    TracedWorker().work(logger);
    ASSERT_EQ(recorded.lines.size(), 1u);
    EXPECT_EQ(recorded.lines[0], "SEVERE Quiet: {anonymous}.TracedWorker.work(e)");
  }).join();
}

TEST(KivTracerMixinTest, CallerNameFromSignatures) {
  // The return type, parameters and trailing template note must go, and "::" becomes ".". The
  // vector case has spaces and commas inside its angle brackets, so cutting at the first space
  // would give a wrong name. Signatures without a name give "<unknown>".
  const std::pair<const char*, const char*> cases[] = {
      {"void KivPaths::initHome()", "KivPaths.initHome"},
      {"static KivPaths& KivPaths::instance()", "KivPaths.instance"},
      {"KivPaths::KivPaths()", "KivPaths.KivPaths"},
      {"std::vector<int, std::allocator<int> > Foo<T>::bar(int) [with T = int]", "Foo<T>.bar"},
      {"int main(int, char**)", "main"},
      {"", "<unknown>"},
      {"()", "<unknown>"},
  };
  for (const auto& [signature, expected] : cases) {
    EXPECT_EQ(KivTracerMixin::callerName(signature), expected) << signature;
  }
}

TEST(KivFormattersMixinTest, FormatsTimestampsInLocalTime) {
  const char* previous = std::getenv("TZ");
  // Copied at once, because setenv may invalidate the pointer that getenv returned. Later
  // `previous` serves only to tell whether TZ was set at all.
  const std::string saved = previous ? previous : "";
  setenv("TZ", "UTC", 1);
  // tzset makes the C library read TZ again, so it has to follow each change of the variable.
  tzset();
  // Zero and negative values count as no timestamp, so 1 millisecond is the earliest moment that
  // is written out.
  EXPECT_EQ(KivFormattersMixin::formatTimestamp(0), "--");
  EXPECT_EQ(KivFormattersMixin::formatTimestamp(-5), "--");
  EXPECT_EQ(KivFormattersMixin::formatTimestamp(1), "1970-01-01 00:00:00.001");
  EXPECT_EQ(KivFormattersMixin::formatTimestamp(1709647629123), "2024-03-05 14:07:09.123");
  // The limit is 100,000,000 days of 86,400,000 ms after the epoch. It is still formatted, and one
  // millisecond more throws.
  EXPECT_EQ(KivFormattersMixin::formatTimestamp(8'640'000'000'000'000),
            "275760-09-13 00:00:00.000");
  EXPECT_THROW(KivFormattersMixin::formatTimestamp(8'640'000'000'000'001), std::out_of_range);
  setenv("TZ", "Europe/Amsterdam", 1);
  tzset();
  // The same instant as above, one hour later on the clock because Amsterdam is at UTC+1 in early
  // March.
  EXPECT_EQ(KivFormattersMixin::formatTimestamp(1709647629123), "2024-03-05 15:07:09.123");
  if (previous) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(KivFormattersMixinTest, NullForEmpty) {
  // Just these three exact texts count as empty. A blank is kept and "NULL" differs by case, so
  // the input is neither trimmed nor folded.
  EXPECT_EQ(KivFormattersMixin::nullForEmpty(""), std::nullopt);
  EXPECT_EQ(KivFormattersMixin::nullForEmpty("--"), std::nullopt);
  EXPECT_EQ(KivFormattersMixin::nullForEmpty("null"), std::nullopt);
  EXPECT_EQ(KivFormattersMixin::nullForEmpty(" "), " ");
  EXPECT_EQ(KivFormattersMixin::nullForEmpty("NULL"), "NULL");
}

TEST(KivUuidFactoryTest, GivesDistinctVersion4Identifiers) {
  // Beyond the grouping, the pattern fixes the version digit 4 and the variant digit 8, 9, a or b,
  // and demands lower-case hex.
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string id = KivUuidFactory::instance().v4();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 100u);
}

TEST(NotImplementedExceptionTest, TextForm) {
  // An absent message is written as "null" in the text form, while message() keeps it apart as
  // nullopt.
  EXPECT_STREQ(NotImplementedException().what(), "NotImplementedException: message=null");
  EXPECT_EQ(NotImplementedException("x").toString(), "NotImplementedException: message=x");
  EXPECT_EQ(NotImplementedException().message(), std::nullopt);
}

}  // namespace
