// KALOR's settings: the Config record, its defaults and KALOR.CFG (six lines:
// four folder paths, the reminder days, the BBS type), plus display constants
// that are never stored.
#pragma once
#include <cstdint>
#include <string>

#include "textui/screen.h"

struct Config {
  std::string BbsPath;
  std::string KalorPath;
  std::string TextFilesPath;
  std::string MessagePath;
  std::string ReminderDays;  // text, kept as typed ("07" stays "07"), 3..10
  std::string BbsType;       // one of BbsTypeNames (config/bbs_types.h), or as written

  // Display constants, never stored and never changed.
  static constexpr const char* BulletinName = "KALOR";
  static constexpr std::uint8_t ReminderBoxAttr = 0x19;
  static constexpr std::uint8_t ReminderTextAttr = 0x1F;
  static constexpr FrameStyle ReminderFrameStyle = FrameStyle::Single;
  static constexpr std::uint8_t ReminderHeadAttr = 0x4E;
  struct ColourPair {
    int foreground, background;
  };
  static constexpr ColourPair BulletinTitleColour{14, 2}, BulletinFrameColour{9, 1}, BulletinTextColour{15, 1},
      BulletinHeadColour{14, 4};
};

extern Config TheConfig;

inline constexpr const char* ConfigFileName = "KALOR.CFG";

// The defaults (the state before the first LoadConfig).
void ResetConfig();
// Defaults, then KALOR.CFG when it exists; ReminderDays clamped to 3..10.
// False when there is no KALOR.CFG (the defaults stand).
bool LoadConfig();
// Writes the six stored fields to KALOR.CFG, replacing it safely.
void SaveConfig();
// The clamp LoadConfig applies: above 10 becomes "10", then below 3 becomes "3".
std::string ClampReminderDays(const std::string& days);
