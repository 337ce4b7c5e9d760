// The installed program as a distribution meets it: `cmake --install` into a
// fresh prefix, the Debian package CPack makes, and the programs run from an
// unpacked package. The validators come from desktop-file-utils and appstream.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

#include "support/TestSupport.h"

namespace fadrix {
namespace {

namespace fs = std::filesystem;

// Goes into every installed file name checked here, and must equal the Icon key and the metainfo
// id, so a change of id means changing this and the installed files together.
const std::string DesktopId = "org.fadrix.dodave";
const int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Wraps a path in single quotes so the shell takes it as one literal word. A quote inside closes
// the string, adds an escaped quote and opens it again: a'b becomes 'a'\''b'.
std::string Quote(const fs::path& p) {
  std::string q = "'";
  for (char c : p.string()) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The name goes to the shell unquoted, so pass plain program names only.
bool HaveProgram(const std::string& name) { return test::RunCommand("command -v " + name + " >/dev/null").Status == 0; }

std::string Trim(const std::string& s) {
  // For an empty or all-blank string both positions are npos, so b is tested before substr could
  // throw on it. Tabs are not trimmed.
  const auto b = s.find_first_not_of(" \n"), e = s.find_last_not_of(" \n");
  return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A file that cannot be opened reads as an empty string, so callers fail on the missing content
// instead of on an exception.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The value of `key=` in the [Desktop Entry] group.
std::string DesktopValue(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  // The first line that begins with the key and '=' wins, whatever group it stands in. Including
  // '=' keeps Name from matching Name[zh_CN]=. A missing key and an empty value both give "".
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// Regular files and links below `root`, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
  std::set<std::string> files;
  // The iterator throws if root does not exist, so check for the directory first where it may be
  // missing.
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (!e.is_directory()) files.insert(fs::relative(e.path(), root).string());
  return files;
}

// Owns a fresh directory and removes it with all its contents on destruction. Path() is empty if
// the directory could not be made, which users must assert before building paths from it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "fadrix-install-XXXXXX").string();
    // mkdtemp writes the final name over the X's in the buffer, so pattern is the real path only
    // after it succeeds.
    if (mkdtemp(pattern.data())) FPath = pattern;
  }
  ~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!FPath.empty()) fs::remove_all(FPath, ec);
  }
  const fs::path& Path() const { return FPath; }

 private:
  fs::path FPath;
};

// The installed DODave answers --version and, started with no argument on
// the offscreen platform and with no settings remembered, must still be
// showing after the splash has played; `timeout` then stops it with status
// 124. Anything else is a crash or an early exit.
void ExpectStartsAndKeepsRunning(const fs::path& dodave) {
  const auto version = test::RunCommand(Quote(dodave) + " --version");
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, std::string("DODave ") + FADRIX_VERSION + "\n");
  TempDir home;
  // ASSERT leaves only this function; the calling test carries on with the failure recorded.
  ASSERT_FALSE(home.Path().empty());
  // Pointing HOME and the config directory into the empty temporary directory keeps the user's own
  // settings out of the run. Stderr joins stdout so that the failure message can show it.
  const auto r = test::RunCommand("HOME=" + Quote(home.Path()) + " XDG_CONFIG_HOME=" + Quote(home.Path() / "config") +
                                  " QT_QPA_PLATFORM=offscreen timeout -s TERM 6 " + Quote(dodave) + " 2>&1");
  EXPECT_EQ(r.Status, 124) << dodave << " stopped by itself:\n" << r.Out;
}

// Each test gets its own installation: SetUp runs before every one, and FTemp deletes the tree
// when the fixture is destroyed. If an assertion in SetUp fails, the test body does not run.
class InstalledTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(FTemp.Path().empty());
    Prefix = FTemp.Path() / "prefix";
    const auto r = test::RunCommand(std::string(FADRIX_CMAKE) + " --install " + Quote(FADRIX_BINARY_DIR) +
                                    " --prefix " + Quote(Prefix) + " 2>&1");
    ASSERT_EQ(r.Status, 0) << r.Out;
  }

  TempDir FTemp;
  fs::path Prefix;
};

TEST_F(InstalledTree, HoldsTheProgramsTheirDesktopFilesAndManPages) {
  for (const char* program : {"bin/DODave", "bin/fadrix-decode", "bin/fadrix-render"}) {
    const fs::path p = Prefix / program;
    ASSERT_TRUE(fs::is_regular_file(p)) << p;
    EXPECT_EQ(access(p.c_str(), X_OK), 0) << p << " is not executable";
  }
  for (const std::string& file : {"share/applications/" + DesktopId + ".desktop",
                                  "share/metainfo/" + DesktopId + ".metainfo.xml",
                                  "share/icons/hicolor/scalable/apps/" + DesktopId + ".svg"}) {
    // file_size throws on a missing file, so the is_regular_file test has to come first.
    EXPECT_TRUE(fs::is_regular_file(Prefix / file) && fs::file_size(Prefix / file) > 0) << file;
  }
  for (const std::string man : {"DODave", "fadrix-render"}) {
    SCOPED_TRACE(man);
    const fs::path page = Prefix / "share/man/man1" / (man + ".1");
    const std::string text = ReadText(page);
    std::string upper = man;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    // The title line must open the page, with the name in capitals: for DODave, ".TH DODAVE 1 ". A
    // missing page reads as empty and fails here too.
    EXPECT_EQ(text.rfind(".TH " + upper + " 1 ", 0), 0u) << page;
    if (HaveProgram("man")) {
      // The order of the redirections matters: stderr goes to the captured output first, then
      // stdout is dropped, so r.Out holds the warnings and not the formatted page.
      const auto r = test::RunCommand("MANWIDTH=80 man --warnings -l " + Quote(page) + " 2>&1 >/dev/null");
      EXPECT_EQ(r.Status, 0);
      EXPECT_EQ(r.Out, "") << "man's warnings";
    }
  }
}

TEST_F(InstalledTree, HasTheIconAtEveryHicolorSize) {
  for (int size : IconSizes) {
    const fs::path png = Prefix / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) /
                         "apps" / (DesktopId + ".png");
    EXPECT_EQ(test::PngSize(png.string()), std::make_pair(size, size)) << png;
  }
}

TEST_F(InstalledTree, SamplePicturesAreWhereTheInstalledProgramLooks) {
  const fs::path photos = Prefix / "share/fadrix/Photos";
  // lexically_normal folds ".." by text alone, so a value of ../share/fadrix/Photos joined to bin
  // becomes share/fadrix/Photos under the prefix.
  EXPECT_EQ((Prefix / "bin" / FADRIX_INSTALLED_PHOTOS).lexically_normal(), photos);
  const auto built = FilesBelow(FADRIX_PHOTOS_DIR);
  // Two empty sets would compare equal below and prove nothing.
  ASSERT_FALSE(built.empty());
  ASSERT_TRUE(fs::is_directory(photos));
  EXPECT_EQ(FilesBelow(photos), built);
}

TEST_F(InstalledTree, DesktopEntryValidatesAndNamesTheInstalledFiles) {
  const fs::path desktop = Prefix / "share/applications" / (DesktopId + ".desktop");
  const std::string entry = ReadText(desktop);
  const std::string exec = DesktopValue(entry, "Exec");
  // Cuts the command at its first space, so "DODave %F" gives DODave; without a space the whole
  // value is used. An empty Exec leaves the bin directory itself, which is no regular file and
  // fails.
  EXPECT_TRUE(fs::is_regular_file(Prefix / "bin" / exec.substr(0, exec.find(' ')))) << "Exec=" << exec;
  EXPECT_EQ(DesktopValue(entry, "Icon"), DesktopId);
  EXPECT_NE(DesktopValue(entry, "Name[zh_CN]"), "");
  // The skip comes after the checks that need no tool, so those run on every machine.
  if (!HaveProgram("desktop-file-validate")) GTEST_SKIP() << "desktop-file-utils is not installed";
  const auto r = test::RunCommand("desktop-file-validate " + Quote(desktop) + " 2>&1");
  EXPECT_EQ(r.Status, 0) << r.Out;
  // The validator can print hints and still exit with 0, so its output must be empty as well.
  EXPECT_EQ(r.Out, "") << "hints or warnings";
}

TEST_F(InstalledTree, MetainfoValidatesAndLaunchesTheDesktopEntry) {
  const fs::path metainfo = Prefix / "share/metainfo" / (DesktopId + ".metainfo.xml");
  const std::string xml = ReadText(metainfo);
  EXPECT_NE(xml.find("<id>" + DesktopId + "</id>"), std::string::npos);
  EXPECT_NE(xml.find("<launchable type=\"desktop-id\">" + DesktopId + ".desktop</launchable>"), std::string::npos);
  // Any '@' fails, so the metainfo text cannot contain one for another purpose either.
  EXPECT_EQ(xml.find('@'), std::string::npos) << "a placeholder was left unfilled";
  if (!HaveProgram("appstreamcli")) GTEST_SKIP() << "appstream is not installed";
  // The validator fails on errors and warnings; its notes and pedantic
  // remarks change between versions and do not count.
  const auto r = test::RunCommand("appstreamcli validate --no-net " + Quote(metainfo) + " 2>&1");
  EXPECT_EQ(r.Status, 0) << r.Out;
}

TEST_F(InstalledTree, InstalledProgramStartsOnItsSamplePictures) {
  // No build tree beside it: the pictures can only come from share/.
  ASSERT_FALSE(fs::exists(Prefix / "bin/Photos"));
  ExpectStartsAndKeepsRunning(Prefix / "bin/DODave");
}

// One package for all checks: making it takes the longest.
TEST(DebianPackage, HasItsDependenciesTheInstalledFilesAndRunsUnpacked) {
  // dpkg-shlibdeps is not run by name below; CPack's DEB generator uses it to work out library
  // dependencies.
  for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "file"})
    if (!HaveProgram(tool)) GTEST_SKIP() << tool << " is not installed";
  TempDir temp;
  ASSERT_FALSE(temp.Path().empty());
  const auto made = test::RunCommand("cd " + Quote(temp.Path()) + " && " + FADRIX_CPACK + " --config " +
                                     Quote(fs::path(FADRIX_BINARY_DIR) / "CPackConfig.cmake") + " -G DEB -B " +
                                     Quote(temp.Path() / "out") + " 2>&1");
  ASSERT_EQ(made.Status, 0) << made.Out;
  fs::path deb;
  for (const auto& e : fs::directory_iterator(temp.Path() / "out"))
    if (e.path().extension() == ".deb") deb = e.path();
  ASSERT_FALSE(deb.empty()) << made.Out;

  // Asked for a single field, dpkg-deb prints just its value, and nothing if the field is absent,
  // so a missing field compares as "".
  auto field = [&](const std::string& name) { return Trim(test::RunCommand("dpkg-deb -f " + Quote(deb) + " " + name).Out); };
  EXPECT_EQ(field("Package"), "fadrix");
  EXPECT_EQ(field("Version"), FADRIX_VERSION);
  EXPECT_EQ(field("Architecture"), Trim(test::RunCommand("dpkg --print-architecture").Out));
  EXPECT_EQ(field("Section"), "graphics");
  EXPECT_NE(field("Maintainer"), "");
  EXPECT_NE(field("Description"), "");
  const std::string depends = field("Depends");
  // The space searched for after the name demands a version or an alternative behind it, as in
  // "libc6 (>= 2.0)", and keeps libc6-dev from passing for libc6.
  for (const char* lib : {"libc6", "libstdc++6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6svg6",
                          "libpixman-1-0", "libemf2svg1", "fonts-wqy-microhei"})
    EXPECT_NE((", " + depends + ",").find(std::string(lib) + " "), std::string::npos) << lib << " not in " << depends;
  EXPECT_NE(depends.find("libwmf"), std::string::npos) << depends;
  // Every dependency names a real package (the first of each alternative is
  // installed here, since the build used it).
  std::istringstream items(depends);
  for (std::string item; std::getline(items, item, ',');) {
    // Trimming must come before the cut: the space after each comma would otherwise end the name
    // at once. " libqt6core6 (>= 6.0)" gives libqt6core6, and "a | b" gives a.
    item = Trim(item);
    const std::string name = item.substr(0, item.find_first_of(" (|"));
    // The single quotes stop the shell from expanding ${Status} itself.
    const auto known = test::RunCommand("dpkg-query -W -f='${Status}' " + name + " 2>/dev/null");
    EXPECT_NE(known.Out.find("installed"), std::string::npos) << name;
  }
  EXPECT_EQ(field("Recommends"), "qt6-image-formats-plugins, qt6-translations-l10n");

  // The package holds what `cmake --install` lays out under /usr.
  const fs::path stage = temp.Path() / "stage", root = temp.Path() / "root";
  // DESTDIR is put in front of the prefix, so files land in stage/usr, the same layout that
  // dpkg-deb -x unpacks into root. The comparison covers paths, not contents.
  ASSERT_EQ(test::RunCommand("DESTDIR=" + Quote(stage) + " " + FADRIX_CMAKE + " --install " +
                             Quote(FADRIX_BINARY_DIR) + " --prefix /usr >/dev/null 2>&1").Status, 0);
  ASSERT_EQ(test::RunCommand("dpkg-deb -x " + Quote(deb) + " " + Quote(root)).Status, 0);
  EXPECT_EQ(FilesBelow(root), FilesBelow(stage));
  // The comma is part of the test: an unstripped program is reported as ", not stripped", which
  // does not contain ", stripped".
  EXPECT_NE(test::RunCommand("file -L " + Quote(root / "usr/bin/DODave")).Out.find(", stripped"), std::string::npos);

  // The unpacked programs run.
  const auto list = test::RunCommand(Quote(root / "usr/bin/fadrix-render") + " --list");
  EXPECT_EQ(list.Status, 0);
  // Counts newlines, so the last line must end with one too. The number has to follow any change
  // to what --list prints.
  EXPECT_EQ(std::count(list.Out.begin(), list.Out.end(), '\n'), 177);
  ExpectStartsAndKeepsRunning(root / "usr/bin/DODave");
}

}  // namespace
}  // namespace fadrix
