#include "mainwin/TextFold.h"

QString foldForMatch(const QString& text) {
    QString s = text.normalized(QString::NormalizationForm_KC);
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        // ァ..ヶ and ヽヾ lie 0x60 above their hiragana; ー has none and stays.
        if ((u >= 0x30A1 && u <= 0x30F6) || u == 0x30FD || u == 0x30FE) c = QChar(char16_t(u - 0x60));
    }
    return s.toCaseFolded();
}
