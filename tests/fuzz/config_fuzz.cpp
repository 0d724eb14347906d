// KALOR.CFG: any bytes load as six lines of at most 255 characters; what loads
// saves, loads back the same and saves again to the same bytes.
#include <array>
#include <cstdint>
#include <string>

#include "config/config.h"
#include "fuzz_support.h"
#include "textui/run_error.h"
#include "textui/text.h"

namespace {

// Copies the six settings into an array, so a later LoadConfig can't change what was captured, and
// two captures compare with ==.
std::array<std::string, 6> StoredFields() {
  return {TheConfig.BbsPath,       TheConfig.KalorPath,    TheConfig.TextFilesPath,
          TheConfig.MessagePath,   TheConfig.ReminderDays, TheConfig.BbsType};
}

}  // namespace

// Runs once before all inputs; each input then rewrites the config file in the same scratch
// folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  EnterScratchFolder();
  InstallFuzzHost();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteWholeFile(ConfigFileName, data, size);
  try {
    LoadConfig();
    const std::array<std::string, 6> loaded = StoredFields();
    for (const std::string& field : loaded) Check(field.size() <= 255, "a setting holds at most 255 characters");
    // After loading, the reminder days must read as a number from 3 to 10, whatever bytes the file
    // held.
    const int days = TextInt(TheConfig.ReminderDays);
    Check(days >= 3 && days <= 10, "the reminder days are 3 to 10");
    SaveConfig();
    const std::string firstSave = ReadWholeFile(ConfigFileName);
    // A second load and save must give back the same settings and the same bytes, so the saved
    // form is stable.
    LoadConfig();
    Check(StoredFields() == loaded, "a saved KALOR.CFG loads back as the settings that were saved");
    SaveConfig();
    Check(ReadWholeFile(ConfigFileName) == firstSave, "saving the reloaded settings writes the same file");
  } catch (const RunError&) {
    Check(false, "a regular KALOR.CFG always loads and saves");
  }
  return 0;
}
