// The frame renderer as other tools call it: exit codes, messages, files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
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

class RenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    FDir = fs::temp_directory_path() /
           ("fadrix-render-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(FDir);
    fs::create_directories(FDir);
    Old = (FDir / "old.png").string();
    New = (FDir / "new.png").string();
    TBitmap a(40, 30), b(36, 24);
    test::FillSolid(a, 0x00112233);
    test::FillPattern(b);
    ASSERT_TRUE(test::WritePng(a, Old));
    ASSERT_TRUE(test::WritePng(b, New));
  }
  void TearDown() override { fs::remove_all(FDir); }

  TRun Run(const std::string& args) {
    std::string err = (FDir / "stderr.txt").string();
    std::string cmd = std::string(FADRIX_BINARY_DIR) + "/tools/fadrix-render " + args + " 2>" + err;
    const test::TCommandResult c = test::RunCommand(cmd);
    TRun r{c.Status, c.Out, {}};
    std::ifstream e(err);
    r.Err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    return r;
  }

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
    EXPECT_EQ(line.substr(0, line.find('\t')), std::to_string(n)) << line;
    ++n;
  }
  EXPECT_EQ(n, 177);
  EXPECT_NE(r.Out.find("0\tCustom\n1\tExpand from right\n"), std::string::npos);
  EXPECT_NE(r.Out.find("\n176\tSlide out from top\n"), std::string::npos);
}

TEST_F(RenderTool, CommandLineErrorsExitTwo) {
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
    TRun r = *c ? Run(Frame(c)) : Run("");
    EXPECT_EQ(r.Status, 2) << c;
    EXPECT_EQ(r.Err.rfind("fadrix-render:", 0), 0u) << c << ": " << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << c << ": " << r.Err;
  }
}

TEST_F(RenderTool, FileErrorsExitOneAndLeaveNoOutput) {
  std::string out = (FDir / "out.png").string();
  std::ofstream(FDir / "corrupt.png") << "not a picture";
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
  for (const auto& entry : fs::directory_iterator(FDir))
    EXPECT_EQ(entry.path().filename().string().find("out"), std::string::npos) << entry.path();
}

TEST_F(RenderTool, EndFramesShowOldScreenAndNewPicture) {
  std::string at0 = (FDir / "p0.png").string(), at100 = (FDir / "p100.bmp").string();
  ASSERT_EQ(Run(Frame("--style 51 --progress 0 --color 0000FF --out " + at0)).Status, 0);
  ASSERT_EQ(Run(Frame("--style 51 --progress 100 --out " + at100)).Status, 0);
  EXPECT_TRUE(fs::file_size(at0) > 0);
  // The 100 frame is the new picture: BMP of 36 x 24 at 24 bits, 54-byte header.
  std::vector<std::uint8_t> bmp = test::ReadFileBytes(at100);
  ASSERT_GT(bmp.size(), 54u);
  EXPECT_EQ(bmp[0], 'B');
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
  EXPECT_TRUE(fs::exists(FDir / "c.png"));
}

TEST_F(RenderTool, HelpPrintsUsage) {
  TRun r = Run("--help");
  EXPECT_EQ(r.Status, 0);
  EXPECT_NE(r.Out.find("--batch JOBS"), std::string::npos);
}

}  // namespace
}  // namespace fadrix
