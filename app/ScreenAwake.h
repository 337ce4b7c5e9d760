// TScreenAwake: keeps the screen saver and the display's power saving away
// while the show runs by itself, through the desktop's
// org.freedesktop.ScreenSaver service (Inhibit / UnInhibit) on the session
// bus.
//
// Every call is asynchronous with a timeout: a slow, hung or missing service
// never holds the interface thread. At most one Inhibit call is pending; the
// cookie is held exactly while the service has granted an inhibition that is
// still wanted. When no service answers, OnUnavailable is raised once and
// the program goes on; a later wish tries again, quietly.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace fadrix::app {

class TScreenAwake : public QObject {
  Q_OBJECT

 public:
  static constexpr int CallTimeoutMs = 3000;

  // Uses the session bus, connected on the first wish; with no session bus
  // configured (no address, no $XDG_RUNTIME_DIR/bus) none is tried.
  explicit TScreenAwake(QObject* parent = nullptr);
  // Releases an inhibition it holds.
  ~TScreenAwake() override;

  // Another bus (a private one in a test); an inhibition on the old bus is
  // released first.
  void SetBus(const QDBusConnection& bus);

  // Whether the screen should stay awake now.
  void SetWanted(bool wanted);
  bool Wanted() const { return FWanted; }
  bool Inhibited() const { return FCookie.has_value(); }

  // No service granted the inhibition; `reason` is the bus's message.
  std::function<void(const QString& reason)> OnUnavailable;

 private:
  void Sync();
  void Release();
  void Unavailable(const QString& reason);
  QDBusConnection& Bus();

  std::optional<QDBusConnection> FBus;
  bool FWanted = false;
  bool FPending = false;  // an Inhibit call is under way
  bool FReported = false;
  std::optional<uint> FCookie;
  quint64 FGeneration = 0;  // replies from a replaced bus are dropped
};

}  // namespace fadrix::app
