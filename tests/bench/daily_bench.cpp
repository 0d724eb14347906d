// Timing of the daily job and what the full-screen modes cost a terminal
// (build with CMAKE_BUILD_TYPE=Release):
//   in-process: the selection over 1000 events that all fell yesterday (a whole
//   year's walk), over 1000 records of 30 February (never occur: the walk's
//   bound), a whole "/B" run on the 1000-event table, and the bytes the editor's
//   first paint and a scrolling Down send to the terminal;
//   --folder DIR: where the scratch folders go (default /tmp);
//   with --kalor PATH: whole processes started in turn (kalor /B on both tables,
//   remind -n on the same events when given, a do-nothing floor), each median
//   printed with its ratio to the floor;
//   and a /B run over a 4 GB KALOR.DAT and a 1 GB KALOR.CFG, with the peak memory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "config/config.h"
#include "events/editor.h"
#include "events/event_table.h"
#include "frame/kalor_run.h"
#include "support/scripted_host.h"
#include "textui/ansi/screen_writer.h"
#include "textui/keyboard.h"
#include "textui/screen.h"
#include "upcoming/select_upcoming.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// Runs the body `runs` times and prints the fastest and the median run; the median.
double Measure(const char* what, int runs, const std::function<void()>& body) {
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
  return micros[micros.size() / 2];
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

// A folder for a run of kalor: KALOR.CFG, a bulletin folder and a KALOR.DAT of
// 1000 records of the date.
void MakeKalorFolder(const fs::path& folder, const std::string& date) {
  fs::create_directories(folder / "TXT");
  std::ofstream cfg(folder / "KALOR.CFG", std::ios::binary);
  cfg << "BBS\\\r\nSCREENS\\\r\nTXT\\\r\nBBS\\\r\n10\r\nRA\r\n";
  std::ofstream dat(folder / "KALOR.DAT", std::ios::binary);
  for (int i = 1; i <= MaxEvents; ++i) dat << DatabaseLine(date, i);
}

volatile int gSink;

std::vector<TextScreen> gShots;
void TakeShot() { gShots.push_back(Screen()); }

// The editor over the 1000 events: its first screen, then Down at the page's
// last row and Up at its first, each sent through the screen writer.
void EditorBytes(ScriptedHost& host) {
  ResetKalorState();
  SetHost(&host);
  LoadConfig();
  SetIdleHook(TakeShot);
  gShots.clear();
  host.ScrollEditorPageDownAndUp();
  RunDatabaseEditor();
  if (gShots.size() != 5) {
    std::printf("  unexpected: %zu editor screens\n", gShots.size());
    return;
  }
  ScreenWriter writer;
  const std::size_t first = writer.Render(gShots[0]).size();
  writer.Render(gShots[1]);
  const std::size_t down = writer.Render(gShots[2]).size();
  writer.Render(gShots[3]);
  const std::size_t up = writer.Render(gShots[4]).size();
  std::printf("editor, bytes to the terminal: first paint %zu, Down at the last row %zu, Up at the first row %zu\n",
              first, down, up);
}

// --- whole processes ---------------------------------------------------------

struct Command {
  std::string label;
  std::vector<std::string> argv;
  std::string folder;  // working folder
  std::vector<double> micros;
  std::vector<double> cpuMicros;  // user + system time of the process
  int failures = 0;
};

void RunOnce(Command& c, int devNull) {
  std::vector<char*> argv;
  for (std::string& a : c.argv) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, devNull, 0);
  posix_spawn_file_actions_adddup2(&actions, devNull, 1);
  posix_spawn_file_actions_adddup2(&actions, devNull, 2);
  if (!c.folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, c.folder.c_str());
  const auto start = Clock::now();
  pid_t pid;
  int status = 0;
  rusage usage{};
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    wait4(pid, &status, 0, &usage);
    c.micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    auto micros = [](const timeval& t) { return t.tv_sec * 1e6 + static_cast<double>(t.tv_usec); };
    c.cpuMicros.push_back(micros(usage.ru_utime) + micros(usage.ru_stime));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++c.failures;
  } else {
    ++c.failures;
  }
  posix_spawn_file_actions_destroy(&actions);
}

int RunProcesses(const std::string& kalor, const std::string& remind, const std::string& floor, int runs,
                 const std::string& base) {
  std::string pattern = base + "/kalor-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path scratch = pattern;
  // Events of yesterday's month and day: the walk goes round the whole year.
  std::time_t yesterday = std::time(nullptr) - 24 * 60 * 60;
  std::tm local{};
  localtime_r(&yesterday, &local);
  char date[16];
  std::snprintf(date, sizeof date, "00%02d%02d", local.tm_mon + 1, local.tm_mday);
  MakeKalorFolder(scratch / "year", date);
  MakeKalorFolder(scratch / "never", "000230");
  {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::ofstream rem(scratch / "events.rem");
    for (int i = 1; i <= MaxEvents; ++i)
      rem << "REM " << kMonths[local.tm_mon] << " " << local.tm_mday << " MSG Event " << i << "\n";
  }
  std::vector<Command> commands;
  commands.push_back({"do-nothing floor (" + floor + ")", {floor}, "", {}, {}, 0});
  commands.push_back({"kalor /B, 1000 events, a year's walk", {kalor, "/B"}, (scratch / "year").string(), {}, {}, 0});
  commands.push_back({"kalor /B, 1000 records of 30 February", {kalor, "/B"}, (scratch / "never").string(), {}, {}, 0});
  commands.push_back({"kalor /L, the same events (the reminder box)", {kalor, "/L"}, (scratch / "year").string(), {}, {}, 0});
  if (!remind.empty())
    commands.push_back({"remind -n, the same 1000 events", {remind, "-n", (scratch / "events.rem").string()}, "", {}, {}, 0});
  const int devNull = open("/dev/null", O_RDWR);
  for (Command& c : commands) RunOnce(c, devNull);  // warm the caches
  for (Command& c : commands) {
    c.micros.clear();
    c.cpuMicros.clear();
  }
  // In turn, so that a machine whose speed drifts drifts for every command alike.
  for (int i = 0; i < runs; ++i)
    for (Command& c : commands) RunOnce(c, devNull);
  close(devNull);

  const double floorMedian = Median(commands[0].micros);
  std::printf("whole processes in %s, %d runs each in turn (median wall time and its ratio to the floor's; the\n"
              "median of the run-by-run ratios; median CPU time of the process and its ratio)\n",
              base.c_str(), runs);
  const double floorCpu = Median(commands[0].cpuMicros);
  for (Command& c : commands) {
    // The ratio run by run to the floor run next to it, then its median.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < c.micros.size() && i < commands[0].micros.size(); ++i)
      ratios.push_back(c.micros[i] / commands[0].micros[i]);
    std::printf("%-46s %8.1f us  x%.2f floor (pairwise x%.2f)  cpu %6.0f us x%.2f%s\n", c.label.c_str(),
                Median(c.micros), Median(c.micros) / floorMedian, Median(ratios), Median(c.cpuMicros),
                floorCpu > 0 ? Median(c.cpuMicros) / floorCpu : 0.0, c.failures ? "  (some runs failed)" : "");
  }
  const double year = Median(commands[1].micros), never = Median(commands[2].micros);
  std::printf("never-occurring table / year's-walk table: x%.2f\n", never / year);
  if (!remind.empty()) std::printf("kalor /B / remind -n: x%.2f\n", year / Median(commands[4].micros));
  fs::remove_all(scratch);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string kalor, remind, floor = "/bin/true", base = "/tmp";
  int runs = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--kalor") kalor = argv[i + 1];
    else if (option == "--remind") remind = argv[i + 1];
    else if (option == "--floor") floor = argv[i + 1];
    else if (option == "--folder") base = argv[i + 1];
    else if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  }
  if (!kalor.empty()) return RunProcesses(fs::absolute(kalor), remind, fs::absolute(floor), runs, base);

  ScriptedHost host;
  ResetKalorState();
  SetHost(&host);
  host.now = {1993, 2, 26, 5, 9, 5, 33};  // yesterday was 25 February

  FillTable("930225");
  const double matching = Measure("SelectUpcoming, 1000 events all on yesterday, R = 10", 200, [] {
    UpcomingList list = SelectUpcoming(Events, 10, 1993);
    gSink = list.count + list.rows[9].days;
  });
  if (SelectUpcoming(Events, 10, 1993).rows[0].days != 364) std::printf("  unexpected: the walk did not take a year\n");

  FillTable("000230");
  const double never = Measure("SelectUpcoming, 1000 records of 30 February, R = 10", 200, [] {
    gSink = SelectUpcoming(Events, 10, 1993).count;
  });
  std::printf("  never-occurring / matching table: x%.2f\n", never / matching);
  FillTable("");
  Events.Count = 1;
  Measure("SelectUpcoming, one empty record, R = 10", 200, [] { gSink = SelectUpcoming(Events, 10, 1993).count; });

  // A whole /B run in a scratch folder, the 1000-event table in KALOR.DAT.
  const fs::path previous = fs::current_path();
  std::string pattern = base + "/kalor-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) return 1;
  const fs::path folder = pattern;
  MakeKalorFolder(folder, "930225");
  fs::current_path(folder);
  Measure("whole /B run in-process, 1000 events (files included)", 100, [&] {
    ResetKalorState();
    SetHost(&host);
    gSink = RunKalor({"/B"});
  });
  EditorBytes(host);

  // Hostile files: a KALOR.DAT of 4 GB and a KALOR.CFG whose last line is 1 GB
  // long (sparse files of NUL bytes, no disk used) are read only as far as the
  // readers' budget; the process's peak memory stays far below 64 MB.
  {
    std::ofstream cfg("KALOR.CFG", std::ios::binary | std::ios::trunc);
    cfg << "BBS\\\r\nSCREENS\\\r\nTXT\\\r\nBBS\\\r\n10\r\n";
  }
  fs::resize_file("KALOR.CFG", std::uintmax_t{1} << 30);
  fs::resize_file("KALOR.DAT", std::uintmax_t{4} << 30);
  Measure("whole /B run in-process, 4 GB KALOR.DAT, 1 GB KALOR.CFG", 3, [&] {
    ResetKalorState();
    SetHost(&host);
    gSink = RunKalor({"/B"});
  });
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory of the benchmark process so far: %.1f MB\n", usage.ru_maxrss / 1024.0);
  fs::current_path(previous);
  fs::remove_all(folder);

  Measure("for scale: start and wait for /bin/true", 100, [] {
    pid_t pid;
    char arg0[] = "/bin/true";
    char* args[] = {arg0, nullptr};
    if (posix_spawn(&pid, "/bin/true", nullptr, nullptr, args, environ) == 0) {
      int status;
      waitpid(pid, &status, 0);
    }
  });
  SetHost(nullptr);
  return 0;
}
