/*
 * Runs poppler's pdfinfo, pdffonts and pdftotext on a file and gathers their output into a
 * PdfText. A field stays empty or 0 when a tool's output lacks what is looked for.
 */
#include "tests/support/PdfText.h"
#include "tests/support/ProgramRun.h"
#include <QRegularExpression>

PdfText readPdf(const QString& path) {
    PdfText pdf;
    const ProgramRun info = runProgram(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.out);
    if (pages.hasMatch()) pdf.pages = pages.captured(1).toInt();
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+ x [0-9.]+)")).match(info.out);
    if (size.hasMatch()) pdf.pageSize = size.captured(1);
    // A table under two header lines: the name comes first on each line.
    const QStringList fontLines = runProgram(QStringLiteral("pdffonts"), {path}).out.split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < fontLines.size(); ++i)
        if (!fontLines[i].trimmed().isEmpty()) pdf.fonts.append(fontLines[i].section(QLatin1Char(' '), 0, 0));
    // Pages end with a form feed.
    const ProgramRun text = runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    pdf.text = text.out.split(QLatin1Char('\f'));
    // The text ends with a form feed after the last page, which would leave one empty piece.
    if (!pdf.text.isEmpty() && pdf.text.last().trimmed().isEmpty()) pdf.text.removeLast();
    // Each page is copied, so text keeps its layout while words gets the stripped form.
    for (QString page : pdf.text) {
        page.remove(QRegularExpression(QStringLiteral("\\s+")));
        pdf.words.append(page.replace(QChar(0x301C), QChar(0xFF5E)));
    }
    return pdf;
}
