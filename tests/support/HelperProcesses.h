// The decoding helpers this test process has started and that still run,
// and what a process has taken of memory.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace fadrix::test {

// Their process ids, the one started first first.
inline std::vector<pid_t> RunningHelpers() {
  std::vector<std::pair<long long, pid_t>> found;  // start time, pid
  const QByteArray self = QByteArray::number(QCoreApplication::applicationPid());
  for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) continue;
    // pid (name) state ppid ... with the start time the 22nd field.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (rest.size() > 19 && rest[1] == self && line.contains("(fadrix-decode"))
      found.emplace_back(rest[19].toLongLong(), pid_t(pid.toInt()));
  }
  std::sort(found.begin(), found.end());
  std::vector<pid_t> pids;
  for (const auto& f : found) pids.push_back(f.second);
  return pids;
}

// Peak resident memory of process `pid`, in MB; 0 when there is none (it is
// gone, or `pid` is not one).
inline long long PeakResidentMb(pid_t pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (pid <= 0 || !status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toLongLong() / 1024;
  return 0;
}

}  // namespace fadrix::test
