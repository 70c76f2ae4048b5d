// Build step: renders the SVG pictures of the resources at the sizes the
// programs show them, as raw ARGB32 scanlines (straight alpha, native byte
// order) that Pictures.cpp turns into images without any SVG code. The
// programs then carry no SVG renderer: the idle widget would otherwise keep
// its pages resident all day for pictures drawn once at the start.
//   dayloom_render_art OUT_DIR SVG_DIR PATH@SIZE...
// writes OUT_DIR/PATH@SIZE.argb for each (PATH without ".svg").

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool fail(const QString& what)
{
    std::fprintf(stderr, "dayloom_render_art: %s\n", qPrintable(what));
    return false;
}

// Writes the file only when its bytes change, so an unchanged picture
// rebuilds nothing downstream.
bool writeIfChanged(const QString& path, const QByteArray& bytes)
{
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    old.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return fail(QStringLiteral("cannot write %1").arg(path));
    return true;
}

bool render(const QString& svgDir, const QString& outDir, const QString& entry)
{
    const qsizetype at = entry.lastIndexOf(QLatin1Char('@'));
    bool ok = false;
    const int side = at > 0 ? entry.mid(at + 1).toInt(&ok) : 0;
    if (!ok || side <= 0)
        return fail(QStringLiteral("not PATH@SIZE: %1").arg(entry));
    const QString name = entry.left(at);
    QSvgRenderer renderer(svgDir + QLatin1Char('/') + name + QStringLiteral(".svg"));
    if (!renderer.isValid())
        return fail(QStringLiteral("not a picture: %1.svg").arg(name));
    const QSize size(side, side);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    image = image.convertToFormat(QImage::Format_ARGB32);
    QByteArray bytes;
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char*>(image.constScanLine(y)), qsizetype(side) * 4);
    return writeIfChanged(outDir + QLatin1Char('/') + entry + QStringLiteral(".argb"), bytes);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: dayloom_render_art OUT_DIR SVG_DIR PATH@SIZE...\n");
        return 2;
    }
    for (qsizetype i = 3; i < args.size(); ++i) {
        if (!render(args[2], args[1], args[i]))
            return 1;
    }
    return 0;
}
