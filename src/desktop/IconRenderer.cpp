// Draws the application icon, the tray's picture, into a hicolor icon theme
// folder at build time: PNGs for the fixed sizes and one scalable SVG.
// Usage: keyfold_icon_renderer OUTPUT_FOLDER

#include "store/DataLocation.h"
#include "ui/Icons.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

namespace {

constexpr int svgSide = 256;
const int pngSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QString iconFolder(const QString& themeFolder, const QString& size) {
    const QString folder = themeFolder + QStringLiteral("/hicolor/%1/apps").arg(size);
    QDir().mkpath(folder);
    return folder + u'/' + store::applicationId;
}

bool writeScalable(const QString& file) {
    QSvgGenerator svg;
    svg.setFileName(file);
    svg.setSize(QSize(svgSide, svgSide));
    svg.setViewBox(QRect(0, 0, svgSide, svgSide));
    svg.setTitle(QStringLiteral("Korvane Keyfold"));
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    ui::paintAppIcon(painter, svgSide);
    return painter.end();
}

}  // namespace

int main(int argc, char* argv[]) {
    // Runs during the build, where there is no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: keyfold_icon_renderer OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    const QString themeFolder = QString::fromLocal8Bit(argv[1]);
    for (const int side : pngSizes) {
        const QString file = iconFolder(themeFolder, QStringLiteral("%1x%1").arg(side)) + QStringLiteral(".png");
        if (!ui::appIconImage(side).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const QString scalable = iconFolder(themeFolder, QStringLiteral("scalable")) + QStringLiteral(".svg");
    if (!writeScalable(scalable)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(scalable));
        return 1;
    }
    return 0;
}
