// KALOR.DAT: any bytes load (or end with error 106 on a type that is no number);
// what loads is saved, and the saved file loads back as the same table, sorted
// as the save sorts it, and saves again to the same bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "events/event_table.h"
#include "fuzz_support.h"
#include "textui/files.h"
#include "textui/run_error.h"

namespace {

std::vector<std::string> TableLines() {
  std::vector<std::string> lines;
  for (int i = 1; i <= Events.Count; ++i) lines.push_back(EventLine(i));
  return lines;
}

void Load() {
  ResetEvents();
  TextReader file = TextReader::Open(EventFileName);
  LoadEvents(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchFolder();
  InstallFuzzHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteWholeFile(EventFileName, data, size);
  try {
    Load();
  } catch (const RunError& e) {
    Check(e.code == DosError::InvalidNumeric, "a KALOR.DAT fails to load only on a type that is no number");
    return 0;
  }
  Check(Events.Count >= 1 && Events.Count <= MaxEvents, "the table holds 1 to 1000 records");
  std::vector<std::string> saved = TableLines();
  // The save sorts byte by byte as unsigned values, as std::string compares.
  std::stable_sort(saved.begin(), saved.end());

  try {
    SaveEvents();
    const std::string firstSave = ReadWholeFile(EventFileName);
    Load();
    Check(TableLines() == saved, "a saved KALOR.DAT loads back as the table that was saved");
    SaveEvents();
    Check(ReadWholeFile(EventFileName) == firstSave, "saving the reloaded table writes the same file");
  } catch (const RunError&) {
    Check(false, "a KALOR.DAT the editor saved loads and saves again");
  }
  return 0;
}
