// The carrier's address list of a project: read (with its backup), filtered
// against a gathering, sorted into pick-list order, written and reported.

#include <exception>

#include "fuzz_support.h"
#include "job_support.h"
#include "pellmoor/dpd_verzendlijst.h"
#include "pellmoor/vergaren.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path root = fuzz::scratch().path() / "project";
  std::filesystem::remove_all(root);
  fuzz::scratch().write("project/week_adressen.csv", fuzz::bytes(data, size));
  fuzz::Job job(root);
  Vergaren gathering(job.parameters);
  for (const char* number : {"000123", "000456", "7"}) {
    Filiaal shop = Filiaal::fromProjectRoot(root, std::string("Winkel ") + number, "", number);
    shop.addInfo({"stacks_A5_ez", "row", "Filiaal specifiek", "", {}});
    gathering.filialen.push_back(shop);
  }
  gathering.filialen.push_back(Filiaal::fromProjectRoot(root, "Leeg", "", "000789"));
  DpdVerzendlijst list(job.parameters);
  try {
    list.read();
  } catch (const std::exception&) {
    return 0;  // a broken list fails with a message
  }
  list.removeWhenEmpty(gathering);
  list.sort(gathering.filialen);
  list.write();
  list.reportRemoved();
  return 0;
}
