#pragma once
// Makes file permissions bind the calling thread as they bind an ordinary
// user, also when the tests run as root: while an instance lives, the thread
// lacks the capabilities that let root read, write and rename whatever the
// modes say. Capabilities are per thread, so nothing else in the process is
// affected, and they come back when the instance ends.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <initializer_list>

namespace testing_support {

class NoFilePrivileges {
 public:
  NoFilePrivileges() {
    if (::geteuid() != 0) {
      active_ = true;
      return;
    }
    active_ = lower({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}, saved_);
    lowered_ = active_;
  }
  ~NoFilePrivileges() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    if (lowered_) ::syscall(SYS_capset, &header, saved_);
  }
  NoFilePrivileges(const NoFilePrivileges&) = delete;
  NoFilePrivileges& operator=(const NoFilePrivileges&) = delete;

  // False when the privileges could not be dropped (the test should skip).
  bool active() const { return active_; }

  // Takes capabilities out of the calling thread's effective set, keeping
  // the set as it was in `saved`; false when it cannot.
  static bool lower(std::initializer_list<int> capabilities, __user_cap_data_struct (&saved)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    if (::syscall(SYS_capget, &header, saved) != 0) return false;
    __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
    for (int cap : capabilities) lowered[cap / 32].effective &= ~(1u << (cap % 32));
    return ::syscall(SYS_capset, &header, lowered) == 0;
  }

 private:
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
  bool lowered_ = false;
};

}  // namespace testing_support
