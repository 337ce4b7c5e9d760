// The --contact-sheet mode: one picture of a grid of styles at one progress,
// each cell captioned with its number and name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fadrix::tools {

struct TSheetJob {
  std::string Out, Old, New;  // no pictures: two drawn here
  int Progress = 50;
  int CellW = 160, CellH = 120;
  int Columns = 0;  // 0: as many as make the sheet about square
  std::vector<int> Styles;  // empty: 1 .. 176
  std::uint32_t Seed = 0;
  std::optional<std::uint32_t> Handle;
};

// The arguments after --contact-sheet. Raises EUsageError.
TSheetJob ParseSheetJob(const std::vector<std::string>& args);
// "1-10,52,119" as a list of styles 0 .. 176, in the order given. Raises
// EUsageError.
std::vector<int> ParseStyleList(const std::string& option, const std::string& text);
// Writes the sheet and prints each cell's picture rectangle as
// "STYLE X Y W H" lines. Raises EFileError. Returns the exit status.
int RenderContactSheet(const TSheetJob& job);

}  // namespace fadrix::tools
