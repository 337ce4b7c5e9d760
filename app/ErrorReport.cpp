/*
 * Turns exceptions into text and passes errors and warnings to replaceable callbacks, with a
 * message box wherever the callback is empty. ReportError gets its text from ErrorMessage, while
 * ShowWarning takes it ready made. The two callbacks are separate and held without a lock.
 */
#include "app/ErrorReport.h"

#include <QApplication>
#include <QMessageBox>

namespace fadrix::app {

namespace {

TErrorReporter& Reporter() {
  static TErrorReporter reporter;
  return reporter;
}

TErrorReporter& WarningReporter() {
  static TErrorReporter reporter;
  return reporter;
}

}  // namespace

TErrorReporter SetWarningReporter(TErrorReporter reporter) {
  return std::exchange(WarningReporter(), std::move(reporter));
}

void ShowWarning(const QString& text) {
  if (WarningReporter()) {
    WarningReporter()(text);
    return;
  }
  QMessageBox::warning(QApplication::activeWindow(), QApplication::applicationName(), text, QMessageBox::Cancel);
}

TErrorReporter SetErrorReporter(TErrorReporter reporter) { return std::exchange(Reporter(), std::move(reporter)); }

QString ErrorMessage(std::exception_ptr error) {
  try {
    // Rethrowing a null pointer is undefined, so a null error skips this and ends as the unknown
    // error below, like exceptions not derived from std::exception.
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
  QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), message);
}

}  // namespace fadrix::app
