// The keys of the slideshow, as the picture's hint and --help list them.
#pragma once

#include <QString>

namespace fadrix::app {

// One key a line, in the interface's language.
QString KeyHelpText();

}  // namespace fadrix::app
