#pragma once

class QApplication;

namespace ui {

// Style, focus ring, fonts and the Japanese translation of Qt's standard buttons; call right
// after QApplication exists and before any window.
void setUpApplication(QApplication& app);

} // namespace ui
