// The demo board in the repository works as it stands: its database is in the
// order a save leaves it, and the daily job runs on it.
#include <gtest/gtest.h>

#include <filesystem>

#include "events/event_table.h"
#include "frame/kalor_run.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "textui/screen.h"

namespace {

namespace fs = std::filesystem;

// The source folder as the build names it (__FILE__ may be relative under ccache).
const fs::path kDemo = fs::path(KALOR_SOURCE_DIR) / "demo";

class DemoBoardTest : public ScriptedTest, public ::testing::Test {
 protected:
  TempFolder folder;
  DemoBoardTest() {
    fs::copy(kDemo, folder.path(), fs::copy_options::recursive);
    fs::remove(fs::path(folder.path()) / "txtfiles" / "KALOR.ANS");
    fs::remove(fs::path(folder.path()) / "txtfiles" / "KALOR.ASC");
  }
};

TEST_F(DemoBoardTest, TheDatabaseIsSortedAsASaveLeavesIt) {
  const std::string before = folder.Read("KALOR.DAT");
  TextReader reader(before);
  LoadEvents(reader);
  EXPECT_EQ(Events.Count, 36);
  SaveEvents();
  EXPECT_EQ(folder.Read("KALOR.DAT"), before);
}

TEST_F(DemoBoardTest, TheDailyJobRunsOnIt) {
  host.now = {1993, 12, 25, 6, 4, 0, 0};
  ASSERT_EQ(RunKalor({"/B"}), 0) << ScreenDump();
  EXPECT_EQ(RowBytes(6), std::string("\xFE Attaching XMASDAY.ANS...") + std::string(54, ' '));
  const std::string ans = folder.Read("txtfiles/KALOR.ANS");
  EXPECT_NE(ans.find("Christmas Day"), std::string::npos);
  EXPECT_EQ(ans.back(), '\x01') << "today's screen ends with the pause";
  EXPECT_NE(folder.Read("txtfiles/KALOR.ASC").find("The Next 10 Events:"), std::string::npos);

  ResetKalorState();
  SetHost(&host);
  ASSERT_EQ(RunKalor({"/L"}), 0) << ScreenDump();
  EXPECT_EQ(RowBytes(8, 1, 10), " \xB3 25-Dec ");
  EXPECT_EQ(RowBytes(18, 1, 2), " \xC0");
}

}  // namespace
