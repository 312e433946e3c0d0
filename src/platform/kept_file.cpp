// The kept files: see kept_file.h for what must hold.
#include "platform/kept_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The folder's own entry is on disk too: without this a rename that has returned may still be lost.
// The page's files live in memory and go to the browser's storage whole (SyncKeptFolders): there fsync
// is a wait for the whole storage to be written, one that unwinds the stack, which the page's call on
// its way out (tidewar_keep) cannot survive, so the page has none.
void SyncFolder(const std::string& folder) {
#ifdef __EMSCRIPTEN__
  (void)folder;
#else
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#endif
}

bool SyncFile(int fd) {
#ifdef __EMSCRIPTEN__
  (void)fd;
  return true;
#else
  return ::fsync(fd) == 0;
#endif
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}   // namespace

KeptRead ReadKeptFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& why) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return KeptRead::Absent;
    why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return KeptRead::Refused;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    why = "it is not a regular file";
    return KeptRead::Refused;
  }
  if (uint64_t(st.st_size) > maxBytes) {
    ::close(fd);
    why = "it is " + std::to_string(uint64_t(st.st_size)) + " bytes, more than " + std::to_string(maxBytes);
    return KeptRead::Refused;
  }
  // Read one byte past the limit: a file that grows while it is read is refused too.
  std::vector<char> buffer(maxBytes + 1);
  size_t got = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      why = std::strerror(errno);
      ::close(fd);
      return KeptRead::Refused;
    }
    if (n == 0) break;
    got += size_t(n);
    if (got > maxBytes) {
      ::close(fd);
      why = "it is more than " + std::to_string(maxBytes) + " bytes";
      return KeptRead::Refused;
    }
  }
  ::close(fd);
  bytes.assign(buffer.data(), got);
  return KeptRead::Read;
}

int WriteKeptFile(const std::string& path, const std::string& bytes, std::string& why) {
  // A fresh name of our own beside the file: two copies of the game writing at once each write their
  // own, and the last rename wins whole.
  std::string temp = path + ".XXXXXX";
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return 1;
  }
  temp = name.data();
  ::fchmod(fd, 0600);
  bool ok = WriteAll(fd, bytes) && SyncFile(fd);
  int saved = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    saved = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    saved = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    why = std::strerror(saved);
    return 1;
  }
  SyncFolder(FolderOf(path));
  return 0;
}

int MoveKeptFileAside(const std::string& path) {
  const std::string bad = path + ".bad";
  if (::rename(path.c_str(), bad.c_str()) != 0) return 1;
  SyncFolder(FolderOf(path));
  return 0;
}

void RemoveStaleKeptTemps(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string prefix = path.substr(path.rfind('/') + 1) + ".";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // NAME. and the six characters mkostemp adds; NAME.bad is the player's to look at.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
      continue;
    const std::string full = folder + "/" + name;
    struct stat st;
    if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > 60) ::unlink(full.c_str());
  }
  ::closedir(dir);
}

int RemoveKeptFile(const std::string& path, std::string& why) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    why = std::strerror(errno);
    return 1;
  }
  SyncFolder(FolderOf(path));
  return 0;
}

int MakeKeptFolder(const std::string& path, std::string& why) {
  if (path.empty()) {
    why = "no folder";
    return 1;
  }
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = part + ": " + std::strerror(errno);
      return 1;
    }
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    why = path + " is not a folder";
    return 1;
  }
  return 0;
}

void SyncKeptFolders() {
#ifdef __EMSCRIPTEN__
  // The page's files live in memory; this copies them to the browser's storage in the background,
  // unless the page on its way out is putting them there itself (Module.tidewarPuttingNow): a sync
  // reads the storage first, and the page's writing would wait behind that reading, which a page that
  // has gone never finishes.
  EM_ASM({
    if (typeof IDBFS !== 'undefined' && Module.tidewarKept && !Module.tidewarPuttingNow) FS.syncfs(false, function(err) {
      Module.tidewarSynced = (Module.tidewarSynced || 0) + 1;
      if (err) console.warn('tidewar: the browser kept nothing: ' + err);
    });
  });
#endif
}
