// The interface language. The Chinese texts are the source texts and need no
// translation; English comes from the translation built into the program.
// Qt's own dialogs follow when the system has Qt's translations for the
// language.
//
// Install the language before the windows are made: their texts are read
// when they are built.
#pragma once

#include "app/Options.h"

namespace fadrix::app {

// Replaces the language installed before, if any. Needs an application object.
void InstallLanguage(TLanguage language);

}  // namespace fadrix::app
