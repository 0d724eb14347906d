/*
 * Ties the six string fields of the global settings record to the lines of KALOR.CFG through one
 * member-pointer table, so reset, load and save visit them in file order; loading resets first,
 * then reads over the defaults.
 */
#include "config/config.h"

#include "textui/files.h"
#include "textui/text.h"

Config TheConfig;

namespace {
struct StoredField {
  std::string Config::*field;
  const char* defaultValue;
};
// The six lines of KALOR.CFG, in file order, with their defaults.
constexpr StoredField kStoredFields[] = {
    {&Config::BbsPath, "G:\\RA\\"},
    {&Config::KalorPath, "G:\\RA\\UTILS\\KALOR\\"},
    {&Config::TextFilesPath, "G:\\RA\\TXTFILES\\"},
    {&Config::MessagePath, "G:\\RA\\"},
    {&Config::ReminderDays, "3"},
    {&Config::BbsType, "RA"},
};
}  // namespace

void ResetConfig() {
  // TheConfig.*f.field parses as TheConfig.*(f.field), the member that each entry points to.
  for (const StoredField& f : kStoredFields) TheConfig.*f.field = f.defaultValue;
}

std::string ClampReminderDays(const std::string& days) {
  std::string result = days;
  // The upper bound is tested first: "15" becomes "10", "2" becomes "3", and "07" stays as typed.
  if (TextInt(result) > 10) result = IntText(10);
  if (TextInt(result) < 3) result = IntText(3);
  return result;
}

bool LoadConfig() {
  ResetConfig();
  if (!FileExists(ConfigFileName)) return false;
  TextReader file = TextReader::Open(ConfigFileName);
  for (const StoredField& f : kStoredFields) TheConfig.*f.field = file.ReadLine(255);
  TheConfig.ReminderDays = ClampReminderDays(TheConfig.ReminderDays);
  return true;
}

void SaveConfig() {
  ReplacementFile file;
  file.Begin(ConfigFileName);
  for (const StoredField& f : kStoredFields) file.WriteLine(TheConfig.*f.field);
  file.Commit();
}
