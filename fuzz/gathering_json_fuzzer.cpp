// Gathering files: read, written with their report, and the written file
// read again. Writing what was read must be stable.

#include <cstdlib>
#include <exception>

#include "fuzz_support.h"
#include "job_support.h"
#include "pellmoor/vergaren.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path root = fuzz::scratch().path() / "project";
  fuzz::Job job(root);
  Vergaren gathering(job.parameters);
  std::filesystem::create_directories(gathering.folder());
  fuzz::scratch().write("project/vergaren/week_vergaarlijst.json", fuzz::bytes(data, size));
  try {
    gathering.readJson("week_vergaarlijst.json");
  } catch (const std::exception&) {
    return 0;  // a broken file fails with a message
  }
  gathering.writeJson("written_vergaarlijst.json");
  gathering.writeReport();
  Vergaren again(job.parameters);
  again.readJson("written_vergaarlijst.json");
  again.writeJson("again_vergaarlijst.json");
  if (fuzz::readAll(gathering.folder() / "written_vergaarlijst.json") !=
      fuzz::readAll(gathering.folder() / "again_vergaarlijst.json")) {
    std::abort();
  }
  return 0;
}
