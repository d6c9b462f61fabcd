// Writes a program's own icon (number 128, the one its windows show) into an icon theme folder at
// the theme's usual sizes: <folder>/<size>x<size>/apps/<name>.png. The picture comes from the
// program's registered drawing, so the installed icon and the window's icon are one drawing.
//   render_icon FOLDER NAME
// The program is chosen when the tool is built (KVQ_ICON_NAMESPACE, KVQ_ICON_REGISTER).
#include "platform/ui/CWinApp.h"
#include "platform/ui/Resources.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace KVQ_ICON_NAMESPACE {
void KVQ_ICON_REGISTER(platform::CWinApp &app);
}

// Every program registers its own icon under this number.
constexpr unsigned kProgramIcon = 128;

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER NAME\n", argv[0]);
        return 2;
    }
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qt(argc, argv);
    platform::CWinApp app;
    KVQ_ICON_NAMESPACE::KVQ_ICON_REGISTER(app);
    const platform::IconResource draw = app.FindIcon(kProgramIcon);
    if (!draw) {
        std::fprintf(stderr, "%s: the program has no icon %u\n", argv[0], kProgramIcon);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        // The drawing is made on a 32-unit square.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 32.0, size / 32.0);
        draw(painter);
        painter.end();
        const QString sub = QString("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = sub + "/" + name + ".png";
        if (!QDir().mkpath(sub) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
