#pragma once
#include <QString>
#include <QStringList>

// A PDF file read back as a reader would see it, through poppler's tools.
struct PdfText {
    int pages = 0;
    // Each page's text, laid out as on the page.
    QStringList text;
    // The same without any blank, and with the wave dash the tools write for
    // ～ turned back: what a page says, whatever the spacing of its layout.
    QStringList words;
    // "595 x 842" for A4 portrait, in whole points.
    QString pageSize;
    // The names of the fonts the file holds.
    QStringList fonts;
};

PdfText readPdf(const QString& path);
