// The frame renderer as other tools call it: exit codes, messages, files.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "support/TestSupport.h"

namespace fadrix {
namespace {

namespace fs = std::filesystem;

struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

// Gives each test a folder of its own, named after process id and test, so that test programs
// running side by side do not share files. Old and New are valid pictures there; a test that needs
// a bad one makes it itself.
class RenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("fadrix-render-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that ended early may have left a folder of this name.
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    Old = (FDir / "old.png").string();
    New = (FDir / "new.png").string();
    // The sizes differ on purpose: a frame of 36 x 24 can only have taken its size from the new
    // picture.
    TBitmap a(40, 30), b(36, 24);
    test::FillSolid(a, 0x00112233);
    test::FillPattern(b);
    ASSERT_TRUE(test::WritePng(a, Old));
    ASSERT_TRUE(test::WritePng(b, New));
  }
  void TearDown() override { fs::remove_all(FDir); }

  // RunCommand returns standard output alone, so standard error goes through a file in the test's
  // folder. That file is overwritten by the next run. `args` reaches the shell as it stands: a
  // path with spaces must come quoted.
  TRun Run(const std::string& args) {
    std::string err = (FDir / "stderr.txt").string();
    std::string cmd = std::string(FADRIX_BINARY_DIR) + "/tools/fadrix-render " + args + " 2>" + err;
    const test::TCommandResult c = test::RunCommand(cmd);
    TRun r{c.Status, c.Out, {}};
    std::ifstream e(err);
    r.Err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    return r;
  }

  // Supplies both pictures, so that an error can only come from `extra`.
  std::string Frame(const std::string& extra) {
    return "--old " + Old + " --new " + New + " " + extra;
  }

  fs::path FDir;
  std::string Old, New;
};

TEST_F(RenderTool, ListsEveryStyleInOrder) {
  TRun r = Run("--list");
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::istringstream lines(r.Out);
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    // The number before the tab must equal the count of lines so far, which rules out gaps,
    // repeats and a changed order.
    EXPECT_EQ(line.substr(0, line.find('\t')), std::to_string(n)) << line;
    ++n;
  }
  EXPECT_EQ(n, 177);
  // The line breaks in the searched text pin whole lines, so a longer name with the same beginning
  // does not match.
  EXPECT_NE(r.Out.find("0\tCustom\n1\tExpand from right\n"), std::string::npos);
  EXPECT_NE(r.Out.find("\n176\tSlide out from top\n"), std::string::npos);
}

TEST_F(RenderTool, CommandLineErrorsExitTwo) {
  // Each case but the last is added to two valid pictures. 177 and -1 lie just outside the styles
  // 0 to 176, 101 just above the progress range, 0x1FFFFFFFF needs 33 bits, and 12345 is one digit
  // short of a colour.
  const char* cases[] = {
      "--bogus",
      "--style",
      "--style 177 --progress 1 --out x.png",
      "--style -1 --progress 1 --out x.png",
      "--style 1 --progress 101 --out x.png",
      "--style 1 --progress 1",  // no --out
      "--style 1x --progress 1 --out x.png",
      "--style 1 --progress 1 --seed 0x1FFFFFFFF --out x.png",
      "--style 1 --progress 1 --color 12345 --out x.png",
      "",  // nothing at all
  };
  for (const char* c : cases) {
    // The empty case bypasses Frame, which would still pass the two pictures.
    TRun r = *c ? Run(Frame(c)) : Run("");
    EXPECT_EQ(r.Status, 2) << c;
    EXPECT_EQ(r.Err.rfind("fadrix-render:", 0), 0u) << c << ": " << r.Err;
    // One line break means one line of message, with no usage text after it.
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << c << ": " << r.Err;
  }
}

TEST_F(RenderTool, FileErrorsExitOneAndLeaveNoOutput) {
  std::string out = (FDir / "out.png").string();
  std::ofstream(FDir / "corrupt.png") << "not a picture";
  // `file` is the name the message must contain. The last case has good pictures but an output
  // folder that does not exist, so it fails on writing rather than reading.
  struct Case {
    std::string args, file;
  } cases[] = {
      {"--style 1 --progress 50 --old " + (FDir / "missing.png").string() + " --new " + New + " --out " + out,
       "missing.png"},
      {"--style 1 --progress 50 --old " + Old + " --new " + (FDir / "corrupt.png").string() + " --out " + out,
       "corrupt.png"},
      {Frame("--style 1 --progress 50 --out " + (FDir / "no-dir" / "out.png").string()), "out.png"},
  };
  for (const Case& c : cases) {
    TRun r = Run(c.args);
    EXPECT_EQ(r.Status, 1) << c.args;
    EXPECT_EQ(r.Err.rfind("fadrix-render:", 0), 0u) << r.Err;
    EXPECT_NE(r.Err.find(c.file), std::string::npos) << r.Err;
    EXPECT_FALSE(fs::exists(out));
  }
  // Looks for any name containing "out", which also finds a partly written file under a longer
  // name. A file added to this test's folder must therefore not have "out" in its name.
  for (const auto& entry : fs::directory_iterator(FDir))
    EXPECT_EQ(entry.path().filename().string().find("out"), std::string::npos) << entry.path();
}

TEST_F(RenderTool, EndFramesShowOldScreenAndNewPicture) {
  // The second name ends in .bmp, which selects a format whose header can be checked by hand.
  std::string at0 = (FDir / "p0.png").string(), at100 = (FDir / "p100.bmp").string();
  ASSERT_EQ(Run(Frame("--style 51 --progress 0 --color 0000FF --out " + at0)).Status, 0);
  ASSERT_EQ(Run(Frame("--style 51 --progress 100 --out " + at100)).Status, 0);
  EXPECT_TRUE(fs::file_size(at0) > 0);
  // The 100 frame is the new picture: BMP of 36 x 24 at 24 bits, 54-byte header.
  std::vector<std::uint8_t> bmp = test::ReadFileBytes(at100);
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp[0], 'B');
  // Width and height are stored low byte first, at 18 and 22; their two low bytes are enough for
  // 36 and 24.
  EXPECT_EQ(bmp[18] | bmp[19] << 8, 36);
  EXPECT_EQ(bmp[22] | bmp[23] << 8, 24);
}

TEST_F(RenderTool, BatchRunsEveryJobAndNamesFailedLines) {
  std::string jobs = (FDir / "jobs.txt").string();
  std::ofstream(jobs) << Frame("--style 3 --progress 10 --out " + (FDir / "a.png").string()) << "\n"
                      << "\n"
                      << Frame("--style 300 --progress 10 --out " + (FDir / "b.png").string()) << "\n"
                      << Frame("--style 5 --progress 90 --seed 0xFF --handle 7 --out " +
                               (FDir / "c.png").string())
                      << "\n";
  TRun r = Run("--batch " + jobs);
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("jobs.txt:3:"), std::string::npos) << r.Err;
  EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  EXPECT_TRUE(fs::exists(FDir / "a.png"));
  EXPECT_FALSE(fs::exists(FDir / "b.png"));
  // The job after the failed one must still have run.
  EXPECT_TRUE(fs::exists(FDir / "c.png"));
}

// A 24-bit BMP as the renderer writes it: width, height and rows top down.
struct TBmpPixels {
  int W = 0, H = 0;
  std::vector<std::uint8_t> Rows;  // 3 bytes a pixel, no padding
  // Not checked against W and H, so callers test the bounds first. In a picture 36 wide, (2, 1)
  // begins at byte (36 + 2) * 3 = 114.
  const std::uint8_t* At(int x, int y) const { return &Rows[(std::size_t(y) * W + x) * 3]; }
};

// A file that is too short, is no BMP or has not 24 bits a pixel gives a picture of width 0, which
// the callers assert against before they use At.
TBmpPixels ReadBmp(const std::string& path) {
  const std::vector<std::uint8_t> b = test::ReadFileBytes(path);
  auto u32 = [&](std::size_t i) { return std::uint32_t(b[i] | b[i + 1] << 8 | b[i + 2] << 16 | b[i + 3] << 24); };
  TBmpPixels p;
  if (b.size() < 54 || b[0] != 'B' || (b[28] | b[29] << 8) != 24) return p;
  p.W = int(u32(18));
  p.H = int(u32(22));
  // BMP rows are padded to a multiple of 4 bytes: 36 pixels take 108 bytes as they are, 37 pixels
  // take 111 and are padded to 112.
  const std::size_t stride = (std::size_t(p.W) * 3 + 3) & ~std::size_t(3), offset = u32(10);
  if (b.size() < offset + stride * p.H) return {};
  for (int y = 0; y < p.H; ++y) {
    // The file stores the bottom row first, so with 24 rows y = 0 is read from stored row 23. Only
    // the pixels are copied, not the padding.
    const std::uint8_t* row = &b[offset + stride * std::size_t(p.H - 1 - y)];
    p.Rows.insert(p.Rows.end(), row, row + std::size_t(p.W) * 3);
  }
  return p;
}

// Every cell of the sheet is the single frame of its style, pixel for pixel,
// at the place the sheet names; the styles that draw random numbers or seed
// from the picture agree too, given the same seed and handle.
TEST_F(RenderTool, ContactSheetCellsAreTheSingleFrames) {
  // As large as New and as the cells asked for below, so that scaling plays no part in the
  // comparison.
  TBitmap same(36, 24);
  test::FillNoise(same, 9);
  const std::string old36 = (FDir / "old36.png").string(), sheet = (FDir / "sheet.bmp").string();
  ASSERT_TRUE(test::WritePng(same, old36));
  // Shared by the sheet and the single runs: with another seed or handle the random styles would
  // differ for no fault of the sheet.
  const std::string ends = " --old " + old36 + " --new " + New + " --seed 77 --handle 0x1234";
  TRun r = Run("--contact-sheet " + sheet + " --progress 37 --cell 36x24 --styles 1-3,52,65,119,128,169,176" + ends);
  ASSERT_EQ(r.Status, 0) << r.Err;
  const TBmpPixels all = ReadBmp(sheet);
  ASSERT_GT(all.W, 0);
  std::istringstream cells(r.Out);
  int style, x, y, w, h, count = 0;
  // The tool prints five numbers for each cell: style, left, top, width and height. Reading stops
  // at the end or at the first thing that is not a number.
  while (cells >> style >> x >> y >> w >> h) {
    ++count;
    ASSERT_EQ(w, 36);
    ASSERT_EQ(h, 24);
    // These checks come before the pixel loop because At would read outside the rows for a cell
    // beyond the sheet.
    ASSERT_LE(x + w, all.W);
    ASSERT_LE(y + h, all.H);
    const std::string one = (FDir / ("s" + std::to_string(style) + ".bmp")).string();
    ASSERT_EQ(Run("--style " + std::to_string(style) + " --progress 37 --out " + one + ends).Status, 0);
    const TBmpPixels frame = ReadBmp(one);
    ASSERT_EQ(frame.W, 36);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i)
        ASSERT_EQ(std::memcmp(all.At(x + i, y + j), frame.At(i, j), 3), 0)
            << "style " << style << " differs first at (" << i << ", " << j << ")";
  }
  // 1-3 gives three styles and the list names six more. Without this count, output that ended
  // early or was empty would pass.
  EXPECT_EQ(count, 9);
}

TEST_F(RenderTool, ContactSheetArgumentsAreChecked) {
  const std::string out = (FDir / "sheet.png").string();
  // X stands for the sheet's file name, so that what follows it is the error: a range running
  // backwards, an empty list entry, a style past 176, a cell size without a height or too small,
  // an old picture without a new one, an unknown option.
  for (const std::string args : {"", "--progress 5", "X --styles 5-2", "X --styles 1,,2", "X --styles 177",
                                 "X --cell 100", "X --cell 4x4", "X --old a.png", "X --frobnicate 1"}) {
    TRun r = Run("--contact-sheet " + args);
    EXPECT_EQ(r.Status, 2) << args;
    EXPECT_NE(r.Err.find("fadrix-render: "), std::string::npos) << args;
  }
  // The arguments are valid here and only the picture is missing, so the status is 1, not 2.
  EXPECT_EQ(Run("--contact-sheet " + out + " --old " + (FDir / "missing.png").string() + " --new " + New).Status, 1);
  EXPECT_FALSE(fs::exists(out));
  // Without pictures it draws its own.
  TRun r = Run("--contact-sheet " + out + " --styles 0,1,176 --cell 40x30 --columns 2");
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::istringstream cells(r.Out);
  int style, x, y, w, h;
  ASSERT_TRUE(cells >> style >> x >> y >> w >> h);
  // The first cell sits 4 pixels in from the left and top. The next starts at 4 + 40 + 4 = 48 in
  // the same row, and with two columns the third goes back to x = 4.
  EXPECT_EQ(std::vector<int>({style, x, y, w, h}), std::vector<int>({0, 4, 4, 40, 30}));
  ASSERT_TRUE(cells >> style >> x >> y >> w >> h);
  EXPECT_EQ(std::vector<int>({style, x, y, w, h}), std::vector<int>({1, 48, 4, 40, 30}));
  ASSERT_TRUE(cells >> style >> x >> y >> w >> h);
  EXPECT_EQ(style, 176);
  EXPECT_EQ(x, 4);
  EXPECT_GT(y, 4 + 30) << "the second row begins below the first row's captions";
  EXPECT_TRUE(fs::exists(out));
}

// A drawing with text needs Qt's fonts; one bad job in a batch is that job's
// error line and the rest go on.
TEST_F(RenderTool, DrawingsWithTextRenderAloneAndInBatches) {
  const fs::path svg = FDir / "text.svg";
  std::ofstream(svg) << "<svg xmlns='http://www.w3.org/2000/svg' width='36' height='24'>"
                        "<rect width='36' height='24' fill='#fff'/><text x='2' y='18' font-size='14'>Ab</text></svg>";
  TRun r = Run("--style 1 --progress 50 --old " + Old + " --new " + svg.string() + " --out " +
               (FDir / "alone.png").string());
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_TRUE(fs::exists(FDir / "alone.png"));

  const std::string jobs = (FDir / "jobs.txt").string();
  // Only the second job names a missing picture. The first draws text and the third uses plain
  // pictures, so both kinds are shown to survive a failure in the same batch.
  std::ofstream(jobs) << "--style 2 --progress 40 --old " << Old << " --new " << svg.string() << " --out "
                      << (FDir / "a.png").string() << "\n"
                      << "--style 2 --progress 40 --old " << Old << " --new " << (FDir / "none.svg").string()
                      << " --out " << (FDir / "b.png").string() << "\n"
                      << Frame("--style 3 --progress 60 --out " + (FDir / "c.png").string()) << "\n";
  r = Run("--batch " + jobs);
  EXPECT_EQ(r.Status, 1);
  // The message gives the jobs file and line first, then the picture that could not be loaded.
  EXPECT_NE(r.Err.find("jobs.txt:2: " + (FDir / "none.svg").string() + ": "), std::string::npos) << r.Err;
  EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  EXPECT_TRUE(fs::exists(FDir / "a.png"));
  EXPECT_TRUE(fs::exists(FDir / "c.png"));
}

// A jobs file that cannot be read is an error with its reason, not an empty
// batch.
TEST_F(RenderTool, UnreadableJobsFilesExitOneWithTheReason) {
  fs::create_directories(FDir / "jobs.d");
  // A directory can be opened for reading on Linux and fails only when read, so it tests another
  // step than the missing file does.
  struct Case {
    std::string Path;
    const char* Says;
  } const cases[] = {
      {(FDir / "jobs.d").string(), "is a directory"},
      {(FDir / "missing.txt").string(), "No such file or directory"},
  };
  for (const Case& c : cases) {
    TRun r = Run("--batch " + c.Path);
    EXPECT_EQ(r.Status, 1) << c.Path;
    // Compares the whole text, so any further output on standard error fails the test too.
    EXPECT_EQ(r.Err, "fadrix-render: " + c.Path + ": " + c.Says + "\n");
  }
}

// Batch lines are split as a shell splits words: quotes and backslashes keep
// spaces in paths; a quote left open is that line's error.
TEST_F(RenderTool, BatchLinesTakeShellQuoting) {
  const fs::path spaced = FDir / "with space";
  fs::create_directories(spaced);
  fs::copy_file(Old, spaced / "old one.png");
  fs::copy_file(New, spaced / "new's.png");
  const std::string d = spaced.string();
  const std::string jobs = (FDir / "jobs.txt").string();
  std::ofstream(jobs) << "# a comment line\n"
                      << "--style 1 --progress 30 --old '" << d << "/old one.png' --new \"" << d
                      << "/new's.png\" --out " << (FDir / "with\\ space").string() << "/a\\ b.png  # done\r\n"
                      << "--style 1 --progress 30 --old '" << d << "/old one.png --new x --out y\n"
                      << "   \n"
                      << "--style 2 --progress 30 --old \"" << d << "/old one.png\" --new " << New << " --out '"
                      << d << "/c d.png'\n";
  TRun r = Run("--batch " + jobs);
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("jobs.txt:3: "), std::string::npos) << r.Err;
  EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  EXPECT_TRUE(fs::exists(spaced / "a b.png"));
  EXPECT_TRUE(fs::exists(spaced / "c d.png"));
}

// A device that refuses to take more says so; on a full disk that is "No
// space left on device". The device stays a device: the frame is written
// in place, not swapped in as a file of its own.
TEST_F(RenderTool, AFullDeviceSaysSoAndStaysADevice) {
  std::string full = (FDir / "full").string();
  // Creating a device node can be refused even to root, as in some containers; the test is then
  // skipped, not failed.
  if (::geteuid() == 0) {
    // Root could replace /dev/full itself: a private node of the same device.
    if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) GTEST_SKIP() << "cannot make a device node";
  } else {
    full = "/dev/full";
  }
  TRun r = Run(Frame("--style 1 --progress 50 --out " + full));
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "fadrix-render: cannot write '" + full + "': No space left on device\n");
  // Had the tool renamed a finished file over the path, an ordinary file would be here now.
  EXPECT_TRUE(fs::is_character_file(full));
}

// Messages name what is wrong.
TEST_F(RenderTool, MessagesSayWhatIsWrong) {
  // The SVG is well-formed and has something to draw, so its width is all that can be wrong with
  // it.
  std::ofstream(FDir / "nan.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='NaN' height='20'>"
                                     "<rect width='5' height='5'/></svg>";
  // The folder of the test serves twice, as a picture to read and as a file to write, and the two
  // messages are worded differently.
  struct Case {
    std::string Args, Says;
  } const cases[] = {
      {"--old " + Old + " --new " + FDir.string() + " --out x.png", FDir.string() + ": is a directory"},
      {"--old " + Old + " --new " + (FDir / "nan.svg").string() + " --out x.png",
       (FDir / "nan.svg").string() + ": the picture has no valid size"},
      {Frame("--out " + FDir.string()), "cannot write '" + FDir.string() + "': is a directory"},
  };
  for (const Case& c : cases) {
    TRun r = Run("--style 1 --progress 50 " + c.Args);
    EXPECT_EQ(r.Status, 1) << c.Args;
    EXPECT_EQ(r.Err, "fadrix-render: " + c.Says + "\n");
  }
}

TEST_F(RenderTool, HelpPrintsUsage) {
  // Help that was asked for is no error: it goes to standard output with status 0.
  TRun r = Run("--help");
  EXPECT_EQ(r.Status, 0);
  EXPECT_NE(r.Out.find("--batch JOBS"), std::string::npos);
}

}  // namespace
}  // namespace fadrix
