// Timing of the daily job (build with CMAKE_BUILD_TYPE=Release):
//   the selection over 1000 events that all fell yesterday (a whole year's walk),
//   the selection over a table that can never match (the walk's bound),
//   a whole "/B" run in-process on the 1000-event table,
//   and, for scale, starting a process that does nothing.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/config.h"
#include "events/event_table.h"
#include "frame/kalor_run.h"
#include "support/scripted_host.h"
#include "upcoming/select_upcoming.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs the body `runs` times and prints the fastest and the median run.
void Measure(const char* what, int runs, const std::function<void()>& body) {
  std::vector<double> micros;
  micros.reserve(runs);
  for (int i = 0; i < runs; ++i) {
    auto start = Clock::now();
    body();
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  std::sort(micros.begin(), micros.end());
  std::printf("%-58s min %9.1f us   median %9.1f us   (%d runs)\n", what, micros.front(), micros[micros.size() / 2],
              runs);
}

std::string DatabaseLine(const std::string& date, int n) {
  std::string name = "Event " + std::to_string(n);
  return date + name + std::string(30 - name.size(), ' ') + std::string(8, ' ') + "2\r\n";
}

void FillTable(const std::string& date) {
  ResetEvents();
  for (int i = 1; i <= MaxEvents; ++i) {
    Events.Date[i] = date;
    Events.Name[i] = std::string(30, ' ');
    Events.ScreenName[i] = std::string(8, ' ');
    Events.Type[i] = HolidayEvent;
  }
  Events.Count = MaxEvents;
}

volatile int gSink;

}  // namespace

int main() {
  ScriptedHost host;
  ResetKalorState();
  SetHost(&host);
  host.now = {1993, 2, 26, 5, 9, 5, 33};  // yesterday was 25 February

  FillTable("930225");
  Measure("SelectUpcoming, 1000 events all on yesterday, R = 10", 200, [] {
    UpcomingList list = SelectUpcoming(Events, 10, 1993);
    gSink = list.count + list.rows[9].days;
  });
  if (SelectUpcoming(Events, 10, 1993).rows[0].days != 364) std::printf("  unexpected: the walk did not take a year\n");

  FillTable("001301");
  Measure("SelectUpcoming, 1000 events that never match, R = 10", 20, [] {
    gSink = SelectUpcoming(Events, 10, 1993).count;
  });
  FillTable("");
  Events.Count = 1;
  Measure("SelectUpcoming, one empty record, R = 10", 50, [] { gSink = SelectUpcoming(Events, 10, 1993).count; });

  // A whole /B run in a scratch folder, the 1000-event table in KALOR.DAT.
  const fs::path previous = fs::current_path();
  char pattern[] = "/tmp/kalor-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const fs::path folder = pattern;
  fs::current_path(folder);
  fs::create_directory("TXT");
  {
    std::ofstream cfg("KALOR.CFG", std::ios::binary);
    cfg << "BBS\\\r\nSCREENS\\\r\nTXT\\\r\nBBS\\\r\n10\r\nRA\r\n";
    std::ofstream dat("KALOR.DAT", std::ios::binary);
    for (int i = 1; i <= MaxEvents; ++i) dat << DatabaseLine("930225", i);
  }
  Measure("whole /B run in-process, 1000 events (files included)", 100, [&] {
    ResetKalorState();
    SetHost(&host);
    gSink = RunKalor({"/B"});
  });
  fs::current_path(previous);
  fs::remove_all(folder);

  Measure("for scale: start and wait for /bin/true", 100, [] {
    pid_t pid;
    char arg0[] = "/bin/true";
    char* argv[] = {arg0, nullptr};
    if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, argv, environ) == 0) {
      int status;
      waitpid(pid, &status, 0);
    }
  });
  SetHost(nullptr);
  return 0;
}
