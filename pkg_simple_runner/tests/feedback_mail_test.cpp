/*
 * Checks the exact text of feedback and crash mails and how the crash reporter behaves when
 * mailing fails. No mail leaves the process: the mail tests compare the built MailMessage, and the
 * reporter tests pass in lambdas for the addresses and the posting and a string stream for the
 * error output. Since whole strings are compared, a change to the mail layout has to be made here
 * as well.
 */
#include "pkg_simple_runner/feedback_mail.h"

#include <sstream>

#include <gtest/gtest.h>

#include "pkg_simple_runner/crash_reporter.h"

namespace {

// The expected headers and subjects hold only the name and 0.1.18, so the word Version must be
// dropped from the last field.
const KivBuildVersion kBuild("ferrowin", "Build 2026-12-17 - 10:00:00", "Revision 7",
                             "Version 0.1.18");
const FeedbackData kAddresses{
    "no-reply@maker.example", "support@maker.example", {"dev@maker.example", "lead@maker.example"}};
const std::string kHeader = "ferrowin/0.1.18/anna@desk (linux)";

TEST(FeedbackMail, LogHeaderNamesPackageVersionUserAndHost) {
  EXPECT_EQ(FeedbackMail::logHeader(kBuild, "anna", "desk"), kHeader);
  EXPECT_EQ(FeedbackMail::logHeader(kBuild, std::nullopt, "desk"),
            "ferrowin/0.1.18/--@desk (linux)");
  // Here user and host are not given and differ between machines, so only the fixed start and the
  // fixed 8-character ending are compared.
  const std::string own = FeedbackMail::logHeader(kBuild);
  EXPECT_EQ(own.rfind("ferrowin/0.1.18/", 0), 0u) << own;
  EXPECT_EQ(own.substr(own.size() - 8), " (linux)") << own;
}

TEST(FeedbackMail, FeedbackKeepsTheCommentInBothParts) {
  const std::string png("\x89PNG\r\n\x1a\n", 8);
  const MailMessage mail =
      FeedbackMail::feedback(kAddresses, kBuild, kHeader, "Line one\nLine <two>", png);
  EXPECT_EQ(mail.senderAddress, "no-reply@maker.example");
  EXPECT_EQ(mail.senderName, "ferrowin");
  EXPECT_EQ(mail.recipients, std::vector<std::string>{"support@maker.example"});
  EXPECT_EQ(mail.copyRecipients, kAddresses.copyRecipients);
  EXPECT_EQ(mail.subject, "[FEEDBACK] ferrowin 0.1.18");
  // The mail parts its own sections with CRLF but leaves the bare newline inside the comment as it
  // is.
  EXPECT_EQ(mail.text, kHeader + "\r\n\r\nLine one\nLine <two>\r\n");
  EXPECT_EQ(mail.html, "<p>" + kHeader +
                           "</p><p></p><p>Line one\nLine <two></p><p></p><p><img "
                           "src=\"cid:screenshot@1.0\" alt=\"screenshot\"/></p>");
  ASSERT_EQ(mail.attachments.size(), 1u);
  EXPECT_EQ(mail.attachments[0].bytes, png);
  EXPECT_EQ(mail.attachments[0].contentType, "image/png");
  EXPECT_EQ(mail.attachments[0].fileName, "screenshot.png");
  // The angle brackets belong to the attachment's id only; the image source in the HTML names the
  // same id after cid: without them.
  EXPECT_EQ(mail.attachments[0].contentId, "<screenshot@1.0>");
}

TEST(FeedbackMail, CrashMailWrapsEachLineAndStandsNullForAMissingStack) {
  const MailMessage withStack = FeedbackMail::crash(kAddresses, kBuild, kHeader,
                                                    "Bad state\nsecond", std::string("#0 a\n#1 b"));
  EXPECT_EQ(withStack.text, kHeader + "\r\n\r\nBad state\nsecond\r\n#0 a\n#1 b\r\n");
  // A newline inside the message or the stack closes one paragraph and opens the next, so two
  // lines give two paragraphs. An empty paragraph parts the header, the message and the stack.
  EXPECT_EQ(withStack.html, "<p>" + kHeader +
                                "</p><p></p><p>Bad state</p>\n<p>second</p><p></p><p>#0 a</p>\n"
                                "<p>#1 b</p><p></p>");
  EXPECT_TRUE(withStack.attachments.empty());

  const MailMessage withoutStack =
      FeedbackMail::crash(kAddresses, kBuild, kHeader, "Bad state", std::nullopt);
  EXPECT_EQ(withoutStack.text, kHeader + "\r\n\r\nBad state\r\nnull\r\n");
  // A missing stack appears as a bare null outside any paragraph, while a given one is wrapped
  // line by line.
  EXPECT_EQ(withoutStack.html, "<p>" + kHeader + "</p><p></p><p>Bad state</p><p></p>null<p></p>");
}

TEST(CrashReporter, WritesTwoLinesAndMailsWhenTheTreeIsThere) {
  std::ostringstream errors;
  std::vector<MailMessage> posted;
  CrashReporter reporter(
      kBuild, kHeader, [] { return kAddresses; },
      [&](MailMessage mail) { posted.push_back(std::move(mail)); }, errors);
  reporter.report("Null check operator used on a null value", std::nullopt);
  // The message and the stack each end with a newline, and a missing stack is written as null,
  // just as in the mail.
  EXPECT_EQ(errors.str(), "Null check operator used on a null value\nnull\n");
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].subject, "[FEEDBACK] ferrowin 0.1.18");
  EXPECT_NE(posted[0].text.find("Null check operator"), std::string::npos);
}

TEST(CrashReporter, WithoutANavigatorItOnlyWritesAndNeverThrows) {
  std::ostringstream errors;
  int posted = 0;
  // The address callback throws, so the posting lambda is never reached and the counter stays 0.
  // The report is written first, and the text of the exception follows as one more line.
  CrashReporter noTree(
      kBuild, kHeader, []() -> FeedbackData { throw std::runtime_error("No navigator context"); },
      [&](MailMessage) { ++posted; }, errors);
  noTree.report("Failure screen error", std::string("#0 main"));
  EXPECT_EQ(errors.str(), "Failure screen error\n#0 main\nNo navigator context\n");
  EXPECT_EQ(posted, 0);

  std::ostringstream moreErrors;
  CrashReporter failingPost(
      kBuild, kHeader, [] { return kAddresses; },
      [](MailMessage) { throw std::runtime_error("Outbox is closed"); }, moreErrors);
  // A failure in the posting step is treated the same way: report writes its text as the last line
  // and lets nothing escape to the caller.
  EXPECT_NO_THROW(failingPost.report("Boom", std::nullopt));
  EXPECT_EQ(moreErrors.str(), "Boom\nnull\nOutbox is closed\n");
}

}  // namespace
