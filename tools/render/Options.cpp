/*
 * Turns text into options and checked values, raising EUsageError for input it refuses. TArgs
 * hands out words from a single advancing position, the number and colour parsers share one digit
 * reader that leaves the error message to them, and ShellWords makes a word list from a line of
 * text.
 */
#include "Options.h"

#include <glib.h>

#include <cctype>

#include "platform/Types.h"

namespace fadrix::tools {

// Callers check Done() first, as the position is not tested here. A bare "--" is refused as too
// short.
std::string TArgs::NextOption() {
  const std::string& a = FArgs[FPos++];
  if (a.size() < 3 || a.compare(0, 2, "--") != 0) throw EUsageError("unexpected argument '" + a + "'");
  return a;
}

// The next word is taken as it stands, even with leading dashes, so "-5" reaches the number parser
// and gets its range message.
std::string TArgs::Value(const std::string& option) {
  if (Done()) throw EUsageError("missing value for " + option);
  return FArgs[FPos++];
}

namespace {
bool ParseDigits(const std::string& text, int base, unsigned long long limit, unsigned long long& out) {
  if (text.empty()) return false;
  unsigned long long v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
      d = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    else
      return false;
    v = v * base + d;
    // Checked after each digit, so v is within the limit before it is multiplied again and a long
    // run of digits cannot overflow it.
    if (v > limit) return false;
  }
  out = v;
  return true;
}
}  // namespace

int ParseInt(const std::string& option, const std::string& text, int lo, int hi) {
  unsigned long long v;
  bool negative = !text.empty() && text[0] == '-';
  if (!ParseDigits(negative ? text.substr(1) : text, 10, 1ull << 40, v))
    throw EUsageError("invalid number '" + text + "' for " + option);
  long long n = negative ? -static_cast<long long>(v) : static_cast<long long>(v);
  if (n < lo || n > hi)
    throw EUsageError(option + " must be " + std::to_string(lo) + " ... " + std::to_string(hi) + ", not " +
                      text);
  return int(n);
}

std::uint32_t ParseUInt32(const std::string& option, const std::string& text) {
  unsigned long long v;
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (!ParseDigits(hex ? text.substr(2) : text, hex ? 16 : 10, 0xFFFFFFFFull, v))
    throw EUsageError("invalid 32-bit number '" + text + "' for " + option);
  return std::uint32_t(v);
}

std::uint32_t ParseColor(const std::string& option, const std::string& text) {
  unsigned long long v;
  if (text.size() != 6 || !ParseDigits(text, 16, 0xFFFFFF, v))
    throw EUsageError("invalid colour '" + text + "' for " + option + " (RRGGBB)");
  // FF8000 gives red 255, green 128 and blue 0; RGB puts them in the platform's order.
  return RGB(int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF);
}

std::vector<std::string> ShellWords(const std::string& line) {
  gint argc = 0;
  gchar** argv = nullptr;
  GError* error = nullptr;
  if (!g_shell_parse_argv(line.c_str(), &argc, &argv, &error)) {
    // GLib reports a line without words as an error; here it becomes an empty list.
    const bool empty = g_error_matches(error, G_SHELL_ERROR, G_SHELL_ERROR_EMPTY_STRING);
    const std::string why = error->message;
    g_error_free(error);
    if (empty) return {};
    throw EUsageError(why);
  }
  std::vector<std::string> words(argv, argv + argc);
  g_strfreev(argv);
  return words;
}

}  // namespace fadrix::tools
