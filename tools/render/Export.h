// The --export mode: a slideshow written to a video or an animated picture.
#pragma once

#include <string>
#include <vector>

#include "media/ShowExport.h"

namespace fadrix::tools {

struct TExportJob {
  std::string Out, Folder;
  std::vector<std::string> Pictures;
  media::TExportSettings Settings;
};

// The arguments after --export. Raises EUsageError for a wrong command line.
TExportJob ParseExportJob(const std::vector<std::string>& args);
// Writes the file, with a progress bar on stderr. Returns the exit status;
// raises for a failure, after which no file is left.
int RunExport(const TExportJob& job);

}  // namespace fadrix::tools
