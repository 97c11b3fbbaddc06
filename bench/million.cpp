// One million rows, side by side in one run: the reference reader
// (quorvin_million_ref), the window opening the file (quorvin under the
// offscreen platform with a fresh HOME, timed until it reports the grid
// painted under the file's title) and `quorvin-cli recalc FILE` (output to
// /dev/null). Every process is started and timed from here; the runs of the
// three are interleaved so that a change of load hits them alike. Peak memory
// is each process's ru_maxrss, less the same program's peak on a tiny file.
//
//   quorvin_bench_million [--rows N] [--runs K] [--app DIR] [--before DIR]
//
// DIR holds quorvin-cli (default: ../src/app beside this program's folder, as
// the build lays them out); the window timed is quorvin-shown, the program
// with the QUORVIN_SHOWN_MARK hook beside its own main(), from the build's
// bench folder (DIR/../../bench). --before names the same programs of another
// build, measured in the same interleaved runs; a build without quorvin-shown
// had the hook in DIR/quorvin itself.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

double Now() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

std::string Dirname(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The window of the build whose programs are in appDir (see the top).
std::string WindowProgram(const std::string& appDir) {
  const std::string shown = appDir + "/../../bench/quorvin-shown";
  return ::access(shown.c_str(), X_OK) == 0 ? shown : appDir + "/quorvin";
}

std::string SelfDir() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0)
    return ".";
  buf[n] = '\0';
  return Dirname(buf);
}

struct TRun {
  bool Ok = false;
  double Wall = 0;    // seconds from the start to the mark (or the exit)
  double Cpu = 0;     // user + system seconds of the whole process
  long PeakKb = 0;    // ru_maxrss
  std::string Output; // what it printed on stdout (first line)
};

// Runs argv with extra environment entries. With mark, stdout is read and the
// time stops at the first line; otherwise at the exit (stdout to /dev/null
// when quiet).
TRun RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                bool mark, bool quiet) {
  TRun run;
  int pipeFd[2] = {-1, -1};
  if (!quiet && ::pipe2(pipeFd, O_CLOEXEC) != 0)
    return run;
  const double start = Now();
  const pid_t pid = ::fork();
  if (pid < 0)
    return run;
  if (pid == 0) {
    for (const std::string& e : env)
      ::putenv(const_cast<char*>(e.c_str()));
    // The offscreen platform's notes on stderr would drown the table.
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    if (quiet) {
      ::dup2(null, 1);
    } else {
      ::dup2(pipeFd[1], 1);
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    std::_Exit(127);
  }
  double end = 0;
  if (!quiet) {
    ::close(pipeFd[1]);
    char buf[4096];
    ssize_t n = 0;
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR)) {
      if (n <= 0)
        continue;
      run.Output.append(buf, size_t(n));
      if (mark && end == 0 && run.Output.find('\n') != std::string::npos)
        end = Now();
    }
    ::close(pipeFd[0]);
  }
  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (end == 0 && !mark)
    end = Now();
  run.Wall = end - start;
  run.Cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  run.PeakKb = usage.ru_maxrss;
  const size_t nl = run.Output.find('\n');
  if (nl != std::string::npos)
    run.Output.resize(nl);
  run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && end > 0;
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty())
    return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct TSeries {
  std::vector<double> Wall, Cpu, Peak;
  void Add(const TRun& r) {
    Wall.push_back(r.Wall);
    Cpu.push_back(r.Cpu);
    Peak.push_back(double(r.PeakKb));
  }
};

off_t FileSize(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

} // namespace

int main(int argc, char** argv) {
  int rows = 1000000;
  int runs = 5;
  const int tinyRows = 200;
  std::string appDir = Dirname(SelfDir()) + "/src/app";
  std::string beforeDir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rows" && i + 1 < argc)
      rows = std::atoi(argv[++i]);
    else if (a == "--runs" && i + 1 < argc)
      runs = std::atoi(argv[++i]);
    else if (a == "--app" && i + 1 < argc)
      appDir = argv[++i];
    else if (a == "--before" && i + 1 < argc)
      beforeDir = argv[++i];
    else {
      std::fprintf(stderr, "usage: quorvin_bench_million [--rows N] [--runs K] [--app DIR] "
                           "[--before DIR]\n");
      return 2;
    }
  }
  const std::string self = SelfDir();
  const std::string gen = self + "/quorvin_tapefile";
  const std::string ref = self + "/quorvin_million_ref";
  const std::string gui = WindowProgram(appDir);
  const std::string cli = appDir + "/quorvin-cli";
  const bool before = !beforeDir.empty();
  const std::string guiBefore = before ? WindowProgram(beforeDir) : std::string();
  const std::string cliBefore = beforeDir + "/quorvin-cli";
  std::vector<std::string> needed = {gen, ref, gui, cli};
  if (before) {
    needed.push_back(guiBefore);
    needed.push_back(cliBefore);
  }
  for (const std::string& p : needed) {
    if (::access(p.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "quorvin_bench_million: %s is missing; build it first\n", p.c_str());
      return 1;
    }
  }

  char tmpl[] = "/tmp/quorvin-million-XXXXXX";
  if (!::mkdtemp(tmpl)) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string dir = tmpl;
  const std::string big = dir + "/tape-big.csv";
  const std::string tiny = dir + "/tape-tiny.csv";
  if (!RunProcess({gen, std::to_string(rows), big}, {}, false, true).Ok ||
      !RunProcess({gen, std::to_string(tinyRows), tiny}, {}, false, true).Ok) {
    std::fprintf(stderr, "quorvin_bench_million: cannot write the files in %s\n", dir.c_str());
    return 1;
  }
  const double fileBytes = double(FileSize(big));

  int homeCount = 0;
  // A fresh HOME per window: no settings, no recent files, no presets.
  auto windowEnv = [&] {
    const std::string home = dir + "/home-" + std::to_string(++homeCount);
    ::mkdir(home.c_str(), 0700);
    return std::vector<std::string>{"HOME=" + home,
                                    "XDG_CONFIG_HOME=" + home + "/.config",
                                    "XDG_DATA_HOME=" + home + "/.local/share",
                                    "XDG_CACHE_HOME=" + home + "/.cache",
                                    "QT_QPA_PLATFORM=offscreen",
                                    "QUORVIN_SHOWN_MARK=1"};
  };
  auto cliEnv = [&] {
    const std::string home = dir + "/home-" + std::to_string(++homeCount);
    ::mkdir(home.c_str(), 0700);
    return std::vector<std::string>{"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config"};
  };

  enum { kRef, kWindow, kCli, kWindowBefore, kCliBefore, kKinds };
  const char* names[kKinds] = {"reference (read, decode, split, sum)",
                               "window: open until shown with title", "quorvin-cli recalc",
                               "window, --before build", "quorvin-cli recalc, --before build"};
  const int kinds = before ? kKinds : kWindowBefore;
  TSeries bigRuns[kKinds], tinyRuns[kKinds];
  std::string refOut, title;
  bool failed = false;
  for (int r = 0; r < runs && !failed; ++r) {
    for (int pass = 0; pass < 2; ++pass) {
      const std::string& file = pass == 0 ? big : tiny;
      TSeries* into = pass == 0 ? bigRuns : tinyRuns;
      const TRun a = RunProcess({ref, file}, {}, false, false);
      const TRun b = RunProcess({gui, file}, windowEnv(), true, false);
      const TRun c = RunProcess({cli, "recalc", file}, cliEnv(), false, true);
      if (!a.Ok || !b.Ok || !c.Ok) {
        std::fprintf(stderr, "quorvin_bench_million: a run failed (ref %d, window %d, cli %d)\n",
                     a.Ok, b.Ok, c.Ok);
        failed = true;
        break;
      }
      if (pass == 0) {
        refOut = a.Output;
        title = b.Output;
      }
      into[kRef].Add(a);
      into[kWindow].Add(b);
      into[kCli].Add(c);
      if (before) {
        const TRun d = RunProcess({guiBefore, file}, windowEnv(), true, false);
        const TRun e = RunProcess({cliBefore, "recalc", file}, cliEnv(), false, true);
        if (!d.Ok || !e.Ok) {
          std::fprintf(stderr, "quorvin_bench_million: a --before run failed\n");
          failed = true;
          break;
        }
        into[kWindowBefore].Add(d);
        into[kCliBefore].Add(e);
      }
    }
  }
  if (failed) {
    std::fprintf(stderr, "files kept in %s\n", dir.c_str());
    return 1;
  }

  std::printf("%d rows, file %.1f MB (%.1f bytes per row); medians of %d interleaved runs\n", rows,
              fileBytes / 1e6, fileBytes / rows, runs);
  std::printf("reference prints: %s\nwindow prints:    %s\n\n", refOut.c_str(), title.c_str());
  const double refWall = Median(bigRuns[kRef].Wall);
  const double refCpu = Median(bigRuns[kRef].Cpu);
  std::printf("| %-38s | %9s | %6s | %9s | %6s | %8s | %12s | %14s |\n", "process", "wall", "ratio",
              "CPU", "ratio", "peak", "growth/row", "beyond file");
  std::printf(
      "|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(40, '-').c_str(), std::string(11, '-').c_str(),
      std::string(8, '-').c_str(), std::string(11, '-').c_str(), std::string(8, '-').c_str(),
      std::string(10, '-').c_str(), std::string(14, '-').c_str(), std::string(16, '-').c_str());
  for (int k = 0; k < kinds; ++k) {
    const double wall = Median(bigRuns[k].Wall);
    const double cpu = Median(bigRuns[k].Cpu);
    const double peak = Median(bigRuns[k].Peak);
    const double growth = (peak - Median(tinyRuns[k].Peak)) * 1024.0 / rows;
    std::printf("| %-38s | %6.0f ms | %5.2fx | %6.0f ms | %5.2fx | %5.0f MB | %7.0f B/row | %9.0f "
                "B/row |\n",
                names[k], wall * 1e3, wall / refWall, cpu * 1e3, cpu / refCpu, peak / 1024.0,
                growth, growth - fileBytes / rows);
  }
  std::printf("\nsame programs on a %d-row file (start-up alone): reference %.0f ms, window %.0f "
              "ms, cli %.0f ms\n",
              tinyRows, Median(tinyRuns[kRef].Wall) * 1e3, Median(tinyRuns[kWindow].Wall) * 1e3,
              Median(tinyRuns[kCli].Wall) * 1e3);
  // The files are large; nothing of them is kept.
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
