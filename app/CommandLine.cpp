/*
 * Turns argv into Qt strings from index 1, so argc of 0 or 1 gives an empty list.
 */
#include "app/CommandLine.h"

namespace fadrix::app {

QStringList ProgramArguments(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

}  // namespace fadrix::app
