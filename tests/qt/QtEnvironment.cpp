// Text in drawings needs Qt's fonts, which need a QGuiApplication.
#include <QGuiApplication>

#include "support/QtEnvironment.h"

namespace {

const auto* const GEnvironment =
    ::testing::AddGlobalTestEnvironment(new fadrix::test::TQtEnvironment<QGuiApplication>("fadrix_qt_tests"));

}  // namespace
