#include "app/GlPresenter.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <algorithm>

namespace fadrix::app {

namespace {

const char* const VertexShader =
    "attribute vec2 pos;\n"
    "varying vec2 uv;\n"
    "void main() {\n"
    "  uv = pos * 0.5 + 0.5;\n"
    "  gl_Position = vec4(pos, 0.0, 1.0);\n"
    "}\n";

// Texel centres must be hit exactly also at 4K: high precision where the
// context distinguishes it.
const char* const FragmentShader =
    "#ifdef GL_ES\n"
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "#endif\n"
    "varying vec2 uv;\n"
    "uniform sampler2D surface;\n"
    "void main() { gl_FragColor = vec4(texture2D(surface, uv).bgr, 1.0); }\n";

}  // namespace

TGlPresenter::TGlPresenter(TSurfaceWindow& host, QWidget* parent, std::function<void()> taken)
    : QOpenGLWidget(parent), FHost(host), FTaken(std::move(taken)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

TGlPresenter::~TGlPresenter() {
  ReleaseGL();
  // QOpenGLWidget's destructor destroys the context after this one has run.
  if (QOpenGLContext* c = context()) disconnect(c, nullptr, this, nullptr);
}

namespace {
struct TGlProbe {
  bool Available = false;
  bool Accelerated = false;
};

const TGlProbe& Probe() {
  static const TGlProbe probe = [] {
    TGlProbe p;
    QOpenGLContext context;
    if (!context.create()) return p;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface)) return p;
    p.Available = true;
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    const QByteArray renderer = QByteArray(name ? name : "").toLower();
    p.Accelerated = !renderer.isEmpty() && !renderer.contains("llvmpipe") && !renderer.contains("softpipe") &&
                    !renderer.contains("software") && !renderer.contains("swrast");
    context.doneCurrent();
    return p;
  }();
  return probe;
}
}  // namespace

bool TGlPresenter::Available() { return Probe().Available; }

bool TGlPresenter::Accelerated() { return Probe().Accelerated; }

void TGlPresenter::MarkChanged(int top, int bottom) {
  if (top >= bottom) return;
  if (FChangedTop >= FChangedBottom) {
    FChangedTop = top;
    FChangedBottom = bottom;
  } else {
    FChangedTop = std::min(FChangedTop, top);
    FChangedBottom = std::max(FChangedBottom, bottom);
  }
}

void TGlPresenter::ReleaseGL() {
  if (!FReady) return;
  makeCurrent();
  if (FTexture) glDeleteTextures(1, &FTexture);
  FTexture = 0;
  FProgram.reset();
  doneCurrent();
  FReady = false;
}

void TGlPresenter::initializeGL() {
  initializeOpenGLFunctions();
  // A context that was replaced (the widget moved to another window) starts
  // over with nothing of the old one.
  FTexture = 0;
  FTextureWidth = FTextureHeight = 0;
  FProgram = std::make_unique<QOpenGLShaderProgram>();
  FProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, VertexShader);
  FProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentShader);
  FProgram->bindAttributeLocation("pos", 0);
  FReady = FProgram->link();
  glGenTextures(1, &FTexture);
  glBindTexture(GL_TEXTURE_2D, FTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TGlPresenter::ReleaseGL, Qt::DirectConnection);
}

void TGlPresenter::paintGL() {
  const int fboWidth = qRound(width() * devicePixelRatioF()), fboHeight = qRound(height() * devicePixelRatioF());
  if (!FReady) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  glBindTexture(GL_TEXTURE_2D, FTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  int w, h;
  {
    const TCanvasLock lock = FHost.LockSurface();
    const TBitmap& surface = FHost.Surface();
    w = surface.Width();
    h = surface.Height();
    if (FTaken) FTaken();
    if (w == 0 || h == 0) return;
    if (w != FTextureWidth || h != FTextureHeight) {
      // Bits() holds the bottom row first, as GL counts rows.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, surface.Bits());
      FTextureWidth = w;
      FTextureHeight = h;
    } else {
      const int top = std::max(FChangedTop, 0), bottom = std::min(FChangedBottom, h);
      // Rows top .. bottom-1 lie in memory from row bottom-1 on, GL rows
      // h-bottom .. h-top-1.
      if (top < bottom)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h - bottom, w, bottom - top, GL_RGBA, GL_UNSIGNED_BYTE,
                        surface.ScanLine(bottom - 1));
    }
    FChangedTop = FChangedBottom = 0;
  }
  // A pass over every pixel costs as much as the draw itself on a software
  // rasteriser: clear only where the surface does not reach.
  if (w < fboWidth || h < fboHeight) {
    glViewport(0, 0, fboWidth, fboHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The surface's top-left pixel on the framebuffer's top-left one, 1:1.
  glViewport(0, fboHeight - h, w, h);
  glDisable(GL_BLEND);
  FProgram->bind();
  static const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  FProgram->enableAttributeArray(0);
  FProgram->setAttributeArray(0, GL_FLOAT, quad, 2);
  FProgram->setUniformValue("surface", 0);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  FProgram->disableAttributeArray(0);
  FProgram->release();
}

}  // namespace fadrix::app
