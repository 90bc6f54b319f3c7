/*
 * Lays out a PageSource on A4 pages with 12 mm margins and sends them to a printer or a PDF file.
 * pageLayoutFor picks the orientation by giving the source a portrait body's width. paintPages
 * splits each page into heading, body and foot, has the source lay out once, then draws every page
 * and reports progress. printPages and savePdfPages put the dialogs, a progress window and the
 * user's messages around it.
 */
#include "platform/ui/PagePrint.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/SaveDialog.h"
#include "platform/ui/SaveFile.h"
#include "platform/ui/Twips.h"
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <memory>

namespace ui {

namespace {

const QMarginsF kMarginsMm(12, 12, 12, 12);

QPageLayout a4(bool landscape) {
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait, kMarginsMm,
                       QPageLayout::Millimeter);
}

// The progress window appears only when the pages take a while.
class Progress {
public:
    Progress(QWidget* parent, const QString& label) {
        dialog_ = std::make_unique<QProgressDialog>(label, QStringLiteral("キャンセル"), 0, 1, parent);
        dialog_->setObjectName(QLatin1String(kPrintProgressName));
        dialog_->setWindowTitle(QStringLiteral("印刷"));
        dialog_->setWindowModality(Qt::WindowModal);
        // Stays hidden unless the work is still running after 400 ms.
        dialog_->setMinimumDuration(400);
        // Neither reset nor closed when the value reaches the maximum; the window goes only when
        // this object is destroyed.
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setValue(0);
    }
    bool operator()(int done, int total) {
        // The total is known only once the source is laid out, so the maximum, 1 until then, is
        // set at the first report.
        if (dialog_->maximum() != total) dialog_->setMaximum(total);
        dialog_->setValue(done);
        // The window blocks the others once shown; before that, no input
        // may reach them (a new extraction would change the pages' grid).
        QCoreApplication::processEvents(dialog_->isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        // False once the user pressed Cancel, which paintPages takes as a stop.
        return !dialog_->wasCanceled();
    }

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace

QPageLayout pageLayoutFor(const PageSource& source) {
    // A portrait body is 210 mm less 24 mm of margins, so 186 mm, about 527 points.
    return a4(source.landscape(a4(false).paintRect(QPageLayout::Point).width()));
}

PrintResult paintPages(QPagedPaintDevice& device, PageSource& source, const PageHeading& heading,
                       const std::function<bool(int, int)>& progress) {
    QPainter p;
    if (!p.begin(&device)) return PrintResult::Failed;
    const QFont titleFont = programFont(11, true);
    const QFont detailFont = programFont(9);
    p.setFont(titleFont);
    const QFontMetricsF titleMetrics = p.fontMetrics();
    p.setFont(detailFont);
    const QFontMetricsF detailMetrics = p.fontMetrics();
    // In device units; every height below comes from the painter's metrics on this device.
    const QRectF page(0, 0, device.width(), device.height());
    // Example: title height 120 and detail height 100 give a gap of 60, a heading of 280 with the
    // rule there, a body starting at 340, and a foot of 160, so the body is the page height less
    // 500.
    const qreal gap = detailMetrics.height() * 0.6;
    const qreal headingHeight = titleMetrics.height() + detailMetrics.height() + gap;
    const qreal footHeight = detailMetrics.height() + gap;
    const QRectF body(0, headingHeight + gap, page.width(), page.height() - headingHeight - gap - footHeight);

    // At least one page is painted even if the source returns zero.
    const int pages = qMax(1, source.layout(p, body));
    for (int i = 0; i < pages; ++i) {
        // The device starts on its first page; each later page needs newPage, and a refusal ends
        // painting as a failure.
        if (i > 0 && !device.newPage()) {
            p.end();
            return PrintResult::Failed;
        }
        p.setPen(Qt::black);
        p.setFont(titleFont);
        p.drawText(QRectF(0, 0, page.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, heading.title);
        p.setFont(detailFont);
        p.drawText(QRectF(0, titleMetrics.height(), page.width(), detailMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   heading.details);
        p.drawLine(QPointF(0, headingHeight), QPointF(page.width(), headingHeight));
        p.drawText(QRectF(0, page.height() - detailMetrics.height(), page.width(), detailMetrics.height()),
                   Qt::AlignHCenter | Qt::AlignVCenter, QStringLiteral("%1 / %2").arg(i + 1).arg(pages));
        // The source may change pen, font or transform; restoring keeps them out of the next
        // page's heading.
        p.save();
        source.paint(p, i, body);
        p.restore();
        // Reported after each page; a false return ends the painter with the pages drawn so far
        // and reports a cancel.
        if (progress && !progress(i + 1, pages)) {
            p.end();
            return PrintResult::Cancelled;
        }
    }
    // end() finishes the document; if it fails, the output is reported as failed.
    return p.end() ? PrintResult::Done : PrintResult::Failed;
}

void printPages(QWidget* parent, PageSource& source, const PageHeading& heading) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(heading.title);
    // Set before the dialog, so the dialog opens with the orientation the source wants.
    printer.setPageLayout(pageLayoutFor(source));
    // What the user chose in the dialog (the orientation, say) stands.
    if (!PrintDialog::ask(parent, printer)) return;
    Progress progress(parent, QStringLiteral("印刷しています…"));
    const PrintResult r = paintPages(printer, source, heading, std::ref(progress));
    // The print run is aborted rather than finished.
    if (r == PrintResult::Cancelled) printer.abort();
    // Only a failure brings a message; a cancel is silent.
    if (r == PrintResult::Failed)
        MessageBox::notice(parent, QStringLiteral("印刷できませんでした。\nプリンターの設定を確かめてください。"));
}

void savePdfPages(QWidget* parent, PageSource& source, const PageHeading& heading) {
    const std::optional<QString> target =
        SaveDialog::askTarget(parent, QStringLiteral("ＰＤＦファイル(*.pdf)|*.pdf"), [](const QString& name) {
            return name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".pdf");
        });
    if (!target) return;
    Progress progress(parent, QStringLiteral("PDFを書き出しています…"));
    bool cancelled = false;
    const QString why = saveFileWhole(*target, [&](QIODevice& out) {
        QPdfWriter writer(&out);
        writer.setTitle(heading.title);
        writer.setCreator(QStringLiteral("記帳録"));
        // The painter's device units are at 600 dots per inch, so the source lays out at that
        // resolution.
        writer.setResolution(600);
        writer.setPageLayout(pageLayoutFor(source));
        const PrintResult r = paintPages(writer, source, heading, std::ref(progress));
        // A cancel also returns false to saveFileWhole; this flag tells it apart so that no
        // message follows.
        cancelled = r == PrintResult::Cancelled;
        return r == PrintResult::Done;
    });
    if (why.isEmpty() || cancelled) return;
    MessageBox::notice(parent, QStringLiteral("ファイル「%1」に書き込めませんでした。\n%2")
                                   .arg(QDir::toNativeSeparators(*target), why));
}

} // namespace ui
