// Screenshots and printed pages of interface tests.
#include "testing/WindowShots.h"

#include "platform/ui/CListCtrl.h"
#include "platform/ui/CView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>

#include <algorithm>

#ifndef KVQ_SCREENSHOT_DIR
#define KVQ_SCREENSHOT_DIR "screenshots"
#endif

namespace testing_support {

QString ScreenshotDir()
{
    QString dir = qEnvironmentVariable("KVQ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(KVQ_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

QString SaveScreenshot(QWidget *widget, const QString &name)
{
    if (!widget)
        return QString();
    const QString path = QDir(ScreenshotDir()).filePath(name + ".png");
    return widget->grab().save(path, "PNG") ? path : QString();
}

QString PdfToPpmPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
}

PrintedPages PrintToPngPages(const std::function<bool(QPrinter &)> &print, const QString &name,
                             int dpi)
{
    PrintedPages result;
    const QDir dir(ScreenshotDir());
    result.pdf = dir.filePath(name + ".pdf");
    // Pictures of an earlier run must not pass for this one's.
    for (const QString &old : dir.entryList({name + "-*.png"}, QDir::Files))
        QFile::remove(dir.filePath(old));
    QFile::remove(result.pdf);
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(result.pdf);
        if (!print(printer)) {
            result.error = "nothing was printed";
            return result;
        }
    }
    if (QFileInfo(result.pdf).size() <= 0) {
        result.error = "no PDF was written";
        return result;
    }
    const QString tool = PdfToPpmPath();
    if (tool.isEmpty()) {
        result.error = "pdftoppm is not installed (poppler-utils; scripts/setup.sh installs it)";
        return result;
    }
    QProcess process;
    process.start(tool, {"-r", QString::number(dpi), "-png", result.pdf, dir.filePath(name)});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        result.error = "pdftoppm failed: " + QString::fromLocal8Bit(process.readAllStandardError());
        return result;
    }
    // pdftoppm numbers pages with as many digits as the last page needs: sort by number.
    QStringList pages = dir.entryList({name + "-*.png"}, QDir::Files);
    std::sort(pages.begin(), pages.end(), [&](const QString &a, const QString &b) {
        const auto number = [&](const QString &file) {
            return file.mid(name.size() + 1).chopped(4).toInt();
        };
        return number(a) < number(b);
    });
    for (const QString &page : pages)
        result.pngs << dir.filePath(page);
    if (result.pngs.isEmpty())
        result.error = "pdftoppm made no pictures";
    return result;
}

PrintedPages PrintToPngPages(platform::CView *view, const QString &name, int dpi)
{
    return PrintToPngPages(
        [view](QPrinter &printer) { return view && view->PrintToPrinter(printer); }, name, dpi);
}

int InkOver(const QImage &shot, QWidget *window, QWidget *child)
{
    const QImage area = shot.copy(QRect(child->mapTo(window, QPoint(0, 0)), child->size()));
    int dark = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x)
            if (area.pixelColor(x, y).lightness() < 100)
                ++dark;
    return dark;
}

// The text poppler's pdftotext finds on one page of a PDF; empty when it is not installed.
QString PdfPageText(const QString &pdf, int page)
{
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty())
        return {};
    QProcess process;
    process.start(tool,
                  {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"});
    if (!process.waitForFinished(60000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Dark pixels of a printed page's picture above its bottom inch (where the page number is).
int InkAboveFooter(const QString &png, int dpi)
{
    const QImage image(png);
    int dark = 0;
    for (int y = 0; y < image.height() - dpi; ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return dark;
}

// A printed table: the pages, each numbered "Page n of N" and with text on it, the headings and
// the first row on the first page and the last row on the last.
void ExpectPrintedTable(const PrintedPages &pages, const platform::CListCtrl &list,
                        int expectedPages)
{
    ASSERT_TRUE(pages.ok()) << pages.error.toStdString();
    ASSERT_EQ(pages.pngs.size(), expectedPages);
    for (const QString &png : pages.pngs)
        EXPECT_GT(InkAboveFooter(png), 100) << png.toStdString();
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // With the tool there, a page it finds no text on is a failure.
    const QString first = PdfPageText(pages.pdf, 1);
    ASSERT_FALSE(first.isEmpty()) << "no text found on page 1 of " << pages.pdf.toStdString();
    for (int col = 0; col < list.GetColumnCount(); ++col) {
        const QString heading = list.model()->headerData(col, Qt::Horizontal).toString();
        EXPECT_TRUE(first.contains(heading)) << heading.toStdString() << "\n"
                                             << first.toStdString();
    }
    EXPECT_TRUE(first.contains(QString("Page 1 of %1").arg(expectedPages))) << first.toStdString();
    if (list.GetItemCount() == 0)
        return;
    EXPECT_TRUE(first.contains(list.GetItemText(0, 0))) << first.toStdString();
    const QString last = expectedPages == 1 ? first : PdfPageText(pages.pdf, expectedPages);
    EXPECT_TRUE(last.contains(list.GetItemText(list.GetItemCount() - 1, 0))) << last.toStdString();
    EXPECT_TRUE(last.contains(QString("Page %1 of %1").arg(expectedPages))) << last.toStdString();
}

} // namespace testing_support
