// Command-line parsing shared by the renderer's modes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace fadrix::tools {

// A wrong command line: reported with exit status 2.
class EUsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file that cannot be read or written: exit status 1.
class EFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Walks "--name value" pairs and flags.
class TArgs {
 public:
  explicit TArgs(std::vector<std::string> args) : FArgs(std::move(args)) {}
  bool Done() const { return FPos >= FArgs.size(); }
  // The next option name; raises EUsageError for a word that is not one.
  std::string NextOption();
  // The value of the option just read; raises EUsageError when missing.
  std::string Value(const std::string& option);

 private:
  std::vector<std::string> FArgs;
  std::size_t FPos = 0;
};

int ParseInt(const std::string& option, const std::string& text, int lo, int hi);
// 32-bit unsigned, decimal or 0x-hexadecimal.
std::uint32_t ParseUInt32(const std::string& option, const std::string& text);
// RRGGBB as a colour in the platform layout.
std::uint32_t ParseColor(const std::string& option, const std::string& text);

// The words of one line as a shell would split them, quotes and backslashes
// honoured, from a # at the start of a word to the end of the line a
// comment; nothing is expanded. None for a blank or comment line. Raises
// EUsageError for a quote left open.
std::vector<std::string> ShellWords(const std::string& line);

}  // namespace fadrix::tools
