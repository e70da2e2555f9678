// Preloaded into the game by the kill campaign: counts the process's disk syncs (fsync and
// fdatasync, from every thread) and kills the process with SIGKILL right after the one that
// CARPARK_KILL_AT_SYNC names, so a kill lands exactly at a chosen sync of a run.
// CARPARK_SYNC_LOG names a file that gets one line per sync: its number, "main" or "worker",
// and the file synced.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using SyncCall = int (*)(int);

std::atomic<long> gSyncs{0};

long KillAt() {
  static const long at = [] {
    const char* text = std::getenv("CARPARK_KILL_AT_SYNC");
    return text != nullptr ? std::strtol(text, nullptr, 10) : 0L;
  }();
  return at;
}

void Record(long number, int fd) {
  const char* log = std::getenv("CARPARK_SYNC_LOG");
  if (log == nullptr) return;
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  char target[512];
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  target[n > 0 ? n : 0] = '\0';
  const bool main = ::syscall(SYS_gettid) == ::getpid();
  char line[700];
  const int size = std::snprintf(line, sizeof line, "%ld %s %s\n", number, main ? "main" : "worker", target);
  const int out = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (out < 0) return;
  if (size > 0) (void)!::write(out, line, static_cast<size_t>(size));
  ::close(out);
}

int Synced(const char* name, int fd) {
  static SyncCall real[2] = {reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, "fsync")),
                             reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, "fdatasync"))};
  const SyncCall call = real[std::strcmp(name, "fsync") == 0 ? 0 : 1];
  const int rc = call != nullptr ? call(fd) : 0;
  const long number = ++gSyncs;
  Record(number, fd);
  if (number == KillAt()) ::raise(SIGKILL);
  return rc;
}

}  // namespace

extern "C" int fsync(int fd) { return Synced("fsync", fd); }
extern "C" int fdatasync(int fd) { return Synced("fdatasync", fd); }
