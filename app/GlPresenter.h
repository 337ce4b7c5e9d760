// TGlPresenter: shows a host's surface through OpenGL.
//
// A child widget that covers its host and draws the host's surface into it
// 1:1: one texture upload per frame (the rows that changed, as they lie in
// memory), then one quad with nearest sampling, so every pixel on the screen
// is the surface's pixel. The bitmap's bottom-up rows are GL's own row order,
// so nothing is flipped; the bytes go up as they are (B, G, R, x) and the
// shader swaps them, which needs no BGRA extension. Mouse events pass through
// to the host.
//
// Threads: the user-interface thread only. MarkChanged takes device rows of
// the surface; paintGL locks the surface while it uploads.
#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <functional>
#include <memory>

#include "control/SurfaceWindow.h"

namespace fadrix::app {

class TGlPresenter : public QOpenGLWidget, protected QOpenGLFunctions {
  Q_OBJECT

 public:
  // `taken` runs under the surface lock just before the surface is uploaded.
  TGlPresenter(TSurfaceWindow& host, QWidget* parent, std::function<void()> taken);
  ~TGlPresenter() override;

  // Rows [top, bottom) of the surface changed: upload them with the next
  // paint.
  void MarkChanged(int top, int bottom);

  // Whether this system gives an OpenGL context (asked once).
  static bool Available();
  // Whether that context is drawn by a graphics processor: a software
  // rasteriser (llvmpipe and the like) shows frames many times slower than
  // the plain copy into the backing store, so it is never chosen by itself.
  static bool Accelerated();

 protected:
  void initializeGL() override;
  void paintGL() override;

 private:
  void ReleaseGL();

  TSurfaceWindow& FHost;
  std::function<void()> FTaken;
  std::unique_ptr<QOpenGLShaderProgram> FProgram;
  GLuint FTexture = 0;
  int FTextureWidth = 0, FTextureHeight = 0;
  int FChangedTop = 0, FChangedBottom = 0;  // rows to upload; empty when equal
  bool FReady = false;
};

}  // namespace fadrix::app
