// The program's command line (its options are in Options.h).
//
// Every argument belongs to the program. Qt is given none of them, so a
// folder whose name looks like one of Qt's options ("-reverse", "-style")
// is still a folder; Qt takes its settings from its environment variables
// (QT_QPA_PLATFORM, QT_SCALE_FACTOR, ...). A "--" is kept for the option
// parser, which ends the options there.
#pragma once

#include <QStringList>

namespace fadrix::app {

// The arguments after the program name, decoded as the system's locale
// encodes file names.
QStringList ProgramArguments(int argc, const char* const* argv);

}  // namespace fadrix::app
