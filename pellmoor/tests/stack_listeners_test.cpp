/*
 * Calls the stack listeners directly and reads back what they post to the job's port, so that
 * wording, severity and progress can be compared as text. A test makes a job on a project path,
 * hands its parameters to a listener, fires callbacks and then drains the port with one closing
 * call. The project path matters, as the reported file names start at its last folder.
 */
#include "pellmoor/stack_listeners.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "pkg_core/number_text.h"
#include "pkg_widgets/kiv_log_info.h"
#include "test_job.h"

namespace {

// Everything the listeners posted, as text; progress as "progress i/n".
std::vector<std::string> posted(TestJob& job) {
  // The closing text goes through the same port as the listener's messages, so it arrives after
  // them and the loop needs no timeout. A listener that posted exactly "end" would cut the list
  // short.
  job.parameters.sendPort.send(std::string("end"));
  std::vector<std::string> lines;
  for (;;) {
    const RunnerMessage message = *job.port.receive();
    if (const auto* info = std::get_if<KivLogInfo>(&message)) {
      const ErrorSeverity severity = info->severity();
      lines.push_back(std::string(severity == ErrorSeverity::error  ? "error: "
                                  : severity == ErrorSeverity::info ? "info: "
                                                                    : "other: ") +
                      info->message());
    } else if (const auto* progress = std::get_if<ProgressEvent>(&message)) {
      lines.push_back(std::string(progress->secondary ? "secondary " : "primary ") +
                      intToText(progress->current) + "/" + intToText(progress->total));
    } else if (std::get<std::string>(message) == "end") {
      return lines;
    } else {
      lines.push_back(std::get<std::string>(message));
    }
  }
}

}  // namespace

TEST(StackTaskListener, CreatedFilesAreReportedFromTheProjectFolderOn) {
  struct Case {
    std::string locale;
    std::string file;
    std::vector<std::string> expected;
  };
  // The file named etiketten picklists.pdf holds both words and counts as etiketten; x.pdf is a
  // cover sheet by its folder topvellen_a alone; an overzicht_ file gives no line. The ./ in a
  // path is dropped.
  const std::vector<Case> cases = {
      {"en_US",
       "/data/jobs/week12/vergaren/picklists A5.pdf",
       {"info: Created picklists: /week12/vergaren/picklists A5.pdf"}},
      {"nl_NL",
       "/data/jobs/week12/vergaren/picklists A4_001.pdf",
       {"info: Picklists gemaakt: /week12/vergaren/picklists A4_001.pdf"}},
      {"en_US",
       "/data/jobs/week12/vergaren/etiketten picklists.pdf",
       {"info: Created etiketten: /week12/vergaren/etiketten picklists.pdf"}},
      {"en_US", "/data/jobs/week12/vergaren/overzicht_folder.pdf", {}},
      {"en_US",
       "/data/jobs/week12/out/topvellen_a/x.pdf",
       {"info: Created cover sheet: /week12/out/topvellen_a/x.pdf"}},
      // A top sheet named TOPVEL_ is reported as a stack; case counts.
      {"en_US",
       "/data/jobs/week12/drukwerk/TOPVEL_Algemeen_pakket_3x printen.pdf",
       {"info: Created stack: /week12/drukwerk/TOPVEL_Algemeen_pakket_3x printen.pdf"}},
      {"nl_NL",
       "/data/jobs/week12/out/./stack_0001.pdf",
       {"info: Stack gemaakt: /week12/out/stack_0001.pdf"}},
      // Words of a path never make the line an error.
      {"en_US",
       "/data/jobs/week12/Error prints/stack_0002.pdf",
       {"info: Created stack: /week12/Error prints/stack_0002.pdf"}},
      {"nl_NL",
       "/data/jobs/week12/vergaren/Fout picklists A5.pdf",
       {"info: Picklists gemaakt: /week12/vergaren/Fout picklists A5.pdf"}},
  };
  for (const Case& c : cases) {
    TestJob job("/data/jobs/week12/", c.locale);
    StackTaskListener listener(job.parameters);
    listener.onTaskFileCreated(File(c.file));
    // Errors and percentages of a task leave no line; the comparison below would show them.
    listener.onTaskError("ignored");
    listener.onTaskProgressValue(50);
    EXPECT_EQ(posted(job), c.expected) << c.file;
  }
}

TEST(StackTaskListener, ProgressionMovesTheSecondaryBar) {
  TestJob job("/data/jobs/week12");
  StackTaskListener listener(job.parameters);
  listener.onTaskProgression(2, 5);
  EXPECT_EQ(posted(job), std::vector<std::string>{"secondary 2/5"});
}

TEST(StackControllerListener, ErrorsBecomeErrorLines) {
  TestJob job("/data/jobs/week12");
  StackControllerListener listener(job.parameters);
  listener.onControllerStartDocument();
  listener.onControllerError("File does not exist: a.pdf");
  // The first "error: " is the severity that posted() adds; the second, "Error: ", belongs to the
  // message. The start of the document posts nothing.
  EXPECT_EQ(posted(job), std::vector<std::string>{"error: Error: File does not exist: a.pdf"});
}
