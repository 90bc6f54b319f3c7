#include "platform/ui/AppSetup.h"
#include "platform/ui/ProgramStyle.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace ui {

void setUpApplication(QApplication& app) {
    // The windows ask for the Windows font by name; IPA P Gothic is its
    // proportional counterpart here.
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPA Pゴシック"));
    app.setStyle(new ProgramStyle(app.style()->name()));
    followFocus();
    app.setFont(programFont());
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* qt = new QTranslator(&app);
    if (qt->load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qt);
    app.setQuitOnLastWindowClosed(false);
}

} // namespace ui
