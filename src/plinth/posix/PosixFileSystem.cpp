/*
 * Reads and replaces the store's files through POSIX calls, resolves symbolic links, creates
 * folders and takes a folder-wide advisory lock. Every call that opens, reads, writes, syncs or
 * renames for read, replace and the folder sync goes through the Calls table held in calls_, so a
 * test can fail any step or record their order. A replace runs in a fixed order: open a new
 * temporary file beside the target, write, fsync, close, rename over the target, then remove
 * leftover temporaries and sync the folder. removeStaleTemps and the fallback branch of moveAside
 * count on the caller holding the lock from tryLock.
 */
#include "plinth/posix/PosixFileSystem.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace plinth::posix {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinks = 40;
// "<file>.tmp-XXXXXX": a replace's temporary file.
constexpr const char* kTempInfix = ".tmp-";
// Name length of the random part; removeStaleTemps recognises a temporary only when its name ends
// in exactly this many letters or digits after the infix.
constexpr size_t kTempSuffixLength = 6;

std::string errorText(int error) { return std::strerror(error); }

// Retries a call that a signal interrupted.
template <class Call>
auto retried(Call call) {
  // Works for both int and ssize_t calls: it returns at the first non-negative result, or at the
  // first failure whose errno is anything but EINTR, leaving errno for the caller.
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

// Creates "<target>.tmp-" plus six random characters and returns its descriptor, leaving the
// chosen name in temp; O_EXCL with O_NOFOLLOW refuses an existing name or a link planted there.
int openTemp(const PosixFileSystem::Calls& calls, const fs::path& target, std::string& temp) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = target.string() + kTempInfix;
    for (size_t i = 0; i < kTempSuffixLength; ++i) temp += kLetters[pick(random)];
    int fd = retried(
        [&] { return calls.open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666); });
    // Only a name collision (EEXIST) draws a new name; any other failure returns at once with
    // errno set. After 100 collisions the result is -1 and errno is still EEXIST.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Only with the folder's lock held, when no other replace of this file runs.
void removeStaleTemps(const fs::path& target) {
  // The filter matches names of the form "<name>.tmp-" followed by exactly six alphanumerics, as
  // openTemp makes them.
  std::string prefix = target.filename().string() + kTempInfix;
  auto isTemp = [&](const std::string& name) {
    return name.size() == prefix.size() + kTempSuffixLength && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
  };
  std::error_code ec;
  // An error opening or walking the folder simply ends the sweep; removal is best effort and its
  // errors are ignored.
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code ignored;
    // symlink_status does not follow links, so only regular files are removed, never a link or
    // what it points to.
    if (isTemp(it->path().filename().string()) &&
        it->symlink_status(ignored).type() == fs::file_type::regular)
      fs::remove(it->path(), ignored);
  }
}

// Loops over short writes until every byte is out.
bool writeAll(const PosixFileSystem::Calls& calls, int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = retried([&] { return calls.write(fd, bytes.data() + done, bytes.size() - done); });
    if (n <= 0) {
      // A write that takes no bytes sets no errno, so ENOSPC is set for the caller's error text.
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Without it a power cut can bring the old name back. Empty, or why not.
std::string syncFolder(const PosixFileSystem::Calls& calls, const fs::path& folder) {
  int fd = retried([&] { return calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0); });
  if (fd < 0) return errorText(errno);
  // EINVAL: a file system that cannot sync folders.
  std::string why = retried([&] { return calls.fsync(fd); }) == 0 || errno == EINVAL ? "" : errorText(errno);
  ::close(fd);
  return why;
}

}  // namespace

// open is wrapped in a lambda because POSIX declares it variadic, so it cannot convert to the
// fixed three-argument pointer.
const PosixFileSystem::Calls PosixFileSystem::kSystem = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::read,
    ::write,
    ::fsync,
    std::rename,
};

PosixFileSystem::Contents PosixFileSystem::read(const fs::path& file, size_t limit) {
  Contents contents;
  // O_NONBLOCK keeps opening a FIFO from waiting for a writer; fstat then rejects it as not a
  // regular file.
  int fd =
      retried([&] { return calls_.open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0); });
  if (fd < 0) {
    int error = errno;
    struct stat st;
    // On a failed open the cause is classified: missing path parts give MISSING, a path that stat
    // shows is not a regular file gives NOT_A_FILE, and anything else IO_ERROR.
    if (error == ENOENT || error == ENOTDIR) {
      contents.kind = Contents::Kind::MISSING;
    } else if (::stat(file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      contents.kind = Contents::Kind::NOT_A_FILE;
      contents.why = errorText(error);
    } else {
      contents.kind = Contents::Kind::IO_ERROR;
      contents.why = errorText(error);
    }
    return contents;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    contents.kind = Contents::Kind::IO_ERROR;
    contents.why = errorText(errno);
  } else if (!S_ISREG(st.st_mode)) {
    contents.kind = Contents::Kind::NOT_A_FILE;
    contents.why = "not a regular file";
  } else if (static_cast<uintmax_t>(st.st_size) > limit) {
    contents.kind = Contents::Kind::TOO_LARGE;
  } else {
    contents.kind = Contents::Kind::READ;
    // Keeps only the permission bits, so a replace can restore them.
    contents.mode = st.st_mode & 0777;
    char buffer[65536];
    // One byte past the limit tells a file that grew since fstat.
    while (contents.bytes.size() <= limit) {
      ssize_t n = retried([&] { return calls_.read(fd, buffer, sizeof buffer); });
      if (n < 0) {
        contents.kind = Contents::Kind::IO_ERROR;
        contents.why = errorText(errno);
        break;
      }
      if (n == 0) break;
      contents.bytes.append(buffer, static_cast<size_t>(n));
    }
    // With a limit of 100, a 100-byte file reads 100 bytes, then 0, and stays READ; if it grew to
    // 101 bytes the extra byte makes it TOO_LARGE.
    if (contents.kind == Contents::Kind::READ && contents.bytes.size() > limit)
      contents.kind = Contents::Kind::TOO_LARGE;
  }
  ::close(fd);
  // Callers see bytes only with a READ result; partial data from a failure or an oversize file is
  // dropped.
  if (contents.kind != Contents::Kind::READ) contents.bytes.clear();
  return contents;
}

// Follows a chain of symbolic links to its end, returning the path as given when it is not a link
// or cannot be examined, and an empty path when the chain is longer than kMaxLinks hops.
fs::path PosixFileSystem::resolve(const fs::path& file) {
  fs::path path = file;
  for (int i = 0; i < kMaxLinks; ++i) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    fs::path next = fs::read_symlink(path, ec);
    if (ec) return path;
    // A relative link target is taken relative to the folder holding the link, not the working
    // folder.
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return {};
}

std::string PosixFileSystem::makeFolders(const fs::path& folder) {
  // Each level made is the user's alone, as a preference folder's levels are.
  const std::string path = folder.string();
  // Searching from index 1 skips a leading slash: "/a/b" makes "/a" then "/a/b"; a level that
  // already exists is passed over.
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    std::string level = path.substr(0, slash);
    if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return errorText(errno);
    if (slash == std::string::npos) return "";
  }
}

// done is true once the rename succeeds; why may still carry an error from the folder sync, so
// done with a non-empty why means the new contents are in place but may not survive a power cut.
PosixFileSystem::Replaced PosixFileSystem::replace(const fs::path& file, const std::string& bytes,
                                                   std::optional<unsigned> mode) {
  Replaced result;
  std::string temp;
  int fd = openTemp(calls_, file, temp);
  if (fd < 0) {
    result.why = errorText(errno);
    return result;
  }
  int error = 0;
  // errno is captured before close, so a close failure reports only when no earlier step failed.
  if ((mode && ::fchmod(fd, *mode) != 0) || !writeAll(calls_, fd, bytes) ||
      retried([&] { return calls_.fsync(fd); }) != 0)
    error = errno;
  // close can report a write that failed late (a full disk over the network).
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && retried([&] { return calls_.rename(temp.c_str(), file.c_str()); }) != 0) error = errno;
  if (error != 0) {
    // On any failure the temporary file is removed and the target is left as it was.
    std::remove(temp.c_str());
    result.why = errorText(error);
    return result;
  }
  result.done = true;
  // Runs only after a successful rename, so the temporary just used has already taken the target's
  // name.
  removeStaleTemps(file);
  result.why = syncFolder(calls_, file.parent_path());
  return result;
}

bool PosixFileSystem::moveAside(const fs::path& file, const fs::path& to, std::string& why) {
  // RENAME_NOREPLACE fails with EEXIST instead of overwriting an existing destination.
  if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EINVAL || errno == ENOSYS) {
    // No no-replace renames here: the folder's lock keeps other processes of
    // this kind from taking the name in between.
    struct stat st;
    // EINVAL or ENOSYS means the kernel or file system lacks the flag; the existence check and
    // plain rename rely on the folder lock.
    if (::lstat(to.c_str(), &st) == 0) {
      why = "taken";
      return false;
    }
    if (std::rename(file.c_str(), to.c_str()) == 0) return true;
  }
  // Reports "taken" for an existing destination, else the last call's error text.
  why = errno == EEXIST ? "taken" : errorText(errno);
  return false;
}

// Returns a handle whose release closes the descriptor and so drops the flock; nullptr only when
// another holder has the lock, since LOCK_NB never waits.
std::shared_ptr<void> PosixFileSystem::tryLock(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // No folder yet, or no locks on this file system: nothing to guard against.
  auto none = std::make_shared<int>(-1);
  if (fd < 0) return none;
  if (retried([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
    int error = errno;
    ::close(fd);
    // Failures other than a held lock yield a handle that guards nothing.
    return error == EWOULDBLOCK ? nullptr : none;
  }
  return std::shared_ptr<void>(new int(fd), [](void* held) {
    ::close(*static_cast<int*>(held));
    delete static_cast<int*>(held);
  });
}

}  // namespace plinth::posix
