// TGlPresenter: shows a host's surface through OpenGL.
//
// A native child window that covers its host, with a context of its own that
// draws straight into it: one texture upload per frame (the rows that
// changed, straight from the bitmap's memory), the texture into the window's
// back buffer 1:1 with nearest sampling, one swap. No framebuffer of Qt's
// sits between, and the window is not composed with the rest of the
// top-level window. Every pixel on the screen is the surface's pixel.
//
// Two ways into the back buffer. A graphics processor draws a quad: the
// bitmap's bottom-up rows are GL's own row order, so they go up in one call,
// as they are (B, G, R, x), and the shader swaps the bytes, which needs no
// BGRA extension. A software rasteriser shades a quad pixel by pixel (several
// times the raster path's cost) but copies memory for a blit of its own pixel
// format that is 1:1 and keeps the rows' order in memory: there the rows go
// up as BGRA one by one, top row first, and are blitted.
//
// Input passes through to the host.
//
// Threads: the user-interface thread only. MarkChanged takes device rows of
// the surface; Present locks the surface while it uploads.
#pragma once

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <memory>

#include "control/FrameLog.h"
#include "control/SurfaceWindow.h"

namespace fadrix::app {

class TGlPresenter : public QWindow, protected QOpenGLFunctions {
  Q_OBJECT

 public:
  // Embeds itself into `parent` (in a container that covers it; the
  // container owns this window). `frameLog` gives the log its frames go to,
  // or null.
  TGlPresenter(TSurfaceWindow& host, QWidget* parent, std::function<std::shared_ptr<TFrameLog>()> frameLog);
  ~TGlPresenter() override;

  // The container in the host: place it over the host.
  QWidget* Widget() const { return FContainer; }

  // Rows [top, bottom) of the surface changed: upload them with the next
  // present.
  void MarkChanged(int top, int bottom);
  // Draws what changed now and swaps; until the window is exposed, when it
  // is.
  void Present();
  // Presents on the next pass of the event loop.
  void Update();

  // What the window's framebuffer holds after the last present, read back
  // from it (device pixels; null before the first present).
  QImage GrabFramebuffer();

  // Whether this system gives an OpenGL context (asked once).
  static bool Available();
  // Whether that context is drawn by a graphics processor: a software
  // rasteriser (llvmpipe and the like) shows frames slower than the plain
  // copy into the backing store, so it is never chosen by itself.
  static bool Accelerated();
  // Whether presenters made from now on may copy the surface into the window
  // where the rasteriser copies faster than it draws (on by default); off:
  // always the quad.
  static void SetCopyAllowed(bool allowed);

 protected:
  void exposeEvent(QExposeEvent* e) override;
  bool event(QEvent* e) override;

 private:
  bool MakeCurrent();
  bool Initialize();
  void Allocate(const TBitmap& surface);
  void Upload(const TBitmap& surface, int top, int bottom);
  void Draw(int framebufferWidth, int framebufferHeight);

  TSurfaceWindow& FHost;
  std::function<std::shared_ptr<TFrameLog>()> FFrameLog;
  QPointer<QWidget> FContainer;
  std::unique_ptr<QOpenGLContext> FContext;
  std::unique_ptr<QOpenGLShaderProgram> FProgram;  // after the context: goes first
  GLuint FTexture = 0;
  GLuint FFramebuffer = 0;  // FTexture's, for the copy
  bool FCopy = false;       // copied with a blit, rows top-down; else drawn as a quad
  int FTextureWidth = 0, FTextureHeight = 0;
  int FChangedTop = 0, FChangedBottom = 0;  // rows to upload; empty when equal
  bool FReady = false;    // the context, the program and the texture are made
  bool FFailed = false;   // they cannot be: the window stays black
  bool FPresented = false;
};

}  // namespace fadrix::app
