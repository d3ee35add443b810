#pragma once
// Makes file permissions bind the calling thread as they bind an ordinary
// user, also when the tests run as root: while an instance lives, the thread
// lacks the capabilities that let root read, write and rename whatever the
// modes say. Capabilities are per thread, so nothing else in the process is
// affected, and they come back when the instance ends.
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

class NoFilePrivileges {
 public:
  NoFilePrivileges() {
    if (::geteuid() != 0) {
      active_ = true;
      return;
    }
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      lowered[cap / 32].effective &= ~(1u << (cap % 32));
    active_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    lowered_ = active_;
  }
  ~NoFilePrivileges() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  NoFilePrivileges(const NoFilePrivileges&) = delete;
  NoFilePrivileges& operator=(const NoFilePrivileges&) = delete;

  // False when the privileges could not be dropped (the test should skip).
  bool active() const { return active_; }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool active_ = false;
  bool lowered_ = false;
};

}  // namespace testing_support
