// TShmPresenter: puts pixels into an X11 window straight from the memory of
// the bitmaps that hold them.
//
// The bitmaps keep their pixels in memory files (TBitmap::SetShareable) that
// the X server maps (MIT-SHM 1.2), so a frame reaches the server with no copy
// on this side: the server copies it once into the window. A bitmap's rows
// lie bottom-up and an X image's top-down, so each row goes in a put of its
// own. The server copies the pixels after the puts are sent, while the next
// frame is being composed; Finish asks it for an answer, which comes after
// it has handled every put before, and whoever draws into the bitmaps next
// waits for that answer first (Wait).
//
// Qt's own connection carries the puts, so that they and Qt's flushes of its
// backing store reach the server in the order made.
//
// Threads: the user-interface thread, but for Wait.
#pragma once

#include <QtGui/qwindowdefs.h>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Bitmap.h"

namespace fadrix::app {

class TShmPresenter {
 public:
  // Null unless the program runs on X11 and its server maps memory files.
  static std::unique_ptr<TShmPresenter> Make();
  ~TShmPresenter();
  TShmPresenter(const TShmPresenter&) = delete;
  TShmPresenter& operator=(const TShmPresenter&) = delete;

  // Whether puts of `bitmap` into `window` can be made: the window takes
  // 24-bit pixels in the bitmaps' byte order and the server has mapped the
  // bitmap's memory file (mapped here on first use).
  bool CanPut(WId window, const TBitmap& bitmap);
  // Rows of `from` (inside the bitmap) into the window, the top-left pixel
  // at `to` (window pixels). After CanPut said yes.
  void Put(WId window, const TBitmap& bitmap, const TRect& from, TPoint to);
  // Asks the server to answer once it has handled every put made so far,
  // without waiting for the answer.
  void Finish();
  // Any thread: returns when the server has answered the last Finish, so the
  // bitmaps put before it may be drawn again.
  void Wait();

 private:
  struct TConnection;
  explicit TShmPresenter(std::unique_ptr<TConnection> connection);
  struct TSegment {
    std::uint64_t Serial;
    std::uint32_t Id;
    bool Mapped;
  };
  const TSegment* Segment(const TBitmap& bitmap);

  std::unique_ptr<TConnection> FConnection;
  // The window last put into and whether it takes the pixels; its drawing
  // state.
  WId FWindow = 0;
  bool FWindowFits = false;
  std::uint32_t FGc = 0;
  // The memory files the server maps, the newest last: a few, as a file
  // freed here stays in memory while the server maps it.
  std::vector<TSegment> FSegments;
  std::mutex FWaitMutex;
  std::optional<unsigned int> FAnswer;  // the request to be answered; guarded by FWaitMutex
};

}  // namespace fadrix::app
