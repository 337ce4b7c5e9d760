/*
 * Builds the key help as one translated string; its translation context is TMainForm, so a
 * catalogue entry filed under another context would leave the Chinese text in place.
 */
#include "app/Keys.h"

#include <QCoreApplication>

namespace fadrix::app {

QString KeyHelpText() {
  return QCoreApplication::translate("fadrix::app::TMainForm",
                                     "空格: 暂停/继续\n"
                                     "右/PageDown: 下一张\n"
                                     "左/PageUp: 上一张\n"
                                     "Home/End: 第一张/最后一张\n"
                                     "I: 图片名称和位置\n"
                                     "F11/Enter: 全屏\n"
                                     "Esc: 退出全屏");
}

}  // namespace fadrix::app
