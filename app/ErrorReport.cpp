#include "app/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>
#include <mutex>
#include <stdexcept>

namespace fadrix::app {

namespace {

TErrorReporter& Reporter() {
  static TErrorReporter reporter;
  return reporter;
}

}  // namespace

TErrorReporter SetErrorReporter(TErrorReporter reporter) { return std::exchange(Reporter(), std::move(reporter)); }

QString ErrorMessage(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
  }
  return QStringLiteral("Unknown error");
}

void ReportError(std::exception_ptr error) {
  const QString message = ErrorMessage(error);
  if (Reporter()) {
    Reporter()(message);
    return;
  }
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(), message);
}

}  // namespace fadrix::app
