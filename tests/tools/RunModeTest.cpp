// fadrix-render --run: one whole transition through the control.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "render/Options.h"
#include "render/Run.h"
#include "support/TestSupport.h"

namespace fadrix {
namespace {

namespace fs = std::filesystem;

class RunMode : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() /
          ("fadrix-run-test-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    TBitmap oldPic(30, 20), newPic(30, 20);
    test::FillSolid(oldPic, 0x000000C0);
    test::FillPattern(newPic);
    ASSERT_TRUE(test::WritePng(oldPic, (Dir / "old.png").string()));
    ASSERT_TRUE(test::WritePng(newPic, (Dir / "new.png").string()));
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Runs the renderer in the test folder, after the shell words `before`;
  // stdout in Out, stderr in Err, the exit status back.
  int Render(const std::string& args, const std::string& before = "") {
    const fs::path err = Dir.parent_path() / (Dir.filename().string() + "-stderr.txt");
    const std::string cmd = "cd " + Dir.string() + " && " + before + FADRIX_BINARY_DIR +
                            "/tools/fadrix-render --run " + args + " 2>" + err.string();
    const test::TCommandResult r = test::RunCommand(cmd);
    Out = r.Out;
    Err = Bytes(err);
    fs::remove(err);
    return r.Status;
  }

  // The names in the test folder besides the two pictures.
  std::vector<std::string> Leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir)) {
      const std::string name = entry.path().filename().string();
      if (name != "old.png" && name != "new.png" && name != "noise.png") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path Dir;
  std::string Out, Err;
};

TEST_F(RunMode, TracePrintsEveryEventInOrder) {
  const std::string expected =
      "start\nprogress 25\nprogress 50\nprogress 75\nprogress 100\ncomplete\nstop\n";
  for (const char* mode : {"", "--inline"}) {
    SCOPED_TRACE(*mode ? mode : "timed");
    ASSERT_EQ(Render(std::string("--new new.png --old old.png --style 1 --step 25 --delay 2 --trace ") +
                     mode),
              0);
    EXPECT_EQ(Out, expected);
  }
  ASSERT_EQ(Render("--new new.png --step 50 --reverse --delay 2 --trace"), 0);
  EXPECT_EQ(Out, "start\nprogress 50\nprogress 0\ncomplete\nstop\n");
}

TEST_F(RunMode, OutDirHoldsOneFileAFrameAndTheLastAsFinal) {
  ASSERT_EQ(Render("--new new.png --old old.png --style 3 --step 34 --delay 2 --client 50x40 "
                   "--center --frame-width 2 --out-dir frames"),
            0);
  const fs::path frames = Dir / "frames";
  for (int n = 1; n <= 3; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", n);
    EXPECT_EQ(test::PngSize((frames / name).string()), std::make_pair(50, 40)) << name;
  }
  EXPECT_FALSE(fs::exists(frames / "frame-0004.png"));
  EXPECT_EQ(Bytes(frames / "final.png"), Bytes(frames / "frame-0003.png"));
}

// One line per frame shown, timed and threaded alike: due no later than
// shown, costs that are not negative, and a closing count.
TEST_F(RunMode, FrameLogHasALineForEveryFrameShown) {
  for (const char* mode : {"", "--inline"}) {
    SCOPED_TRACE(*mode ? mode : "timed");
    ASSERT_EQ(Render(std::string("--new new.png --style 1 --step 25 --delay 2 --frame-log log.txt ") + mode), 0);
    std::ifstream in(Dir / "log.txt");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "# scheduled_ms shown_ms compose_ms present_ms");
    int frames = 0;
    while (std::getline(in, line) && line[0] != '#') {
      double scheduled, shown, compose, present;
      ASSERT_EQ(std::sscanf(line.c_str(), "%lf %lf %lf %lf", &scheduled, &shown, &compose, &present), 4) << line;
      EXPECT_LE(scheduled, shown) << line;
      EXPECT_GE(compose, 0) << line;
      EXPECT_GE(present, 0) << line;
      ++frames;
    }
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(line, "# 4 frames shown, 0 drawn over before they were shown");
  }
}

TEST_F(RunMode, FitStartsFromTheScreenAndEndsOnThePictureAlone) {
  TBitmap tall(14, 26);
  test::FillPattern(tall);
  ASSERT_TRUE(test::WritePng(tall, (Dir / "tall.png").string()));
  const std::string place = " --client 50x40 --center --frame-width 2 --inline ";
  ASSERT_EQ(Render("--new old.png --step 100" + place + "--out-dir old-alone"), 0);
  ASSERT_EQ(Render("--new tall.png --step 100" + place + "--out-dir tall-alone"), 0);
  // Style 0 without a handler: the frames before the last show the start.
  for (const char* fit : {"", "--fit "}) {
    SCOPED_TRACE(*fit ? "fit" : "native");
    fs::remove_all(Dir / "run");
    ASSERT_EQ(Render("--new tall.png --old old.png --style 0 --step 50" + place + fit + "--out-dir run"), 0);
    EXPECT_EQ(Bytes(Dir / "run" / "frame-0001.png") == Bytes(Dir / "old-alone" / "final.png"), *fit != 0)
        << "only --fit starts from the screen";
    EXPECT_EQ(Bytes(Dir / "run" / "final.png"), Bytes(Dir / "tall-alone" / "final.png"));
  }
}

TEST_F(RunMode, BadCommandLinesAndFiles) {
  struct Case {
    const char* Args;
    int Status;
  };
  const Case cases[] = {
      {"--trace", 2},
      {"--new new.png", 2},
      {"--new new.png --trace --out-dir x", 2},
      {"--new new.png --trace --style 177", 2},
      {"--new new.png --trace --client 10", 2},
      {"--new new.png --trace --bg-mode tiles", 2},
      {"--new new.png --trace --bogus", 2},
      {"--new missing.png --trace", 1},
      {"--new new.png --old missing.png --trace", 1},
      {"--new new.png --bg missing.png --trace", 1},
      {"--new new.png --frame-log", 2},
      {"--new new.png --frame-log no/such/folder/log.txt", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(Render(c.Args), c.Status) << c.Args;
}

// A frame that cannot be written (here: larger than the process may write)
// ends the run with the reason, and no frames are left behind, neither in a
// new folder nor in one that holds files already.
TEST_F(RunMode, AFailedWriteEndsTheRunWithItsReasonAndNoFrames) {
  TBitmap noise(64, 64);
  test::FillNoise(noise, 3);
  ASSERT_TRUE(test::WritePng(noise, (Dir / "noise.png").string()));
  fs::create_directories(Dir / "kept");
  std::ofstream(Dir / "kept" / "notes.txt") << "mine";
  for (const char* mode : {"", " --inline"})
    for (const char* out : {"frames", "kept"}) {
      SCOPED_TRACE(std::string(out) + mode);
      // Ignored, the signal leaves the write to fail with EFBIG.
      EXPECT_EQ(Render(std::string("--new noise.png --step 1 --delay 1 --out-dir ") + out + mode,
                       "trap '' XFSZ; ulimit -f 4; exec "),
                1);
      EXPECT_NE(Err.find("File too large"), std::string::npos) << Err;
      EXPECT_EQ(Leftovers(), std::vector<std::string>{"kept"});
      EXPECT_EQ(std::distance(fs::directory_iterator(Dir / "kept"), fs::directory_iterator()), 1);
    }
}

// The same through the writer the renderer is given: the failure stops the
// transition even while the painter waits for room, and nothing is written
// after it.
TEST_F(RunMode, AFailingWriterStopsTheTransition) {
  for (bool inlined : {false, true})
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(std::string(inlined ? "inline" : "timed") + " round " + std::to_string(round));
      tools::TRunJob job;
      job.New = (Dir / "new.png").string();
      job.OutDir = (Dir / "frames").string();
      job.Step = 1;
      job.Delay = 1;
      job.Inline = inlined;
      std::atomic<int> calls{0};
      auto write = [&](const QImage&, const fs::path&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // the queue fills meanwhile
        if (++calls == 3) throw tools::EFileError("no room");
      };
      try {
        tools::RunTransition(job, write);
        ADD_FAILURE() << "the run went on";
      } catch (const tools::EFileError& e) {
        EXPECT_STREQ(e.what(), "no room");
      }
      EXPECT_EQ(calls.load(), 3);
      EXPECT_TRUE(Leftovers().empty());
    }
}

// A slow writer gets every frame, in order, and the folder appears only with
// the last one; a folder holding files keeps them.
TEST_F(RunMode, ASlowWriterGetsEveryFrameInOrder) {
  fs::create_directories(Dir / "kept");
  std::ofstream(Dir / "kept" / "notes.txt") << "mine";
  for (const char* out : {"frames", "kept"}) {
    SCOPED_TRACE(out);
    tools::TRunJob job;
    job.New = (Dir / "new.png").string();
    job.OutDir = (Dir / out).string();
    job.Step = 10;
    job.Delay = 1;
    std::vector<std::string> names;
    auto write = [&](const QImage& frame, const fs::path& path) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      EXPECT_FALSE(fs::exists(Dir / out / "frame-0001.png")) << "the folder appears at the end";
      names.push_back(path.filename().string());
      tools::WriteFrameFile(frame, path);
    };
    ASSERT_EQ(tools::RunTransition(job, write), 0);
    ASSERT_EQ(names.size(), 11u);
    for (int n = 1; n <= 10; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "frame-%04d.png", n);
      EXPECT_EQ(names[n - 1], name);
      EXPECT_TRUE(fs::exists(Dir / out / name));
    }
    EXPECT_EQ(names.back(), "final.png");
  }
  EXPECT_TRUE(fs::exists(Dir / "kept" / "notes.txt"));
  EXPECT_EQ(Leftovers(), (std::vector<std::string>{"frames", "kept"}));
}

}  // namespace
}  // namespace fadrix
