// The application's default error report: the message of an error that left
// a handler, shown in a message box while the program goes on.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace fadrix::app {

using TErrorReporter = std::function<void(const QString& message)>;

// Replaces the report (tests record the messages); returns the previous one.
// A null reporter restores the message box.
TErrorReporter SetErrorReporter(TErrorReporter reporter);

// The program's one message of its own, a warning with a single Cancel
// button; the same kind of replacement as for errors.
TErrorReporter SetWarningReporter(TErrorReporter reporter);
void ShowWarning(const QString& text);

// The text of an error, for a report.
QString ErrorMessage(std::exception_ptr error);
void ReportError(std::exception_ptr error);

// Runs f; an error it raises goes to the report instead of to the caller.
template <typename F>
void Guarded(F&& f) noexcept {
  try {
    std::forward<F>(f)();
  } catch (...) {
    ReportError(std::current_exception());
  }
}

}  // namespace fadrix::app
