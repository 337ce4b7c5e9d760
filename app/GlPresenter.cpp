#include "app/GlPresenter.h"

#include <QExposeEvent>
#include <QOpenGLExtraFunctions>
#include <QOffscreenSurface>
#include <QSurfaceFormat>
#include <algorithm>
#include <atomic>

// Desktop GL has it since 1.2; headers made for OpenGL ES may lack it.
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif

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

// Nothing but colour: a depth or stencil buffer, an alpha channel or samples
// would each cost a pass over the window on a software rasteriser.
QSurfaceFormat ColourOnly() {
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setDepthBufferSize(0);
  format.setStencilBufferSize(0);
  format.setAlphaBufferSize(0);
  format.setSamples(0);
  return format;
}

// Whether the current context is drawn by a software rasteriser.
bool SoftwareRenderer(QOpenGLContext& context) {
  const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
  const QByteArray renderer = QByteArray(name ? name : "").toLower();
  return renderer.isEmpty() || renderer.contains("llvmpipe") || renderer.contains("softpipe") ||
         renderer.contains("software") || renderer.contains("swrast");
}

std::atomic<bool> GCopyAllowed{true};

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
    p.Accelerated = !SoftwareRenderer(context);
    context.doneCurrent();
    return p;
  }();
  return probe;
}

}  // namespace

TGlPresenter::TGlPresenter(TSurfaceWindow& host, QWidget* parent,
                           std::function<std::shared_ptr<TFrameLog>()> frameLog)
    : FHost(host), FFrameLog(std::move(frameLog)) {
  setSurfaceType(QSurface::OpenGLSurface);
  setFormat(ColourOnly());
  // Clicks, the wheel and the hint belong to the host beneath.
  setFlags(flags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
  FContainer = QWidget::createWindowContainer(this, parent);
  FContainer->setAttribute(Qt::WA_TransparentForMouseEvents);
  FContainer->setFocusPolicy(Qt::NoFocus);
}

// The program goes before the context (the members' order); the texture goes
// with the context.
TGlPresenter::~TGlPresenter() = default;

bool TGlPresenter::Available() { return Probe().Available; }

bool TGlPresenter::Accelerated() { return Probe().Accelerated; }

void TGlPresenter::SetCopyAllowed(bool allowed) { GCopyAllowed = allowed; }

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

void TGlPresenter::Update() { requestUpdate(); }

void TGlPresenter::exposeEvent(QExposeEvent*) {
  // The texture still holds what was uploaded: drawing it again restores the
  // window.
  if (isExposed()) Present();
}

bool TGlPresenter::event(QEvent* e) {
  if (e->type() == QEvent::UpdateRequest) {
    Present();
    return true;
  }
  return QWindow::event(e);
}

bool TGlPresenter::MakeCurrent() {
  if (FFailed) return false;
  if (!FContext) {
    FContext = std::make_unique<QOpenGLContext>();
    FContext->setFormat(requestedFormat());
    if (!FContext->create()) {
      FFailed = true;
      return false;
    }
  }
  if (!FContext->makeCurrent(this)) return false;
  if (!FReady && !Initialize()) {
    FFailed = true;
    return false;
  }
  return true;
}

bool TGlPresenter::Initialize() {
  initializeOpenGLFunctions();
  FProgram = std::make_unique<QOpenGLShaderProgram>();
  FProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, VertexShader);
  FProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, FragmentShader);
  FProgram->bindAttributeLocation("pos", 0);
  if (!FProgram->link()) return false;
  glGenTextures(1, &FTexture);
  glBindTexture(GL_TEXTURE_2D, FTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The copy where the rasteriser is software (see the header). Not where
  // the window keeps an alpha channel: the bitmap's fourth byte is not one.
  const QSurfaceFormat made = FContext->format();
  FCopy = GCopyAllowed.load() && !FContext->isOpenGLES() && made.alphaBufferSize() <= 0 &&
          (made.majorVersion() >= 3 || FContext->hasExtension("GL_ARB_framebuffer_object")) &&
          SoftwareRenderer(*FContext);
  if (FCopy) glGenFramebuffers(1, &FFramebuffer);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  // The context is this window's alone: what is bound stays bound.
  FProgram->bind();
  FProgram->setUniformValue("surface", 0);
  FProgram->enableAttributeArray(0);
  FReady = true;
  return true;
}

void TGlPresenter::Present() {
  if (!isExposed() || !MakeCurrent()) return;
  const auto begun = TFrameClock::now();
  const std::shared_ptr<TFrameLog> log = FFrameLog ? FFrameLog() : nullptr;
  {
    const TCanvasLock lock = FHost.LockSurface();
    const TBitmap& surface = FHost.Surface();
    const int w = surface.Width(), h = surface.Height();
    if (log) log->Taken();
    if (w > 0 && h > 0) {
      if (w != FTextureWidth || h != FTextureHeight) {
        Allocate(surface);
      } else {
        const int top = std::max(FChangedTop, 0), bottom = std::min(FChangedBottom, h);
        if (top < bottom) Upload(surface, top, bottom);
      }
    }
    FChangedTop = FChangedBottom = 0;
  }
  const qreal ratio = devicePixelRatio();
  Draw(qRound(width() * ratio), qRound(height() * ratio));
  FContext->swapBuffers(this);
  FPresented = true;
  if (log) {
    const auto shown = TFrameClock::now();
    log->Shown(shown, shown - begun);
  }
}

void TGlPresenter::Allocate(const TBitmap& surface) {
  const int w = surface.Width(), h = surface.Height();
  FTextureWidth = w;
  FTextureHeight = h;
  if (FCopy) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, FTexture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, FContext->defaultFramebufferObject());
    if (complete) {
      Upload(surface, 0, h);
      return;
    }
    FCopy = false;
  }
  // Bits() holds the bottom row first, as GL counts rows.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, surface.Bits());
}

void TGlPresenter::Upload(const TBitmap& surface, int top, int bottom) {
  const int w = surface.Width(), h = surface.Height();
  if (FCopy) {
    // Texture row y is surface row y: GL's bottom row is the window's top
    // one in the blit. The bitmap's rows go bottom-up, so one row a call.
    for (int y = top; y < bottom; ++y)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, 1, GL_BGRA, GL_UNSIGNED_BYTE, surface.ScanLine(y));
    return;
  }
  // Rows top .. bottom-1 lie in memory from row bottom-1 on, GL rows
  // h-bottom .. h-top-1.
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h - bottom, w, bottom - top, GL_RGBA, GL_UNSIGNED_BYTE,
                  surface.ScanLine(bottom - 1));
}

void TGlPresenter::Draw(int framebufferWidth, int framebufferHeight) {
  const int w = FTextureWidth, h = FTextureHeight;
  // A pass over every pixel costs as much as the draw itself on a software
  // rasteriser: clear only where the surface does not reach.
  if (w < framebufferWidth || h < framebufferHeight) {
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (w == 0 || h == 0) return;
  if (FCopy) {
    // The texture's first row to the window's top row, 1:1.
    const GLuint window = FContext->defaultFramebufferObject();
    QOpenGLExtraFunctions& f = *FContext->extraFunctions();
    f.glBindFramebuffer(GL_READ_FRAMEBUFFER, FFramebuffer);
    f.glBlitFramebuffer(0, 0, w, h, 0, framebufferHeight, w, framebufferHeight - h, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
    f.glBindFramebuffer(GL_FRAMEBUFFER, window);
    return;
  }
  // The surface's top-left pixel on the window's top-left one, 1:1.
  glViewport(0, framebufferHeight - h, w, h);
  static const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
  FProgram->setAttributeArray(0, GL_FLOAT, quad, 2);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

QImage TGlPresenter::GrabFramebuffer() {
  if (!FPresented || !MakeCurrent()) return {};
  const qreal ratio = devicePixelRatio();
  const int w = qRound(width() * ratio), h = qRound(height() * ratio);
  // The back buffer is drawn again as it was swapped; what is on the screen
  // stays.
  Draw(w, h);
  QImage image(w, h, QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  // GL's rows go bottom-up.
  return image.mirrored().convertToFormat(QImage::Format_RGB32);
}

}  // namespace fadrix::app
