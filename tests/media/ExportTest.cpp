// The show written to a file and read back through FFmpeg's decoders.
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unistd.h>
#include <algorithm>

#include "media/ShowExport.h"
#include "media/VideoWriter.h"
#include "platform/Random.h"
#include "support/TestSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace fadrix::media {
namespace {

namespace fs = std::filesystem;

// Frames of one decoded file, each a top-down BGR0 copy.
using TFrames = std::vector<std::unique_ptr<TBitmap>>;

// Width and Height come from the last frame decoded, and both stay 0 when the file yields none.
struct TDecoded {
  int Width = 0, Height = 0;
  TFrames Frames;
};

// Copies row by row because the source rows may be padded and so lie further apart than those of
// `out`. Each source row must hold at least out.Stride() bytes.
void CopyTopDown(const std::uint8_t* src, int stride, TBitmap& out) {
  for (int y = 0; y < out.Height(); ++y) std::memcpy(out.ScanLine(y), src + std::ptrdiff_t(y) * stride, out.Stride());
}

// Through libavformat and libavcodec, converted back with libswscale.
TDecoded DecodeWithFfmpeg(const std::string& path) {
  TDecoded d;
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("cannot open " + path);
  avformat_find_stream_info(fmt, nullptr);
  const int index = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const AVCodec* codec = avcodec_find_decoder(fmt->streams[index]->codecpar->codec_id);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(ctx, fmt->streams[index]->codecpar);
  ctx->thread_count = 1;
  avcodec_open2(ctx, codec, nullptr);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* sws = nullptr;
  // One packet may yield no frame or several, since codecs can hold frames back to reorder them,
  // so this takes frames until the decoder has no more to give. It works on the shared `frame` and
  // `sws`, and appends to `d` in display order.
  auto drain = [&] {
    while (avcodec_receive_frame(ctx, frame) == 0) {
      d.Width = frame->width;
      d.Height = frame->height;
      // Source and target sizes are equal, so only the pixel format changes. The cached context is
      // made on the first frame and used again while size and format stay the same.
      sws = sws_getCachedContext(sws, frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                 frame->height, AV_PIX_FMT_BGR0, SWS_POINT | SWS_ACCURATE_RND, nullptr, nullptr,
                                 nullptr);
      std::vector<std::uint8_t> buf(std::size_t(frame->width) * frame->height * 4);
      std::uint8_t* dst[4] = {buf.data()};
      int dstStride[4] = {frame->width * 4};
      sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
      // The bitmap lives on the heap and Frames owns it, so the reference stays good even when the
      // vector grows.
      TBitmap& b = *d.Frames.emplace_back(std::make_unique<TBitmap>(frame->width, frame->height));
      CopyTopDown(buf.data(), dstStride[0], b);
    }
  };
  while (av_read_frame(fmt, pkt) >= 0) {
    if (pkt->stream_index == index) avcodec_send_packet(ctx, pkt);
    // Done for packets of other streams too: av_read_frame hands over a new reference each time,
    // and it has to be dropped before the next read.
    av_packet_unref(pkt);
    drain();
  }
  // The null packet tells the decoder that the input has ended. The drain after it fetches the
  // frames still held back; without the pair, the last frames of a reordering codec would be
  // missing from the count.
  avcodec_send_packet(ctx, nullptr);
  drain();
  sws_freeContext(sws);
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
  return d;
}

// FFmpeg 5.1 cannot decode animated WebP; Qt's reader (libwebp) can. Frames
// that the encoder merged into one longer frame are laid out again at `fps`.
TDecoded DecodeWebp(const std::string& path, int fps) {
  TDecoded d;
  QImageReader reader(QString::fromStdString(path));
  long long startMs = 0;
  for (int i = 0; i < reader.imageCount(); ++i) {
    QImage image = reader.read();
    if (image.isNull()) throw std::runtime_error("cannot read frame " + std::to_string(i) + " of " + path);
    // After read(), nextImageDelay() is how long the picture just read stays up, so the sum so far
    // is the time at which this picture ends.
    const long long endMs = startMs + reader.nextImageDelay();
    // Rounds the running times, not each delay, so that rounding errors cannot add up. At 10 fps a
    // merged frame from 100 to 400 ms gives 4 - 1 = 3 copies; at 30 fps delays of 33, 34 and 33 ms
    // end at 1, 2 and 3, one copy each.
    const long long count = std::llround(endMs * fps / 1000.0) - std::llround(startMs * fps / 1000.0);
    // RGB32 keeps blue, green, red and an unused byte in memory on a little-endian machine, the
    // same layout as the BGR0 frames from FFmpeg.
    image = image.convertToFormat(QImage::Format_RGB32);
    d.Width = image.width();
    d.Height = image.height();
    for (long long k = 0; k < count; ++k) {
      TBitmap& b = *d.Frames.emplace_back(std::make_unique<TBitmap>(image.width(), image.height()));
      CopyTopDown(image.constBits(), int(image.bytesPerLine()), b);
    }
    startMs = endMs;
  }
  return d;
}

// The extension alone picks the reader. Only the WebP path uses `fps`; through FFmpeg each decoded
// frame counts once, whatever its duration.
TDecoded Decode(const std::string& path, int fps) {
  return FormatForPath(path) == mfWebp ? DecodeWebp(path, fps) : DecodeWithFfmpeg(path);
}

// Peak signal to noise over blue, green and red, in dB (infinite when equal).
double Psnr(const TBitmap& a, const TBitmap& b) {
  // Both bitmaps must have the same size, because the loops run over the sides of `a` alone. The
  // fourth byte of a pixel is not compared. If every channel is off by 1, the mean square error is
  // 1 and the result about 48 dB.
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      for (int c = 0; c < 3; ++c) {
        const double e = double(a.ScanLine(y)[4 * x + c]) - b.ScanLine(y)[4 * x + c];
        sum += e * e;
      }
  const double mse = sum / (3.0 * a.Width() * a.Height());
  return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

// Psnr is infinite only when the summed error is exactly zero, so this is a test for equality and
// not for likeness; the unused fourth byte may still differ.
bool SameColours(const TBitmap& a, const TBitmap& b) { return Psnr(a, b) == INFINITY; }

// Keeps a copy of every frame and passes it on.
class TRecorder : public TFrameSink {
 public:
  // `failAt` is the index of the frame at which Write throws. The default of -1 never matches a
  // frame count, so such a recorder never fails.
  explicit TRecorder(TFrameSink* next = nullptr, long long failAt = -1) : FNext(next), FFailAt(failAt) {}
  void Write(const TBitmap& frame, int repeats) override {
    for (int i = 0; i < repeats; ++i) {
      // Checked before each repeat, so a failure may come in the middle of a hold. The frames
      // already recorded stay, but `next` gets nothing of that call, because it is only reached
      // after the loop.
      if ((long long)Frames.size() == FFailAt) throw std::runtime_error("the sink broke");
      Frames.emplace_back(std::make_unique<TBitmap>())->Assign(frame);
    }
    if (FNext) FNext->Write(frame, repeats);
  }
  TFrames Frames;

 private:
  // Borrowed, not owned: the next sink has to live for as long as frames are written here.
  TFrameSink* FNext;
  long long FFailAt;
};

// Pictures that the loader makes by name; "broken" ones fail as a bad file.
std::unique_ptr<TGraphic> MakePicture(const std::string& name) {
  if (name.find("broken") != std::string::npos) throw EFadrixError(name + ": not a picture");
  // "wide" is 80 x 30 and any other name 40 x 50. Against the 64 x 48 show the first is too wide
  // and the others too tall, so both directions of fitting are used.
  auto b = std::make_unique<TBitmap>(name == "wide" ? 80 : 40, name == "wide" ? 30 : 50);
  if (name == "pattern") test::FillPattern(*b);
  else test::FillSolid(*b, name == "wide" ? 0x003070E0 : 0x00E0C020);
  return b;
}

// The frame counts in this file rest on these values: 0.3 s at 10 fps is 3 frames, and step 25
// gives three partial frames and then the whole new picture. A change to Fps, HoldSeconds or Step
// needs a matching change in kFrames.
TExportSettings SmallShow() {
  TExportSettings s;
  s.Width = 64;
  s.Height = 48;
  s.Fps = 10;
  s.HoldSeconds = 0.3;  // 3 frames
  s.Step = 25;          // 4 frames a transition
  s.Styles = {1, 52, 71};
  s.Proportional = true;
  s.Center = true;
  s.Color = 0x00404040;
  return s;
}

const std::vector<std::string> kPictures = {"pattern", "wide", "tall"};
// The first picture is only held; each of the other two brings a transition and a hold, so 3 + 2 *
// 7 = 17. It must agree with SmallShow, kPictures and kShowArgs.
constexpr int kFrames = 3 + 2 * (4 + 3);

class ExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name keep tests that run at the same time out of each
    // other's folders; whatever an earlier process with the same number left is removed next.
    Dir = fs::temp_directory_path() / ("fadrix-export-test-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Writes the show to `name` in the test folder; the frames as composed.
  TFrames Export(const std::string& name, const TExportSettings& s,
                              const std::vector<std::string>& pictures = kPictures) {
    // Frames go from the show through the recorder, which keeps them, to the sink and the writer.
    // Finish comes before the return, as callers open the file straight away.
    TVideoWriter writer((Dir / name).string(), s.Width, s.Height, s.Fps);
    TVideoSink sink(writer);
    TRecorder recorder(&sink);
    TShowExport show(s, pictures, MakePicture);
    EXPECT_TRUE(show.Run(recorder));
    writer.Finish();
    // A member is not moved by itself on return, and a vector of unique_ptr cannot be copied, so
    // the move has to be spelled out.
    return std::move(recorder.Frames);
  }
  // Names only, without going into subfolders, and in whatever order the file system gives them; a
  // caller that expects several entries has to sort.
  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(Dir)) names.push_back(e.path().filename().string());
    return names;
  }
  // A file that cannot be opened gives an empty string, so two missing files would compare equal.
  // The tests therefore check the exit status of the renderer first.
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path Dir;
};

struct TFormatCase {
  const char* Name;
  double MinPsnr;  // the codec's error; infinite: exact
};

// The name is both the output file and, by its extension, the choice of format. The floors are for
// the worst frame of a show: 26 dB is a typical error of about 13 levels in 255 per channel, 18 dB
// about 32.
const TFormatCase kFormatCases[] = {
    {"show.apng", INFINITY}, {"show.mp4", 26}, {"show.webm", 26}, {"show.gif", 18}, {"show.webp", 26},
};

TEST_F(ExportTest, EveryFormatDecodesToTheComposedFrames) {
  for (const TFormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.Name);
    const TExportSettings s = SmallShow();
    const TFrames composed = Export(c.Name, s);
    // ASSERT and not EXPECT, here and for the decoded frames, because the loop below indexes both
    // lists up to kFrames.
    ASSERT_EQ(int(composed.size()), kFrames);
    const TDecoded d = Decode((Dir / c.Name).string(), s.Fps);
    EXPECT_EQ(d.Width, s.Width);
    EXPECT_EQ(d.Height, s.Height);
    ASSERT_EQ(int(d.Frames.size()), kFrames);
    double worst = INFINITY;
    int worstAt = -1;
    for (int i = 0; i < kFrames; ++i) {
      // Compared by index, so a frame lost, doubled or out of place shows up as a poor value and
      // not only as a wrong count.
      const double p = Psnr(*d.Frames[i], *composed[i]);
      if (p < worst) worst = p, worstAt = i;
    }
    if (c.MinPsnr == INFINITY)
      EXPECT_EQ(worst, INFINITY) << "frame " << worstAt << " differs";
    else
      EXPECT_GE(worst, c.MinPsnr) << "frame " << worstAt;
    // No temporary file is left.
    for (const std::string& entry : FolderEntries()) EXPECT_FALSE(entry.ends_with(".part")) << entry;
  }
}

// The renderer itself: "Random squares appear" seeds its pattern from the
// picture's bitmap handle, which counts up through a process, so equal files
// are a promise between runs of the program.
class RenderExport : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    fs::create_directories(Dir / "in");
    // Three pictures of 40 x 50, 60 x 40 and 80 x 30, as many as in kPictures, so kFrames holds
    // for the renderer too. qRgb keeps the low eight bits: at x = 60 red is 300 - 256 = 44.
    for (int i = 0; i < 3; ++i) {
      QImage image(40 + 20 * i, 50 - 10 * i, QImage::Format_RGB32);
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 5, y * 4, 80 * i));
      ASSERT_TRUE(image.save(QString::fromStdString((Dir / "in" / ("p" + std::to_string(i) + ".png")).string())));
    }
  }
  // Runs the renderer; stderr in Err, the exit status back.
  int Render(const std::string& args) {
    // The order of the redirections matters: stderr first takes the place of stdout, then stdout
    // is thrown away. The other way round both would be lost. The `cd` lets arguments name files
    // relative to the test folder.
    const std::string cmd = "cd " + Dir.string() + " && " + FADRIX_BINARY_DIR +
                            "/tools/fadrix-render --export " + args + " 2>&1 >/dev/null";
    test::TCommandResult r = test::RunCommand(cmd);
    Err = std::move(r.Out);
    return r.Status;
  }
  std::string Err;
};

// The same size, rate, hold and step as SmallShow, so that kFrames applies. It starts with a space
// because it is added to a file name, and the seed has to stay last, since one test adds a digit
// to it.
const char* const kShowArgs = " --from in --size 64x48 --fps 10 --hold 0.3 --step 25 --styles random --seed 1234";

TEST_F(RenderExport, SameArgumentsAndSeedGiveTheSameFile) {
  for (const TFormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.Name);
    const std::string a = (Dir / (std::string("a-") + c.Name)).string();
    const std::string b = (Dir / (std::string("b-") + c.Name)).string();
    ASSERT_EQ(Render(a + kShowArgs), 0) << Err;
    ASSERT_EQ(Render(b + kShowArgs), 0) << Err;
    const TMediaFormat format = FormatForPath(c.Name);
    // Only these two formats are held to equal bytes; for the others the test asks that the
    // decoded frames be equal.
    if (format == mfApng || format == mfGif) {
      EXPECT_TRUE(Bytes(a) == Bytes(b));
    }
    const TDecoded da = Decode(a, 10), db = Decode(b, 10);
    ASSERT_EQ(int(da.Frames.size()), kFrames);
    ASSERT_EQ(da.Frames.size(), db.Frames.size());
    for (std::size_t i = 0; i < da.Frames.size(); ++i)
      ASSERT_TRUE(SameColours(*da.Frames[i], *db.Frames[i])) << "frame " << i;
  }
  // Another seed, another show.
  ASSERT_EQ(Render("c.apng" + std::string(kShowArgs) + "1"), 0) << Err;
  // The added "1" turns the seed 1234 into 12341. The loop above has shown that equal seeds give
  // equal APNG bytes, so a difference here comes from the seed.
  EXPECT_FALSE(Bytes(Dir / "c.apng") == Bytes(Dir / "a-show.apng"));
}

TEST_F(RenderExport, ACorruptPictureIsSkippedAndNamed) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // renderer starts.
  std::ofstream(Dir / "in" / "p1-broken.png") << "not a picture at all";
  ASSERT_EQ(Render(std::string("show.gif") + kShowArgs), 0) << Err;
  EXPECT_NE(Err.find("skipped '"), std::string::npos) << Err;
  EXPECT_NE(Err.find("p1-broken.png"), std::string::npos) << Err;
  // The total must have shrunk to the pictures that loaded: 17/17, and not a count that still
  // includes the broken one.
  EXPECT_NE(Err.find(std::to_string(kFrames) + "/" + std::to_string(kFrames) + " frames"), std::string::npos) << Err;
  EXPECT_EQ(int(Decode((Dir / "show.gif").string(), 10).Frames.size()), kFrames);
}

TEST_F(RenderExport, AFailureSaysWhyAndLeavesNoFile) {
  struct Case {
    const char* Name;
    std::string Args;
    int Status;
    const char* Says;
  };
  fs::create_directories(Dir / "taken.apng" / "inside");
  fs::create_directories(Dir / "empty");
  // In these cases status 1 goes with a run that fails on its files or folders, and 2 with
  // arguments that are refused as given.
  const Case cases[] = {
      {"no such folder to write in", "nowhere/show.gif" + std::string(kShowArgs), 1, "cannot write"},
      {"the name is a folder", "taken.apng" + std::string(kShowArgs), 1, "cannot write 'taken.apng'"},
      {"no picture in the folder", "show.gif --from empty", 1, "holds no picture"},
      {"odd size for H.264", "show.mp4 --from in --size 63x48", 2, "even"},
      {"unknown format", "show.avi --from in", 2, ".mp4, .webm"},
      {"pictures and a folder", "show.gif --from in --pictures in/p0.png", 2, "either"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(Render(c.Args), c.Status) << Err;
    EXPECT_NE(Err.find(c.Says), std::string::npos) << Err;
    // The three folders made beforehand must be all there is, after each case, so neither a
    // finished nor a temporary file may remain. Sorting is needed because the folder lists its
    // entries in no fixed order.
    std::vector<std::string> entries = FolderEntries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"empty", "in", "taken.apng"}));
  }
}

TEST_F(ExportTest, StyleChoiceFollowsTheShowsRule) {
  TExportSettings s = SmallShow();
  s.Styles.clear();
  struct Case {
    const char* Name;
    TStyleChoice Choice;
    TShowStyle Style;
    std::vector<TShowStyle> Same;  // the list giving the same frames
  };
  // Draws the two styles in advance from the seed that the show gets below. The second draw takes
  // the first style as its predecessor, as the show does, so the order of the two calls matters.
  SetRandSeed(7);
  const TShowStyle r1 = NextStyle(scRandom, 0), r2 = NextStyle(scRandom, r1);
  const Case cases[] = {
      {"in order from none", scInOrder, 0, {1, 2}},
      {"in order wraps", scInOrder, 175, {176, 1}},
      {"fixed", scFixed, 60, {60, 60}},
      {"at random", scRandom, 0, {r1, r2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    s.Choice = c.Choice;
    s.Style = c.Style;
    // An empty list leaves the pick to Choice and Style. The second run fills the list while both
    // stay set, and the frames must still be the same.
    s.Styles.clear();
    s.Seed = 7;
    TRecorder chosen, listed;
    TShowExport(s, kPictures, MakePicture).Run(chosen);
    s.Styles = c.Same;
    TShowExport(s, kPictures, MakePicture).Run(listed);
    ASSERT_EQ(chosen.Frames.size(), listed.Frames.size());
    for (std::size_t i = 0; i < chosen.Frames.size(); ++i)
      ASSERT_TRUE(SameColours(*chosen.Frames[i], *listed.Frames[i])) << "frame " << i;
  }
}

TEST_F(ExportTest, FramesFollowStepAndHold) {
  struct Case {
    const char* Name;
    int Step;
    double Hold;
    int Pictures;
    int Frames;
  };
  // A transition has one frame for each multiple of the step below 100 and a last one with the
  // whole picture: step 6 gives 6 to 96, 16 frames, plus 1. The first picture gets a frame even
  // with no hold; a later one is already shown by the end of its transition.
  const Case cases[] = {
      {"one picture held", 25, 0.5, 1, 5},
      {"one picture, no hold: one frame", 25, 0, 1, 1},
      {"a single transition", 6, 0, 2, 1 + 17},
      {"step 0 counts as 1", 0, 0, 2, 1 + 100},
      {"step above 100 counts as 99", 101, 0.1, 2, 1 + 2 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TExportSettings s = SmallShow();
    s.Step = c.Step;
    s.HoldSeconds = c.Hold;
    TShowExport show(s, {kPictures.begin(), kPictures.begin() + c.Pictures}, MakePicture);
    EXPECT_EQ(show.TotalFrames(), c.Frames);
    TRecorder r;
    long long lastDone = 0, lastTotal = 0;
    // Returning true lets the show go on. The last call has to report all frames as done, with a
    // total equal to what TotalFrames promised before the run.
    show.OnProgress = [&](long long done, long long total) {
      lastDone = done;
      lastTotal = total;
      return true;
    };
    EXPECT_TRUE(show.Run(r));
    EXPECT_EQ(int(r.Frames.size()), c.Frames);
    EXPECT_EQ(lastDone, c.Frames);
    EXPECT_EQ(lastTotal, c.Frames);
  }
  // The last frame of a transition is the new picture as painting shows it;
  // the hold repeats it.
  TRecorder r;
  TExportSettings s = SmallShow();
  TShowExport(s, kPictures, MakePicture).Run(r);
  // Frames 0 to 2 hold the first picture, 3 to 6 are the transition and 7 to 9 the second hold, so
  // 3 + 3 is the last frame of the transition.
  for (int i = 3 + 4; i < 3 + 4 + 3; ++i) EXPECT_TRUE(SameColours(*r.Frames[i], *r.Frames[3 + 3])) << i;
  EXPECT_FALSE(SameColours(*r.Frames[3 + 3], *r.Frames[2]));
}

TEST_F(ExportTest, APictureThatFailsIsLeftOutAndNamed) {
  TExportSettings s = SmallShow();
  std::vector<std::string> skipped;
  TShowExport show(s, {"pattern", "broken.png", "wide", "tall"}, MakePicture);
  show.OnSkip = [&](const std::string& path, const std::string& reason) {
    skipped.push_back(path);
    EXPECT_NE(reason.find("not a picture"), std::string::npos) << reason;
  };
  // Before the run the broken picture still counts, which makes 24 frames; only loading it shows
  // that it fails, and the total then drops to 17.
  EXPECT_EQ(show.TotalFrames(), 3 + 3 * 7);
  TRecorder withBroken, without;
  ASSERT_TRUE(show.Run(withBroken));
  EXPECT_EQ(skipped, std::vector<std::string>{"broken.png"});
  EXPECT_EQ(show.TotalFrames(), kFrames);
  TShowExport(s, kPictures, MakePicture).Run(without);
  ASSERT_EQ(withBroken.Frames.size(), without.Frames.size());
  for (std::size_t i = 0; i < without.Frames.size(); ++i)
    EXPECT_TRUE(SameColours(*withBroken.Frames[i], *without.Frames[i])) << i;

  // With no picture left there is nothing to show, and Run has to throw instead of ending well
  // with no frames.
  TShowExport none(s, {"broken-1", "broken-2"}, MakePicture);
  TRecorder r;
  EXPECT_THROW(none.Run(r), EFadrixError);
}

TEST_F(ExportTest, NothingIsLeftBehindWhenWritingFails) {
  const TExportSettings s = SmallShow();
  // A sink that breaks half way, a cancel, and a name taken by a folder.
  for (const char* name : {"broken.mp4", "broken.apng", "cancel.gif"}) {
    SCOPED_TRACE(name);
    {
      TVideoWriter writer((Dir / name).string(), s.Width, s.Height, s.Fps);
      TVideoSink sink(writer);
      const bool cancel = std::string(name).starts_with("cancel");
      // Index 9 is past the middle of the 17 frames, so the writer already has some when the
      // recorder throws.
      TRecorder recorder(&sink, cancel ? -1 : 9);
      TShowExport show(s, kPictures, MakePicture);
      // Returning false once 5 frames are done cancels the show; Run then returns false and does
      // not throw.
      show.OnProgress = [&](long long done, long long) { return !cancel || done < 5; };
      if (cancel) {
        EXPECT_FALSE(show.Run(recorder));
      } else {
        EXPECT_THROW(show.Run(recorder), std::runtime_error);
      }
      EXPECT_EQ(FolderEntries().size(), 1u);  // the temporary file, while it writes
    }
    // The writer went out of scope without Finish, and its destructor must have removed the
    // temporary file.
    EXPECT_TRUE(FolderEntries().empty());
  }
  fs::create_directories(Dir / "taken.gif" / "inside");
  {
    TVideoWriter writer((Dir / "taken.gif").string(), s.Width, s.Height, s.Fps);
    TVideoSink sink(writer);
    TShowExport(s, kPictures, MakePicture).Run(sink);
    // The clash with the folder is reported by Finish, after all frames have been written, and the
    // folder must stay as it was.
    EXPECT_THROW(writer.Finish(), EMediaError);
  }
  EXPECT_EQ(FolderEntries(), std::vector<std::string>{"taken.gif"});
  EXPECT_TRUE(fs::is_directory(Dir / "taken.gif"));
}

TEST(VideoWriter, RefusesWhatItCannotWrite) {
  struct Case {
    const char* Name;
    std::string Path;
    int W, H, Fps;
  };
  // A folder of the test's own: names like "x" in the shared temp folder may
  // be anything another program left there.
  std::string pattern = (fs::temp_directory_path() / "fadrix-writer-XXXXXX").string();
  // mkdtemp writes the name it chose over the X's in place, so `pattern` has to be a string that
  // can be changed and is read only afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string tmp = pattern;
  const Case cases[] = {
      {"unknown extension", tmp + "/x.avi", 64, 48, 30},
      {"no extension", tmp + "/x", 64, 48, 30},
      {"odd size for H.264", tmp + "/x.mp4", 63, 48, 30},
      {"odd size for VP9", tmp + "/x.webm", 64, 47, 30},
      {"empty", tmp + "/x.gif", 0, 48, 30},
      {"no frame rate", tmp + "/x.gif", 64, 48, 0},
      {"a folder that does not exist", tmp + "/fadrix-no-such-folder/x.apng", 64, 48, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The constructor itself has to refuse, before any frame is written, and must leave nothing
    // under the name asked for.
    EXPECT_THROW(TVideoWriter(c.Path, c.W, c.H, c.Fps), EMediaError);
    EXPECT_FALSE(fs::exists(c.Path));
  }
  // Upper-case extensions and odd sizes where the format allows them.
  const std::string gif = tmp + "/fadrix-writer-" + std::to_string(::getpid()) + ".GIF";
  TVideoWriter writer(gif, 33, 17, 30);
  TBitmap frame(33, 17);
  test::FillPattern(frame);
  writer.WriteFrame(frame, 2);
  // One pixel too narrow. The refused frame must not count, so the total stays at the 2 repeats
  // written before, and the writer can still finish its file.
  EXPECT_THROW(writer.WriteFrame(TBitmap(32, 17)), EMediaError);
  EXPECT_EQ(writer.FramesWritten(), 2);
  writer.Finish();
  EXPECT_TRUE(fs::exists(gif));
  fs::remove_all(tmp);
}

}  // namespace
}  // namespace fadrix::media
