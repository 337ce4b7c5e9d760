// fadrix-render: renders transition frames to picture files.
#include <iostream>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "Frame.h"
#include "Options.h"
#include "Run.h"
#include "effects/Effect.h"

namespace {

const char* const kUsage =
    "Usage:\n"
    "  fadrix-render --list\n"
    "  fadrix-render --style S --progress P --old OLD --new NEW --out OUT\n"
    "                [--seed N] [--handle N] [--color RRGGBB]\n"
    "  fadrix-render --batch JOBS\n"
    "  fadrix-render --run --new NEW [--old OLD] (--out-dir DIR | --trace) [--frame-log FILE]\n"
    "                [--style S] [--step N] [--delay MS] [--reverse] [--inline]\n"
    "                [--exact] [--client WxH] [--center] [--stretch] [--proportional]\n"
    "                [--fit]\n"
    "                [--frame-width N] [--frame-color RRGGBB] [--color RRGGBB]\n"
    "                [--bg PICTURE] [--bg-mode none|tiled|stretched|centered]\n"
    "  fadrix-render --contact-sheet OUT [--progress P] [--cell WxH] [--styles LIST]\n"
    "                [--columns N] [--old OLD --new NEW] [--seed N] [--handle N]\n"
    "  fadrix-render --help\n"
    "\n"
    "Composes the frame of style S (0 ... 176) at progress P (0 ... 100) from the old\n"
    "screen OLD to the new picture NEW, both drawn at their own size at (0, 0) on a\n"
    "bitmap of NEW's size filled with --color (default 000000), and writes it to OUT\n"
    "(BMP when its name ends in .bmp, else PNG). --seed sets the random seed before\n"
    "the frame (default 0); --handle stands in for the new picture's bitmap handle.\n"
    "Numbers are decimal or 0x-hexadecimal. --batch renders one frame per line of\n"
    "JOBS, each line holding the options of one single-frame call.\n"
    "\n"
    "--run plays one whole transition to NEW through the display control on a\n"
    "window of its own (after an unseen one to OLD, when given), threaded unless\n"
    "--inline. --trace prints its events (start, progress N, complete, stop);\n"
    "--out-dir writes the window after every frame as DIR/frame-0001.png, ...\n"
    "and the last one also as DIR/final.png. --fit composes both ends at the\n"
    "window's size, as the screen shows them (the control's ComposeAtDisplaySize).\n"
    "--frame-log writes one line per frame shown: when it was due and shown (ms\n"
    "since the start), its compose and present costs (ms).\n"
    "\n"
    "--contact-sheet writes one picture of a grid of styles at progress P (default\n"
    "50), each cell W x H (default 160x120) captioned with its number and name.\n"
    "LIST holds styles and ranges, as in 1-10,52,119 (default: all 176). OLD and\n"
    "NEW are scaled to fill a cell (two pictures are drawn when none are given);\n"
    "every cell is composed as the single-frame mode composes it, --seed and\n"
    "--handle alike. Prints each cell's picture rectangle as STYLE X Y W H.\n";

void List() {
  for (int s = 0; s <= fadrix::EffectCount; ++s) std::cout << s << '\t' << fadrix::EffectTable[s].Name << '\n';
}

}  // namespace

int main(int argc, char** argv) {
  using namespace fadrix::tools;
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.empty()) throw EUsageError("nothing to do (try --help)");
    if (args[0] == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (args[0] == "--list") {
      if (args.size() > 1) throw EUsageError("--list takes no further arguments");
      List();
      return 0;
    }
    if (args[0] == "--contact-sheet")
      return RenderContactSheet(ParseSheetJob({args.begin() + 1, args.end()}));
    if (args[0] == "--run") return RunTransition(ParseRunJob({args.begin() + 1, args.end()}));
    if (args[0] == "--batch") {
      if (args.size() != 2) throw EUsageError(args.size() < 2 ? "missing value for --batch" : "--batch takes one file");
      return RunBatch(args[1]);
    }
    RenderFrame(ParseFrameJob(args));
    return 0;
  } catch (const EUsageError& e) {
    std::cerr << "fadrix-render: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "fadrix-render: " << e.what() << "\n";
    return 1;
  }
}
