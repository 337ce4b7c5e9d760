/*
 * Sends bitmap rows to an X11 window as shared-memory puts, or compiles to stubs that report no
 * support where the build lacks the xcb library for it. A frame goes through CanPut, which
 * prepares the graphics context and the server's mapping, then Put for each area, then Finish;
 * Wait comes before the bitmaps are drawn into again. CanPut and Put find a bitmap's mapping
 * through the same short list, kept in order of last use. The number of the awaited answer is the
 * state shared between threads, and a mutex guards it.
 */
#include "app/ShmPresenter.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

#if FADRIX_HAVE_XCB_SHM
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#endif

namespace fadrix::app {

#if FADRIX_HAVE_XCB_SHM

// Wraps the xcb pointer so that the header needs no xcb types. It does not own the connection,
// which is Qt's and is never closed here.
struct TShmPresenter::TConnection {
  xcb_connection_t* X;
};

namespace {

// X coordinates and image sizes are 16-bit.
bool Fits16(long long v) { return v >= 0 && v <= 32767; }

// xcb allocates its replies with malloc, so they must go back through free and not delete.
template <class T>
struct TFree {
  void operator()(T* p) const { std::free(p); }
};
template <class T>
using TReply = std::unique_ptr<T, TFree<T>>;

// The window's pixels are 32 bits holding 24 of colour, blue in the lowest
// byte, as a bitmap's: then the fourth byte does not matter.
bool TakesBitmapPixels(xcb_connection_t* c, xcb_window_t window) {
  // Each of these calls waits for the server. CanPut keeps the result in FWindowFits, so the cost
  // comes once per change of window.
  const TReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  const TReply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
  if (!geometry || !attributes || geometry->depth != 24) return false;
  const xcb_setup_t* setup = xcb_get_setup(c);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return false;
  bool format = false;
  // Depth 24 does not settle the layout: a server may pack such pixels into 3 bytes, and rows of
  // 4-byte pixels would then be misread.
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == 24) format = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
  if (!format) return false;
  // The window gives only its visual's id, so the masks have to be looked up through every screen
  // and depth. A visual that is not found counts as unfit.
  for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s))
    for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
      if (d.data->depth != 24) continue;
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
        if (v.data->visual_id == attributes->visual)
          return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
                 v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
    }
  return false;
}

}  // namespace

std::unique_ptr<TShmPresenter> TShmPresenter::Make() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c || xcb_connection_has_error(c)) return nullptr;
  // This answer belongs to xcb's own cache and must not be freed, unlike the replies held in
  // TReply.
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
  if (!shm || !shm->present) return nullptr;
  // A major version of 1 needs a minor of at least 2, and a higher major passes outright: 1.1 is
  // refused, 1.2 and 2.0 are taken.
  const TReply<xcb_shm_query_version_reply_t> version(
      xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
  // Memory files came with 1.2.
  if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 2))
    return nullptr;
  // A frame of 4K rows is 86 KB of requests. In the default buffer the
  // puts wait for the server to read most of them, which is its copying;
  // the system caps the size asked for.
  const int buffer = 4 << 20;
  // The result is ignored because a refusal only leaves the smaller buffer. The figure above is
  // 2160 rows of one 40-byte request each, 86400 bytes.
  setsockopt(xcb_get_file_descriptor(c), SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
  return std::unique_ptr<TShmPresenter>(new TShmPresenter(std::make_unique<TConnection>(TConnection{c})));
}

TShmPresenter::TShmPresenter(std::unique_ptr<TConnection> connection) : FConnection(std::move(connection)) {}

TShmPresenter::~TShmPresenter() {
  // The connection goes with the application.
  if (!qGuiApp) return;
  Wait();
  xcb_connection_t* c = FConnection->X;
  // An entry whose attach failed has an id the server does not know, so detaching it would be an
  // error.
  for (const TSegment& s : FSegments)
    if (s.Mapped) xcb_shm_detach(c, s.Id);
  if (FGc) xcb_free_gc(c, FGc);
  xcb_flush(c);
}

// Finds or makes the mapping for the bitmap's memory and moves it to the end of the list. With A,
// B, C held, using A gives B, C, A, and a new D then drops B. The pointer returned is good only
// until the next call, which may move or erase entries.
const TShmPresenter::TSegment* TShmPresenter::Segment(const TBitmap& bitmap) {
  const auto block = bitmap.SharedBlock();
  if (!block) return nullptr;
  // Blocks are matched by serial and not by file number, since the system hands out a closed
  // number again.
  for (auto it = FSegments.begin(); it != FSegments.end(); ++it)
    if (it->Serial == block->Serial) {
      std::rotate(it, it + 1, FSegments.end());
      return &FSegments.back();
    }
  xcb_connection_t* c = FConnection->X;
  constexpr std::size_t kMostSegments = 3;
  if (FSegments.size() >= kMostSegments) {
    // Puts already sent from this mapping still complete, because the server handles the detach
    // after them.
    if (FSegments.front().Mapped) xcb_shm_detach(c, FSegments.front().Id);
    FSegments.erase(FSegments.begin());
  }
  TSegment s{block->Serial, xcb_generate_id(c), false};
  // The request takes the file number and closes it once sent.
  const int fd = dup(block->Fd);
  if (fd >= 0) {
    // The checked form waits for the server's verdict, so a refusal is known before any put relies
    // on the mapping. The last argument asks for a read-only mapping.
    const TReply<xcb_generic_error_t> error(xcb_request_check(c, xcb_shm_attach_fd_checked(c, s.Id, fd, 1)));
    s.Mapped = !error;
  }
  // A failed mapping is stored too, so the attempt is not repeated for each frame while the entry
  // stays in the list.
  FSegments.push_back(s);
  return &FSegments.back();
}

bool TShmPresenter::CanPut(WId window, const TBitmap& bitmap) {
  xcb_connection_t* c = FConnection->X;
  if (xcb_connection_has_error(c) || window == 0) return false;
  if (window != FWindow) {
    // The graphics context was made for the previous window, so a change of window replaces it; 0
    // means there is none.
    if (FGc) xcb_free_gc(c, FGc);
    FGc = 0;
    FWindow = window;
    FWindowFits = TakesBitmapPixels(c, xcb_window_t(window));
    if (FWindowFits) {
      FGc = xcb_generate_id(c);
      const std::uint32_t noExposures = 0;
      xcb_create_gc(c, FGc, xcb_window_t(window), XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    }
  }
  // The size limit also keeps the 16-bit casts in Put from cutting anything off.
  if (!FWindowFits || bitmap.Width() > 32767 || bitmap.Height() > 32767) return false;
  const TSegment* s = Segment(bitmap);
  return s && s->Mapped;
}

void TShmPresenter::Put(WId window, const TBitmap& bitmap, const TRect& from, TPoint to) {
  // What cannot be put is dropped without a report. The sums are taken in 64 bits, so they cannot
  // overflow before the test: x 32000 with a width of 1000 gives 33000 and is refused.
  const TSegment* s = Segment(bitmap);
  if (!s || !s->Mapped || from.IsEmpty() || !Fits16(to.x) || !Fits16(to.y) ||
      !Fits16(std::int64_t(to.x) + from.Width()) || !Fits16(std::int64_t(to.y) + from.Height()))
    return;
  xcb_connection_t* c = FConnection->X;
  const int h = bitmap.Height();
  for (int y = from.Top; y < from.Bottom; ++y)
    xcb_shm_put_image(c, xcb_drawable_t(window), FGc, std::uint16_t(bitmap.Width()), std::uint16_t(h),
                      std::uint16_t(from.Left), std::uint16_t(h - 1 - y), std::uint16_t(from.Width()), 1,
                      std::int16_t(to.x), std::int16_t(to.y + y - from.Top), 24, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, s->Id,
                      0);
}

void TShmPresenter::Finish() {
  xcb_connection_t* c = FConnection->X;
  // Any request with a reply will do: the server answers in order.
  const unsigned int answer = xcb_get_input_focus(c).sequence;
  xcb_flush(c);
  std::lock_guard lock(FWaitMutex);
  // The newer answer comes after the older one.
  if (FAnswer) xcb_discard_reply(c, *FAnswer);
  FAnswer = answer;
}

// The lock is held while waiting, so a Finish on another thread blocks until the answer is in. A
// second Wait finds FAnswer empty and returns at once. A broken connection gives a null reply,
// which free accepts, so the wait ends then too.
void TShmPresenter::Wait() {
  std::lock_guard lock(FWaitMutex);
  if (!FAnswer) return;
  free(xcb_get_input_focus_reply(FConnection->X, xcb_get_input_focus_cookie_t{*FAnswer}, nullptr));
  FAnswer.reset();
}

#else

// The type needs a definition even when empty, because destroying the unique_ptr to it requires a
// complete type.
struct TShmPresenter::TConnection {};

// With Make returning null and the constructor private, no object exists in this build; the
// members below are there so that callers link.
std::unique_ptr<TShmPresenter> TShmPresenter::Make() { return nullptr; }
TShmPresenter::TShmPresenter(std::unique_ptr<TConnection> connection) : FConnection(std::move(connection)) {}
TShmPresenter::~TShmPresenter() = default;
const TShmPresenter::TSegment* TShmPresenter::Segment(const TBitmap&) { return nullptr; }
bool TShmPresenter::CanPut(WId, const TBitmap&) { return false; }
void TShmPresenter::Put(WId, const TBitmap&, const TRect&, TPoint) {}
void TShmPresenter::Finish() {}
void TShmPresenter::Wait() {}

#endif

}  // namespace fadrix::app
