// Package manifests: YAML text read, written as YAML and JSON, and the YAML
// written read again.

#include <exception>

#include "fuzz_support.h"
#include "pkg_manifest/kiv_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const KivManifest manifest = KivManifest::fromString(fuzz::bytes(data, size));
  manifest.toJson();
  try {
    KivManifest::fromString(manifest.toString()).toJson();
  } catch (const std::exception&) {
    // writing an entry that has no text form fails with a message
  }
  return 0;
}
