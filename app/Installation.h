// How the program meets the desktop it is installed on: its desktop id (the
// name of its desktop entry, icon and AppStream metadata) and where it finds
// the files it ships with.
//
// A build tree and an unpacked copy keep them beside the executable; an
// installed program keeps them under share/, found from the executable's own
// folder, so an installed tree can be moved to any prefix as a whole.
#pragma once

#include <QString>

namespace fadrix::app {

inline constexpr const char* DesktopId = "org.fadrix.dodave";

// The installed Photos folder relative to the executable's folder
// ("../share/fadrix/Photos" for the usual bin/ and share/).
QString InstalledPhotosFolder();

// The folder shown when no folder is given: `Photos` beside the executable
// when it exists, else the installed one when that exists, else (so that the
// error names the usual place) `Photos` beside the executable.
QString DefaultPhotosFolder(const QString& executableDir);

}  // namespace fadrix::app
