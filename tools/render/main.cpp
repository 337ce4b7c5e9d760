// fadrix-render: renders transition frames to picture files.
#include <QByteArray>
#include <QGuiApplication>
#include <iostream>
#include <string>
#include <vector>

#include "ContactSheet.h"
#include "Export.h"
#include "Frame.h"
#include "Options.h"
#include "Run.h"
#include "effects/Effect.h"

namespace {

// Built once at start-up as a single string, because the highest style number is spliced in from
// EffectCount. The other figures in the text, such as "all 176" and the defaults, are plain
// literals, so they have to be edited by hand when the code behind them changes.
const std::string kUsage =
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
    "  fadrix-render --export OUT (--from FOLDER | --pictures A B ...)\n"
    "                [--style S | --styles in-order|random|S1,S2,...] [--step N]\n"
    "                [--fps F] [--hold SECONDS] [--size WxH] [--proportional]\n"
    "                [--center] [--stretch] [--fit] [--color RRGGBB]\n"
    "                [--frame-width N] [--frame-color RRGGBB] [--seed N]\n"
    "  fadrix-render --help\n"
    "\n"
    "Composes the frame of style S (0 ... " + std::to_string(fadrix::EffectCount) +
    ") at progress P (0 ... 100) from the old\n"
    "screen OLD to the new picture NEW, both drawn at their own size at (0, 0) on a\n"
    "bitmap of NEW's size filled with --color (default 000000), and writes it to OUT\n"
    "(BMP when its name ends in .bmp, else PNG). --seed sets the random seed before\n"
    "the frame (default 0); --handle stands in for the new picture's bitmap handle.\n"
    "Numbers are decimal or 0x-hexadecimal. --batch renders one frame per line of\n"
    "JOBS, each line holding the options of one single-frame call, split into words\n"
    "as a shell splits them (quotes, backslashes, # comments; nothing is expanded).\n"
    "\n"
    "--run plays one whole transition to NEW through the display control on a\n"
    "window of its own (after an unseen one to OLD, when given), threaded unless\n"
    "--inline. --trace prints its events (start, progress N, complete, stop);\n"
    "--out-dir writes the window after every frame as DIR/frame-0001.png, ...\n"
    "and the last one also as DIR/final.png; the frames appear in DIR only when\n"
    "all are written. --fit composes both ends at the window's size, as the\n"
    "screen shows them (the control's ComposeAtDisplaySize). --frame-log writes\n"
    "one line per frame shown: when it was due and shown (ms since the start),\n"
    "its compose and present costs (ms).\n"
    "\n"
    "--export writes a slideshow of the pictures (a folder's in name order) to OUT,\n"
    "a video or an animated picture by its extension: .mp4 (H.264), .webm (VP9),\n"
    ".gif, .webp or .apng. It opens on the first picture; each later one comes in\n"
    "with one transition of ceil(100 / N) frames (--step, default 4) and every\n"
    "picture stays --hold seconds (default 2) at --fps frames a second (default\n"
    "30), composed by the display control at --size (default 640x480; even for\n"
    ".mp4 and .webm). Effects go in order from 1 (default), at random, in turn\n"
    "from a list, or one --style throughout; --seed (default 0) seeds the random\n"
    "choices, so the same arguments give the same frames. A picture that cannot\n"
    "be read is left out and named; the file appears only when it is complete.\n"
    "\n"
    "--contact-sheet writes one picture of a grid of styles at progress P (default\n"
    "50), each cell W x H (default 160x120) captioned with its number and name.\n"
    "LIST holds styles and ranges, as in 1-10,52,119 (default: all 176). OLD and\n"
    "NEW are scaled to fill a cell (two pictures are drawn when none are given);\n"
    "every cell is composed as the single-frame mode composes it, --seed and\n"
    "--handle alike. Prints each cell's picture rectangle as STYLE X Y W H.\n";

void List() {
  // The bound is inclusive because styles run from 0 to EffectCount, so EffectTable must hold
  // EffectCount + 1 entries. Each line is the number, a tab and the name, which keeps the output
  // easy to split.
  for (int s = 0; s <= fadrix::EffectCount; ++s) std::cout << s << '\t' << fadrix::EffectTable[s].Name << '\n';
}

}  // namespace

// Picks the mode from the first argument alone and hands the rest to that mode's parser, whose
// result goes straight to the function that does the work. The exit status is 0 for help, the list
// and a finished single frame, whatever the mode function returns for the others, 2 for a usage
// error and 1 for any other standard exception.
int main(int argc, char** argv) {
  using namespace fadrix::tools;
  // Skips the program name, so args[0] is the first word the user typed.
  std::vector<std::string> args(argv + 1, argv + argc);
  // Text in SVG and EMF pictures needs Qt's fonts, which need an application
  // object. The renderer shows nothing, so it runs offscreen, and Qt is given
  // none of the arguments: they are all ours.
  qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
  // Every failure is one line of ours; Qt's own notes (a decoder's warning, a
  // missing runtime folder) would only come between them.
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug, info and warning messages are dropped. A fatal one is printed here, but Qt then
    // aborts the process, so it never reaches the handlers at the end of main.
    if (type == QtCriticalMsg || type == QtFatalMsg) std::cerr << "fadrix-render: " << message.toStdString() << "\n";
  });
  // QGuiApplication keeps a reference to this count and uses the array below, so both must outlive
  // it. Declaring them first in the same scope ensures that.
  int qtArgc = 1;
  char* qtArgv[] = {argv[0], nullptr};
  // Must come after the platform variable and the message handler are set, since the constructor
  // reads the one and may already log through the other. It stays alive until main returns, so
  // every mode runs with it in place.
  QGuiApplication application(qtArgc, qtArgv);
  try {
    // Has to be tested first: everything below reads args[0].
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
    // The braces build a new list without the mode word. With nothing after the mode word that
    // list is empty, and the parser decides what that means.
    if (args[0] == "--contact-sheet")
      return RenderContactSheet(ParseSheetJob({args.begin() + 1, args.end()}));
    if (args[0] == "--export") return RunExport(ParseExportJob({args.begin() + 1, args.end()}));
    if (args[0] == "--run") return RunTransition(ParseRunJob({args.begin() + 1, args.end()}));
    if (args[0] == "--batch") {
      // The count includes --batch itself: size 1 means the file is missing, 3 or more means too
      // many words.
      if (args.size() != 2) throw EUsageError(args.size() < 2 ? "missing value for --batch" : "--batch takes one file");
      return RunBatch(args[1]);
    }
    // A single frame has no mode word, so the whole list is passed, args[0] included. An unknown
    // first word, or a mode word that isn't first, also ends up in this parser. Failure has to
    // arrive as an exception, because 0 is returned otherwise.
    RenderFrame(ParseFrameJob(args));
    return 0;
  } catch (const EUsageError& e) {
    std::cerr << "fadrix-render: " << e.what() << "\n";
    // Handlers are tried in order, so this one stands before the general one to keep status 2 for
    // bad arguments. Scripts can then tell a wrong call from a failed render.
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "fadrix-render: " << e.what() << "\n";
    return 1;
  }
}
