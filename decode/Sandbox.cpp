/*
 * Confines the running process in one direction: limits go down and access is given up, and no
 * function here takes any of it back. EnterSandbox drives the private helpers, and the result of
 * the Landlock step decides how the system call filter answers open and openat. SetCpuBudget stays
 * usable afterwards, because the filter lets through the getrusage, getrlimit and setrlimit calls
 * it makes. Landlock and the filter bind the calling thread and threads it starts later, so enter
 * before starting others.
 */
#include "decode/Sandbox.h"

#include <fcntl.h>
#include <linux/landlock.h>
#include <sched.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
// Clang reports sanitizers through __has_feature, GCC through the __SANITIZE macros below. The
// test is nested because a compiler without __has_feature could not parse it on one line.
#define FADRIX_SHADOW_MEMORY 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define FADRIX_SHADOW_MEMORY 1
#endif

namespace fadrix::decode {

namespace {

// Lowers the soft and the hard limit together, so an unprivileged process cannot raise it again. A
// failure is ignored and leaves the old limit.
void SetLimit(int resource, rlim_t value) {
  rlimit r{value, value};
  (void)setrlimit(resource, &r);
}

// Landlock rights by ABI version: 1 has bits 0-12, 2 adds REFER, 3 TRUNCATE,
// 5 IOCTL_DEV.
unsigned long long HandledRights(long abi) {
  // ABI 1 gives 0x1fff and ABI 3 gives 0x7fff. ABI 4 adds no file right, so it also gives 0x7fff;
  // ABI 5 gives 0xffff. Naming a right the kernel does not know would make creating the ruleset
  // fail.
  unsigned long long rights = (1ULL << 13) - 1;
  if (abi >= 2) rights |= 1ULL << 13;
  if (abi >= 3) rights |= 1ULL << 14;
  if (abi >= 5) rights |= 1ULL << 15;
  return rights;
}

bool RestrictFileSystem() {
  const long abi = syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
  if (abi < 1) return false;
  landlock_ruleset_attr attr{};
  // A handled right is denied everywhere unless a rule below grants it, which is what forbids
  // writing and creating files.
  attr.handled_access_fs = HandledRights(abi);
  const int ruleset = int(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
  if (ruleset < 0) return false;
  // Read-only, and only where decoders look for fonts and libraries.
  std::string places[] = {"/usr", "/etc/fonts", "/etc/ld.so.cache", "/var/cache/fontconfig", "", ""};
  if (const char* home = std::getenv("HOME")) {
    places[4] = std::string(home) + "/.local/share/fonts";
    places[5] = std::string(home) + "/.cache/fontconfig";
  }
  for (const std::string& place : places) {
    // Without HOME the last two places stay empty and are passed over; a place that does not exist
    // is skipped too and simply stays closed.
    if (place.empty()) continue;
    const int fd = open(place.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) continue;
    landlock_path_beneath_attr rule{};
    rule.allowed_access = LANDLOCK_ACCESS_FS_READ_FILE;
    // The cache is a single file, and the kernel rejects a rule that grants a directory right on a
    // file.
    if (place != "/etc/ld.so.cache") rule.allowed_access |= LANDLOCK_ACCESS_FS_READ_DIR;
    rule.parent_fd = fd;
    (void)syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
    close(fd);
  }
  // Until this call the ruleset restricts nothing. Its descriptor can be closed afterwards, since
  // the restriction belongs to the thread.
  const bool ok = syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
  close(ruleset);
  return ok;
}

// Frees the library's context on every return path; a filter already loaded lives in the kernel
// and stays in force.
struct TFilterDeleter {
  void operator()(void* ctx) const { seccomp_release(ctx); }
};

// The first argument compared, every field spelled out (clang warns about
// the one SCMP_A0 leaves implicit).
scmp_arg_cmp FirstArgument(scmp_compare op, scmp_datum_t a, scmp_datum_t b = 0) {
  scmp_arg_cmp cmp{};
  cmp.arg = 0;
  cmp.op = op;
  cmp.datum_a = a;
  cmp.datum_b = b;
  return cmp;
}

// A name libseccomp does not know is skipped and a failed add is ignored. Either way the call
// keeps the default answer, EPERM, so a lost rule makes the filter stricter or leaves the call
// refused.
void Rule(scmp_filter_ctx ctx, uint32_t action, const char* name) {
  const int nr = seccomp_syscall_resolve_name(name);
  if (nr != __NR_SCMP_ERROR) (void)seccomp_rule_add(ctx, action, nr, 0);
}

bool InstallSyscallFilter(bool filesAllowed) {
  // What is not listed fails with EPERM; what only a subverted decoder would
  // try ends the process at once.
  std::unique_ptr<void, TFilterDeleter> ctx(seccomp_init(SCMP_ACT_ERRNO(EPERM)));
  if (!ctx) return false;
  scmp_filter_ctx c = ctx.get();
  // Messages on the inherited socket must use read, write, recvmsg or sendmsg: sendto and
  // recvfrom, which the C library may use for send() and recv(), end the process below.
  for (const char* name :
       {"read", "readv", "pread64", "write", "writev", "pwrite64", "lseek", "close", "fstat", "newfstatat",
        "statx", "stat", "lstat", "fcntl", "dup", "getdents64", "readlink", "readlinkat", "access",
        "faccessat", "faccessat2", "mmap", "munmap", "mremap", "mprotect", "brk", "madvise", "mincore",
        "memfd_create", "ftruncate", "recvmsg", "sendmsg", "futex", "set_robust_list", "get_robust_list",
        "rseq", "sched_yield", "sched_getaffinity", "exit", "exit_group", "rt_sigreturn", "rt_sigprocmask",
        "rt_sigaction", "sigaltstack", "clock_gettime", "clock_getres", "gettimeofday", "nanosleep",
        "clock_nanosleep", "getpid", "gettid", "getppid", "getuid", "geteuid", "getgid", "getegid",
        "getrandom", "getrlimit", "setrlimit", "getrusage", "uname", "sysinfo", "poll", "ppoll",
        "restart_syscall", "membarrier", "eventfd2", "pipe2", "sched_setaffinity",
        "sched_getparam", "sched_getscheduler", "getpriority"})
    Rule(c, SCMP_ACT_ALLOW, name);
  if (filesAllowed) {
    // Landlock decides which files; only reading is ever asked for.
    Rule(c, SCMP_ACT_ALLOW, "openat");
    Rule(c, SCMP_ACT_ALLOW, "open");
  } else {
    Rule(c, SCMP_ACT_ERRNO(EACCES), "openat");
    Rule(c, SCMP_ACT_ERRNO(EACCES), "open");
  }
  // ENOTTY is the usual answer for a descriptor that is no terminal, so a terminal probe carries
  // on normally.
  Rule(c, SCMP_ACT_ERRNO(ENOTTY), "ioctl");
  // Threads only, never a new process; clone3 cannot be inspected, so the
  // C library is told it is missing and falls back to clone.
  const int cloneNr = seccomp_syscall_resolve_name("clone");
  (void)seccomp_rule_add(c, SCMP_ACT_ALLOW, cloneNr, 1, FirstArgument(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD));
  Rule(c, SCMP_ACT_ERRNO(ENOSYS), "clone3");
  // Limits of this process only; signals only to itself (abort()).
  const int prlimitNr = seccomp_syscall_resolve_name("prlimit64");
  (void)seccomp_rule_add(c, SCMP_ACT_ALLOW, prlimitNr, 1, FirstArgument(SCMP_CMP_EQ, 0));
  // The number is fixed into the filter, so this must run in the process that will serve, after
  // any fork.
  const auto self = scmp_datum_t(getpid());
  (void)seccomp_rule_add(c, SCMP_ACT_ALLOW, seccomp_syscall_resolve_name("tgkill"), 1,
                         FirstArgument(SCMP_CMP_EQ, self));
  (void)seccomp_rule_add(c, SCMP_ACT_ALLOW, seccomp_syscall_resolve_name("kill"), 1, FirstArgument(SCMP_CMP_EQ, self));
  for (const char* name : {"socket", "socketpair", "connect", "bind", "listen", "accept", "accept4", "sendto",
                           "recvfrom", "execve", "execveat", "fork", "vfork", "ptrace", "process_vm_readv",
                           "process_vm_writev", "unshare", "setns", "mount", "chroot", "pivot_root"})
    Rule(c, SCMP_ACT_KILL_PROCESS, name);
  // Nothing is filtered before this call; the rules so far exist just in the context.
  return seccomp_load(c) == 0;
}

}  // namespace

void SetProcessLimits(long long addressSpaceBytes) {
  SetLimit(RLIMIT_CORE, 0);
  SetLimit(RLIMIT_NOFILE, 64);
#ifndef FADRIX_SHADOW_MEMORY
  if (addressSpaceBytes > 0) SetLimit(RLIMIT_AS, rlim_t(addressSpaceBytes));
#else
  (void)addressSpaceBytes;
#endif
}

void SetCpuBudget(unsigned seconds) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Whole seconds are summed and one is added for dropped fractions: 2.6 s user and 1.3 s system
  // give 2 + 1 + 1 = 4, so a budget of 10 sets the limit to 14.
  const rlim_t used = rlim_t(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + 1;
  rlimit r{};
  getrlimit(RLIMIT_CPU, &r);
  // RLIMIT_CPU counts from the start of the process, hence the sum. The hard limit is left alone
  // so that the next picture can move the soft one up again.
  r.rlim_cur = r.rlim_max == RLIM_INFINITY ? used + seconds : std::min<rlim_t>(used + seconds, r.rlim_max);
  (void)setrlimit(RLIMIT_CPU, &r);
}

bool EnterSandbox() {
  // Without privileges the kernel accepts neither Landlock nor a filter before this flag is set.
  // Landlock must come first, as its system calls are not on the filter's allow list.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
  const bool landlock = RestrictFileSystem();
  return InstallSyscallFilter(landlock);
}

}  // namespace fadrix::decode
