#include "app/ScreenAwake.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QPointer>
#include <utility>

namespace fadrix::app {

namespace {

const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");

// Without an address libdbus would try to launch a bus of its own.
bool SessionBusConfigured() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

void SendUnInhibit(QDBusConnection bus, uint cookie) {
  QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
  call << cookie;
  bus.send(call);
}

}  // namespace

TScreenAwake::TScreenAwake(QObject* parent) : QObject(parent) {}

TScreenAwake::~TScreenAwake() { Release(); }

QDBusConnection& TScreenAwake::Bus() {
  if (!FBus)
    FBus = SessionBusConfigured() ? QDBusConnection::sessionBus()
                                  : QDBusConnection(QStringLiteral("fadrix-no-session-bus"));
  return *FBus;
}

void TScreenAwake::SetBus(const QDBusConnection& bus) {
  Release();
  ++FGeneration;
  FPending = false;
  FBus = bus;
  Sync();
}

void TScreenAwake::SetWanted(bool wanted) {
  if (wanted == FWanted) return;
  FWanted = wanted;
  Sync();
}

void TScreenAwake::Sync() {
  if (!FWanted) {
    Release();
    return;
  }
  if (FPending || FCookie) return;
  QDBusConnection& bus = Bus();
  if (!bus.isConnected()) {
    Unavailable(tr("没有会话总线"));
    return;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
  call << QStringLiteral("DODave") << tr("幻灯片放映中");
  FPending = true;
  // The watcher outlives this object if need be: a grant that arrives after
  // the object has gone, or for a replaced bus, is handed back at once.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, CallTimeoutMs));
  QPointer<TScreenAwake> self(this);
  connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
          [self, bus, generation = FGeneration](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<uint> reply = *w;
            const bool current = self && generation == self->FGeneration;
            if (!current) {
              if (!reply.isError()) SendUnInhibit(bus, reply.value());
              return;
            }
            self->FPending = false;
            if (reply.isError()) {
              self->Unavailable(reply.error().message());
              return;
            }
            self->FCookie = reply.value();
            // The wish may have gone while the call was under way.
            if (!self->FWanted) self->Release();
          });
}

// UnInhibit is sent without waiting for its reply.
void TScreenAwake::Release() {
  if (!FCookie || !FBus) return;
  SendUnInhibit(*FBus, *std::exchange(FCookie, std::nullopt));
}

void TScreenAwake::Unavailable(const QString& reason) {
  if (FReported) return;
  FReported = true;
  if (OnUnavailable) OnUnavailable(reason);
}

}  // namespace fadrix::app
