#include "app/CommandLine.h"

namespace fadrix::app {

QStringList ProgramArguments(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  if (!arguments.isEmpty() && arguments.first() == QLatin1String("--")) arguments.removeFirst();
  return arguments;
}

}  // namespace fadrix::app
