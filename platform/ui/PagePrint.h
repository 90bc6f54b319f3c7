#pragma once
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace ui {

// What a printed page says above its content: the window and what it shows
// (format or chart), then the tab, category and period.
struct PageHeading {
    QString title;
    QString details;
};

// Content laid out on A4 pages: the printing code draws the heading and the
// page numbers, the source what lies between them.
class PageSource {
public:
    virtual ~PageSource() = default;
    // Whether the content wants the long side across, given how wide (in
    // points) a portrait page's body is.
    virtual bool landscape(double portraitWidthPt) const = 0;
    // Lays the content out on bodies of this rectangle, in the painter's
    // device units; returns the number of pages (at least one).
    virtual int layout(QPainter& p, const QRectF& body) = 0;
    virtual void paint(QPainter& p, int page, const QRectF& body) = 0;
};

enum class PrintResult { Done, Cancelled, Failed };

// The A4 page the source wants: portrait when its content fits across,
// else landscape.
QPageLayout pageLayoutFor(const PageSource& source);

// Paints every page on the device as its page layout stands, each with the
// heading on top and "n / m" at the foot. progress(done, total) is told
// after each page and returns false to stop.
PrintResult paintPages(QPagedPaintDevice& device, PageSource& source, const PageHeading& heading,
                       const std::function<bool(int done, int total)>& progress = {});

// "印刷": the print dialog, then the pages on the printer chosen, with a
// progress window that can cancel. Failures are told to the user.
void printPages(QWidget* parent, PageSource& source, const PageHeading& heading);

// "PDF出力": the save dialog, then the pages into that PDF file, whole or not
// at all (a cancel or a failure leaves no file and an older one as it was).
void savePdfPages(QWidget* parent, PageSource& source, const PageHeading& heading);

// The object name of the progress window, for those who look for it.
inline constexpr char kPrintProgressName[] = "PrintProgress";

} // namespace ui
