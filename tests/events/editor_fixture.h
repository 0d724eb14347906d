// Shared ground for the editor's tests: a scripted host, a temporary working
// folder, screen snapshots taken whenever the program waits with no key ready
// (queue host.Idle(1) where a snapshot is wanted), and a table filled with
// numbered records.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "textui/keyboard.h"
#include "textui/screen.h"
#include "textui/text.h"

struct ScreenShot {
  TextScreen screen;
  bool glow = false;
  std::uint8_t ch(int column, int row) const { return *screen.Cell(column, row); }
  std::uint8_t attr(int column, int row) const { return screen.Cell(column, row)[1]; }
  std::string text(int column, int row, int count) const;
  // The status row without its surrounding blanks.
  std::string status() const;
};

class EditorTest : public ScriptedTest, public ::testing::Test {
 protected:
  EditorTest();
  // Records 1..count: date 00MMDD (MM from the number), name "Event 0001",
  // screen name "SCR0001", type 2.
  static void FillEvents(int count);
  static std::string EventName(int record);
  // The record number shown on a screen row (from its name), 0 when none.
  static int RecordOnRow(int screenRow);
  // The screen row whose columns 7-73 carry the highlight, 0 when none.
  static int HighlightedRow();
  const ScreenShot& Shot(std::size_t i) const;
  std::vector<ScreenShot>& shots;
  TempFolder folder;
};

// The KALOR.DAT lines of the 28 default events, each with CR LF.
std::string DefaultEventsFile();
