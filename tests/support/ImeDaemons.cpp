#include "tests/support/ImeDaemons.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "tests/support/RealClock.h"

extern char** environ;

namespace {

// <chrono> does not compile with the CP932 execution character set.
constexpr int64_t kStartTimeoutMs = 15000;
// A system engine starts its own process first (a Python program for some).
constexpr int64_t kAnswerTimeoutMs = 20000;
constexpr int64_t kStopTimeoutMs = 3000;

void SleepMs(int ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

// The environment of the helper processes: this one's, with the scratch
// HOME and the private buses, and no display (nothing of theirs needs one).
// The system's own programs come first on the PATH: the daemon starts the
// system's engines through "python3", which must be the system's Python with
// its GObject binding, not another one found earlier on the PATH.
std::vector<std::string> ChildEnvironment(const std::string& home, const std::string& bus,
                                          const std::string& ibus) {
  std::vector<std::string> env;
  std::string path = "PATH=/usr/bin:/bin";
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "PATH") {
      if (entry.size() > 5) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on ":" + s.
        path += ':';
        path.append(entry, 5);
      }
      continue;
    }
    if (name == "HOME" || name == "DBUS_SESSION_BUS_ADDRESS" || name == "IBUS_ADDRESS" || name == "DISPLAY" ||
        name == "WAYLAND_DISPLAY" || name.rfind("XDG_", 0) == 0) {
      continue;
    }
    env.push_back(entry);
  }
  env.push_back(path);
  env.push_back("HOME=" + home);
  env.push_back("XDG_CONFIG_HOME=" + home + "/.config");
  env.push_back("XDG_CACHE_HOME=" + home + "/.cache");
  if (!bus.empty()) env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
  if (!ibus.empty()) env.push_back("IBUS_ADDRESS=" + ibus);
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// The program's file as the PATH finds it; empty when it is not there.
std::string FindProgram(const std::string& name) {
  if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string file = (folder.empty() ? "." : folder) + "/" + name;
    if (access(file.c_str(), X_OK) == 0) return file;
  }
  return "";
}

// Starts a program with stdin and stdout on pipes (either may be left out:
// null for none) and its other output in a log file. It is told to end
// when this process dies, so that a test program that is killed leaves no
// daemon behind. -1 when it cannot start.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, const std::string& log, int* in,
            int* out) {
  const std::string program = FindProgram(argv[0]);
  if (program.empty()) return -1;
  int toChild[2] = {-1, -1};
  int fromChild[2] = {-1, -1};
  if ((in && pipe2(toChild, O_CLOEXEC) != 0) || (out && pipe2(fromChild, O_CLOEXEC) != 0)) return -1;
  const int logFd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  const int nullFd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = Pointers(env);
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid == 0) {
    // Only calls that are safe between fork and exec in a threaded process.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(127);
    dup2(in ? toChild[0] : nullFd, 0);
    dup2(out ? fromChild[1] : logFd, 1);
    dup2(logFd, 2);
    execve(program.c_str(), args.data(), envp.data());
    _exit(127);
  }
  close(logFd);
  close(nullFd);
  if (in) close(toChild[0]);
  if (out) close(fromChild[1]);
  if (pid < 0) {
    if (in) close(toChild[1]);
    if (out) close(fromChild[0]);
    return -1;
  }
  if (in) *in = toChild[1];
  if (out) *out = fromChild[0];
  return pid;
}

// One line from fd, without its end; false at the end of the stream or the
// deadline.
bool ReadLine(int fd, int64_t deadline, std::string* line) {
  line->clear();
  for (;;) {
    const int64_t left = deadline - RealClockMs();
    if (left <= 0) return false;
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char c = 0;
    if (read(fd, &c, 1) != 1) return false;
    if (c == '\n') return true;
    *line += c;
  }
}

bool Exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

bool CanConnect(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

void Stop(pid_t* pid) {
  if (*pid <= 0) return;
  kill(*pid, SIGTERM);
  const int64_t deadline = RealClockMs() + kStopTimeoutMs;
  while (!Exited(*pid)) {
    if (RealClockMs() > deadline) {
      kill(*pid, SIGKILL);
      waitpid(*pid, nullptr, 0);
      break;
    }
    SleepMs(5);
  }
  *pid = -1;
}

std::string Tail(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  const std::string all = s.str();
  return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

}  // namespace

ImeDaemons::ImeDaemons() {
  if (!Start()) {
    if (error_.empty()) error_ = "the input method daemons did not start";
  }
}

bool ImeDaemons::Start() {
  char pattern[] = "/tmp/movan-ime-XXXXXX";
  if (!mkdtemp(pattern)) {
    error_ = "no scratch folder";
    return false;
  }
  scratch_ = pattern;
  const std::string log = scratch_ + "/daemons.log";

  // The message bus, in the foreground: its id is the one spawned.
  const std::string busAddress = "unix:path=" + scratch_ + "/dbus";
  bus_ = Spawn({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + busAddress},
               ChildEnvironment(scratch_, "", ""), log, nullptr, nullptr);
  if (bus_ < 0) {
    error_ = "dbus-daemon cannot be started (package dbus-daemon)";
    return false;
  }
  const int64_t deadline = RealClockMs() + kStartTimeoutMs;
  while (!CanConnect(scratch_ + "/dbus")) {
    if (Exited(bus_) || RealClockMs() > deadline) {
      bus_ = -1;
      error_ = "dbus-daemon did not start: " + Tail(log);
      return false;
    }
    SleepMs(5);
  }

  const std::string ibusSocket = scratch_ + "/ibus";
  const std::string ibusAddress = "unix:path=" + ibusSocket;
  daemon_ = Spawn({"ibus-daemon", "--single", "--panel=disable", "--emoji-extension=disable", "--config=disable",
                   "--cache=none", "--address=" + ibusAddress},
                  ChildEnvironment(scratch_, busAddress, ""), log, nullptr, nullptr);
  if (daemon_ < 0) {
    error_ = "ibus-daemon cannot be started (package ibus)";
    return false;
  }
  while (!CanConnect(ibusSocket)) {
    if (Exited(daemon_) || RealClockMs() > deadline) {
      daemon_ = -1;
      error_ = "ibus-daemon did not start: " + Tail(log);
      return false;
    }
    SleepMs(5);
  }

  engine_ = Spawn({MOVAN_SYSTEM_PYTHON, MOVAN_IME_TEST_ENGINE}, ChildEnvironment(scratch_, busAddress, ibusAddress),
                  log, &engineIn_, &engineOut_);
  std::string line;
  if (engine_ < 0 || !ReadLine(engineOut_, deadline, &line) || line != "ready") {
    error_ = "the test engine did not start (python3-gi, gir1.2-ibus-1.0): " + line + " " + Tail(log);
    return false;
  }

  const char* previous = std::getenv("IBUS_ADDRESS");
  hadAddress_ = previous != nullptr;
  if (previous) savedAddress_ = previous;
  setenv("IBUS_ADDRESS", ibusAddress.c_str(), 1);
  return true;
}

std::string ImeDaemons::UseEngine(const std::string& name) {
  if (engine_ < 0 || engineIn_ < 0) return "no engine process";
  const std::string command = "engine " + name + "\n";
  if (write(engineIn_, command.data(), command.size()) != static_cast<ssize_t>(command.size())) {
    return "the engine process does not listen";
  }
  std::string answer;
  if (!ReadLine(engineOut_, RealClockMs() + kAnswerTimeoutMs, &answer)) return "the engine process did not answer";
  return answer == "ok" ? "" : answer;
}

ImeDaemons::~ImeDaemons() {
  if (hadAddress_) {
    setenv("IBUS_ADDRESS", savedAddress_.c_str(), 1);
  } else {
    unsetenv("IBUS_ADDRESS");
  }
  if (engineIn_ >= 0) close(engineIn_);
  if (engineOut_ >= 0) close(engineOut_);
  Stop(&engine_);
  Stop(&daemon_);
  Stop(&bus_);
  if (!scratch_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_, ignored);
  }
}
