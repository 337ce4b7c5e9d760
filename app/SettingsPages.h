// The pages of the main window's settings panel, one builder each.
//
// A builder makes its page's widgets with their captions, ranges and
// defaults, lays them out, adds the page to the form's PageControl and stores
// every widget in the form's component pointer of its name. It binds nothing
// and reads nothing from the control: the form shows the control's settings
// and connects the handlers afterwards.
#pragma once

#include <QString>

namespace fadrix::app {

class TMainForm;

void BuildEffectPage(TMainForm& form);    // TabSheet1: the effect and the progress control
void BuildLayoutPage(TMainForm& form);    // TabSheet2: placement, background and frame
void BuildPicturesPage(TMainForm& form);  // TabSheet3: the folder, over-draw, display interval
void BuildCreditsPage(TMainForm& form);   // TabSheet4: acknowledgements

// The display interval's label, "[ 1.5 秒 ]" ("[ 1.5 Seconds ]" in English),
// one decimal in the user's locale; the same text at start and after a move.
QString DisplayIntervalText(int ms);

}  // namespace fadrix::app
