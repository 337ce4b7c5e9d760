/*
 * Parses the arguments of a contact sheet and paints the sheet: one effect per cell, each composed
 * at the same progress between the same two pictures, with a caption below. ParseSheetJob turns
 * the words into a TSheetJob with a filled style list, which RenderContactSheet relies on.
 * Rendering fixes the grid and checks its size first, then prepares both end pictures at cell
 * size, then composes cell after cell into one reused bitmap and copies each onto the sheet. The
 * file is saved once, after the last cell.
 */
#include "ContactSheet.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <iostream>
#include <memory>

#include "ImageIO.h"
#include "Options.h"
#include "effects/Compose.h"
#include "effects/Effect.h"
#include "platform/Random.h"
#include "qt/ImageBridge.h"
#include "qt/PictureFile.h"

namespace fadrix::tools {

namespace {

// Pixels between neighbouring cells and also along the sheet's outer edges, which is why the
// sheet's size is one gap plus a whole number of pitches.
constexpr int kGap = 4;
// At the four bytes a pixel of Format_RGB32 this is 1 GiB of image.
constexpr long long kMaxSheetPixels = 256LL * 1024 * 1024;

// Splits at the first lower-case x, so "160x120" gives 160 and 120. Both sides must lie in 8 ...
// 4096.
void ParseCell(const std::string& text, TSheetJob& job) {
  const auto x = text.find('x');
  if (x == std::string::npos) throw EUsageError("invalid size '" + text + "' for --cell (WxH)");
  job.CellW = ParseInt("--cell", text.substr(0, x), 8, 4096);
  job.CellH = ParseInt("--cell", text.substr(x + 1), 8, 4096);
}

// The two ends when none are given: a cool picture and a warm one, with
// shapes whose edges show where each effect has reached.
QImage DrawnPicture(bool warm, int w, int h) {
  // The image starts uninitialised; the gradient fill below covers every pixel before the shapes
  // go on.
  QImage image(w, h, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, h);
  sky.setColorAt(0, warm ? QColor(255, 196, 90) : QColor(18, 34, 84));
  sky.setColorAt(1, warm ? QColor(226, 84, 60) : QColor(40, 120, 150));
  p.fillRect(image.rect(), sky);
  p.setPen(Qt::NoPen);
  if (warm) {
    p.setBrush(QColor(255, 246, 200));
    // Placed by width and height but sized by height alone, so it stays a circle in a cell of any
    // shape.
    p.drawEllipse(QPointF(w * 0.68, h * 0.38), h * 0.22, h * 0.22);
    p.setBrush(QColor(120, 40, 50));
    p.drawRect(QRectF(0, h * 0.78, w, h * 0.22));
  } else {
    p.setBrush(QColor(230, 236, 255));
    for (int i = 0; i < 5; ++i) p.drawEllipse(QPointF(w * (0.12 + 0.19 * i), h * 0.25), h * 0.05, h * 0.05);
    p.setBrush(QColor(12, 60, 40));
    QPolygonF hill;
    hill << QPointF(0, h) << QPointF(0, h * 0.7) << QPointF(w * 0.35, h * 0.5) << QPointF(w * 0.7, h * 0.72)
         << QPointF(w, h * 0.6) << QPointF(w, h);
    p.drawPolygon(hill);
  }
  return image;
}

// One end at the cell's size: the file scaled to fill it, or the drawn one.
// A file of the cell's size is drawn as the single-frame mode draws it, on
// black at (0, 0).
void CellPicture(const std::string& path, bool warm, int w, int h, TBitmap& out) {
  if (path.empty()) {
    qt::ImageToBitmap(DrawnPicture(warm, w, h), out);
    return;
  }
  const auto file = qt::LoadPicture(QString::fromStdString(path));
  if (file->Width() == w && file->Height() == h) {
    out.SetSize(w, h);
    FillRect(out.Canvas().Handle(), {0, 0, w, h}, 0);
    out.Canvas().Draw(0, 0, *file);
    return;
  }
  qt::ImageToBitmap(qt::CoverScaled(qt::ImageFromBitmap(file->Bitmap()), QSize(w, h)), out);
}

}  // namespace

// Walks the text item by item: "1-3,52" gives 1, 2, 3, 52. Order and duplicates are kept, so a
// style named twice gets two cells.
std::vector<int> ParseStyleList(const std::string& option, const std::string& text) {
  std::vector<int> styles;
  std::size_t start = 0;
  while (start <= text.size()) {
    // Without a further comma the item ends at the end of the text; start then becomes size + 1
    // and the loop stops.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    // The search skips the first character, so "-3" goes to ParseInt whole as a number and is not
    // taken for a range with an empty start.
    const std::size_t dash = item.find('-', 1);
    if (dash == std::string::npos) {
      styles.push_back(ParseInt(option, item, 0, EffectCount));
    } else {
      const int a = ParseInt(option, item.substr(0, dash), 0, EffectCount);
      const int b = ParseInt(option, item.substr(dash + 1), 0, EffectCount);
      if (b < a) throw EUsageError("invalid range '" + item + "' for " + option);
      for (int s = a; s <= b; ++s) styles.push_back(s);
    }
    start = comma + 1;
  }
  return styles;
}

TSheetJob ParseSheetJob(const std::vector<std::string>& words) {
  TSheetJob job;
  if (words.empty() || words[0].compare(0, 2, "--") == 0) throw EUsageError("--contact-sheet needs OUT");
  job.Out = words[0];
  TArgs args({words.begin() + 1, words.end()});
  while (!args.Done()) {
    const std::string o = args.NextOption();
    if (o == "--progress") job.Progress = ParseInt(o, args.Value(o), 0, 100);
    else if (o == "--cell") ParseCell(args.Value(o), job);
    else if (o == "--styles") job.Styles = ParseStyleList(o, args.Value(o));
    else if (o == "--columns") job.Columns = ParseInt(o, args.Value(o), 1, 1000);
    else if (o == "--old") job.Old = args.Value(o);
    else if (o == "--new") job.New = args.Value(o);
    else if (o == "--seed") job.Seed = ParseUInt32(o, args.Value(o));
    else if (o == "--handle") job.Handle = ParseUInt32(o, args.Value(o));
    else throw EUsageError("unknown option " + o + " for --contact-sheet");
  }
  // The two tests differ exactly when one picture is given without the other.
  if (job.Old.empty() != job.New.empty()) throw EUsageError("--contact-sheet needs both --old and --new, or neither");
  // Style 0 is left out of the default, though --styles may name it.
  if (job.Styles.empty())
    for (int s = 1; s <= EffectCount; ++s) job.Styles.push_back(s);
  return job;
}

// Needs at least one style, since the row count divides by the columns; ParseSheetJob sees to
// that.
int RenderContactSheet(const TSheetJob& job) {
  const int w = job.CellW, h = job.CellH, n = int(job.Styles.size());
  // Solves columns * w = rows * h for about n cells. 176 styles at 160x120 give sqrt(132) = 11.5,
  // so 12 columns and 15 rows, 1920 by 1800 pixels of pictures. Never more columns than styles, so
  // --columns 10 with three styles makes three.
  const int columns = std::min(n, job.Columns > 0 ? job.Columns : std::max(1, int(std::ceil(std::sqrt(n * double(h) / w)))));
  const int rows = (n + columns - 1) / columns;

  QFont font(QStringList{QStringLiteral("DejaVu Sans"), QStringLiteral("WenQuanYi Micro Hei")});
  font.setPixelSize(std::clamp(h / 10, 9, 16));
  const QFontMetrics metrics(font);
  const int captionH = metrics.height() + 2;
  const int pitchX = w + kGap, pitchY = h + captionH + kGap;
  const long long sheetW = kGap + (long long)columns * pitchX, sheetH = kGap + (long long)rows * pitchY;
  // Checked before any picture is loaded or the sheet allocated. Passing it also means that both
  // sides fit the int casts below.
  if (sheetW * sheetH > kMaxSheetPixels) throw EUsageError("the contact sheet would be too large; use a smaller --cell or fewer --styles");

  TBitmap oldPic, pic, media;
  CellPicture(job.Old, false, w, h, oldPic);
  CellPicture(job.New, true, w, h, pic);
  // Tests whether a handle was given, not its value, so --handle 0 still sets one. Only the new
  // picture gets it.
  if (job.Handle) pic.SetHandle(*job.Handle);
  media.SetSize(w, h);

  QImage sheet(int(sheetW), int(sheetH), QImage::Format_RGB32);
  sheet.fill(QColor(32, 32, 32));
  sheet.setDotsPerMeterX(3937);  // as FrameImage: the same bytes whatever the screen
  sheet.setDotsPerMeterY(3937);
  QPainter painter(&sheet);
  painter.setFont(font);
  painter.setPen(QColor(230, 230, 230));
  for (int i = 0; i < n; ++i) {
    const int style = job.Styles[std::size_t(i)];
    // Cells fill row by row. With 12 columns of 160 pixels, i = 13 is column 1 of row 1, at x = 4
    // + 164 = 168.
    const int x = kGap + (i % columns) * pitchX, y = kGap + (i / columns) * pitchY;
    // As the single-frame mode composes it.
    SetRandSeed(job.Seed);
    // The seed is set again for each cell, so a style's random numbers do not depend on how many
    // the cells before it drew.
    ComposeEffectFrame(media, oldPic, pic, style, job.Progress);
    painter.drawImage(x, y, qt::ImageFromBitmap(media));
    const QString caption = QStringLiteral("%1 %2").arg(style).arg(QString::fromUtf8(EffectTable[style].Name));
    // Cut to the cell's width, so a long name cannot run into the next caption.
    painter.drawText(QRect(x, y + h + 1, w, captionH), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(caption, Qt::ElideRight, w));
    // The rectangle leaves out the caption. Lines are printed while drawing, so they come out even
    // when the save below fails.
    std::cout << style << ' ' << x << ' ' << y << ' ' << w << ' ' << h << '\n';
  }
  // Painting has to end before the image is saved.
  painter.end();
  SaveImageFile(sheet, job.Out);
  return 0;
}

}  // namespace fadrix::tools
