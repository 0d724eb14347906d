// KALOR's settings: the Config record, its defaults and KALOR.CFG (six lines:
// four folder paths, the reminder days, the BBS type), plus display constants
// that are never stored.
#pragma once
#include <cstdint>
#include <string>

struct Config {
  std::string BbsPath;
  std::string KalorPath;
  std::string TextFilesPath;
  std::string MessagePath;
  std::string ReminderDays;  // text, kept as typed ("07" stays "07"), 3..10
  std::string BbsType;       // one of BbsTypeNames (config/bbs_types.h), or as written
  std::string BulletinName;  // always "KALOR"; not stored

  // Display constants, set by every LoadConfig.
  std::uint8_t ReminderBoxAttr;
  std::uint8_t ReminderTextAttr;
  int ReminderFrameStyle;
  std::uint8_t ReminderHeadAttr;
  struct ColourPair {
    int foreground, background;
  };
  ColourPair BulletinTitleColour, BulletinFrameColour, BulletinTextColour, BulletinHeadColour;
};

extern Config TheConfig;

inline constexpr const char* ConfigFileName = "KALOR.CFG";

// Defaults and display constants (the state before the first LoadConfig).
void ResetConfig();
// Defaults, then KALOR.CFG when it exists; ReminderDays clamped to 3..10.
// False when there is no KALOR.CFG (the defaults stand).
bool LoadConfig();
// Writes the six stored fields to KALOR.CFG, replacing it safely.
void SaveConfig();
// The clamp LoadConfig applies: above 10 becomes "10", then below 3 becomes "3".
std::string ClampReminderDays(const std::string& days);
