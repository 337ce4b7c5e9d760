// The widgets need a QApplication.
#include <QApplication>

#include "support/QtEnvironment.h"

namespace {

const auto* const GEnvironment =
    ::testing::AddGlobalTestEnvironment(new fadrix::test::TQtEnvironment<QApplication>("fadrix_app_tests"));

}  // namespace
