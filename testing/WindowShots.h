// Pictures of windows and printouts for interface tests: a widget's picture saved under the
// build tree's screenshots folder, and a view printed through the framework's print loop to PDF
// whose pages become PNG pictures (poppler's pdftoppm). Look at what they save.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QImage;
class QPrinter;
class QWidget;

namespace platform {
class CListCtrl;
class CView;
} // namespace platform

namespace testing_support {

// The screenshots folder of the build tree (made when missing); $KVQ_SCREENSHOT_DIR names
// another one.
QString ScreenshotDir();

// Saves the widget's picture (offscreen too) as <folder>/<name>.png and returns the path, or
// an empty text when it could not be saved.
QString SaveScreenshot(QWidget *widget, const QString &name);

// Dark pixels (text, lines) in the part of window's picture shot where child lies.
int InkOver(const QImage &shot, QWidget *window, QWidget *child);

struct PrintedPages
{
    QString pdf;      // the printed document
    QStringList pngs; // one picture per page, in page order
    QString error;    // why there are no pictures (empty when there are)
    bool ok() const { return error.isEmpty() && !pngs.isEmpty(); }
};

// The path of pdftoppm, or an empty text when it is not installed (scripts/setup.sh installs it).
QString PdfToPpmPath();

// Prints to <folder>/<name>.pdf on a PDF printer that print sets up pages on (it returns false
// when it printed nothing), then turns the pages into <folder>/<name>-<page>.png at dpi.
PrintedPages PrintToPngPages(const std::function<bool(QPrinter &)> &print, const QString &name,
                             int dpi = 60);
// The same through the view's own print loop (OnPreparePrinting to OnEndPrinting, no dialog).
PrintedPages PrintToPngPages(platform::CView *view, const QString &name, int dpi = 60);

// The text poppler's pdftotext finds on one page of a PDF; empty when it is not installed.
QString PdfPageText(const QString &pdf, int page);

// Dark pixels of a printed page's picture above its bottom inch (where the page number is).
int InkAboveFooter(const QString &png, int dpi = 60);

// A printed table: the pages, each numbered "Page n of N" and with text on it, the headings and
// the first row on the first page and the last row on the last. Skips the text checks (and the
// test) where pdftotext is not installed.
void ExpectPrintedTable(const PrintedPages &pages, const platform::CListCtrl &list,
                        int expectedPages);

} // namespace testing_support
