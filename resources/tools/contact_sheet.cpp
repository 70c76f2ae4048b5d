// Renders every picture of the art library at 1x and 4x on the backgrounds
// they meet (the widget's silver key, the dialogs' magenta key, a dark
// desktop) into one PNG:  dayloom-art-sheet OUT.png

#include "art/Pictures.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

// Each cell's label is drawn as text above its picture, in every band.
struct Entry {
    QString label;
    QImage image;
};

// One band per colour, in this order. The pen at 266 turns white on the dark one: its lightness is
// (58 + 38) / 2 = 48. The silver one, at 192, gets black.
const QColor kBackgrounds[] = {QColor(192, 192, 192), QColor(255, 0, 255), QColor(38, 44, 58)};

// Nearest-neighbour zoom, so every pixel shows as it is.
QImage zoom(const QImage& image, int factor)
{
    // FastTransformation copies pixels with no smoothing, so a 16×16 picture at factor 4 becomes
    // 64×64 blocks of solid colour.
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dayloom-art-sheet OUT.png\n");
        return 2;
    }
    using namespace dayloom::art;

    // Three picture rows: moods, the small menu, move and tab pictures, and the icons. Each band
    // draws every row twice, at 1x and at 4x.
    std::vector<std::vector<Entry>> rows;
    std::vector<Entry> moods;
    for (int n = 0; n < kMoodPictureCount; ++n)
        moods.push_back({QString::number(n), moodPicture(n).toImage()});
    rows.push_back(moods);

    std::vector<Entry> small;
    for (MenuPicture item : kMenuPictures)
        small.push_back({QStringLiteral("menu %1").arg(int(item)), menuPicture(item).toImage()});
    small.push_back({QStringLiteral("move on"), moveModePicture(MoveModePicture::On).toImage()});
    small.push_back({QStringLiteral("move off"), moveModePicture(MoveModePicture::Off).toImage()});
    small.push_back({QStringLiteral("tab 0"), tabPicture(0).toImage()});
    small.push_back({QStringLiteral("tab 1"), tabPicture(1).toImage()});
    rows.push_back(small);

    std::vector<Entry> icons;
    for (int size : {16, 32, 48})
        icons.push_back({QStringLiteral("app %1").arg(size), appIcon().pixmap(size, size).toImage()});
    for (int size : {16, 32, 48})
        icons.push_back({QStringLiteral("upd %1").arg(size), updaterIcon().pixmap(size, size).toImage()});
    icons.push_back({QStringLiteral("close"), closePicture().toImage()});
    rows.push_back(icons);

    // Skins at 1x only (4x of a 339-wide strip is unwieldy), assembled as
    // the dialogs assemble them, plus the strips at 2x.
    auto assemble = [](const QString& up, const QString& mid, const QString& down, int height) {
        // The top is drawn at 0 and the body at every y from 20 to height - 20. The bottom then
        // covers the last 20 rows. With height 150, the body is drawn 111 times, at y = 20 to 130.
        // Each later draw starts one row lower, so every row from 20 to 129 keeps the body's first
        // pixel row.
        QImage top = skin(up), body = skin(mid), bottom = skin(down);
        QImage out(top.width(), height, QImage::Format_RGB32);
        QPainter p(&out);
        p.drawImage(0, 0, top);
        for (int y = 20; y <= height - 20; ++y)
            p.drawImage(0, y, body);
        p.drawImage(0, height - 20, bottom);
        return out;
    };
    // The indexes used below depend on this order: 0 is fon2*, 2 is fon1 and 3 is upgrade.
    std::vector<Entry> skins = {
        {QStringLiteral("fon2*"), assemble("fon2up", "fon2", "fon2down", 150)},
        {QStringLiteral("fo2*"), assemble("fo2up", "fo2", "fo2down", 150)},
        {QStringLiteral("fon1"), skin(QStringLiteral("fon1"))},
        {QStringLiteral("upgrade"), skin(QStringLiteral("upgrade"))},
        {QStringLiteral("fon1 x3"), zoom(skin(QStringLiteral("fon1")), 3)},
    };
    // A close picture over each panel's corner, as the dialogs place it.
    {
        // The painters sit in their own block so that they end before the images are drawn again
        // or copied onto the sheet. At y = -1 the close picture's top row is clipped.
        QPainter p(&skins[0].image);
        p.drawImage(163, -1, closePicture().toImage());
        QPainter q(&skins[2].image);
        q.drawImage(165, 0, closePicture().toImage());
        QPainter r(&skins[3].image);
        r.drawImage(159, 0, closePicture().toImage());
    }

    // pad separates cells, rows and bands, and also frames the sheet's edges.
    const int pad = 10;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);

    // Layout: for each background a band with the picture rows at 1x and 4x.
    int width = 0, height = pad;
    // The width must hold the widest row at 1x, where a cell is never narrower than 44 px, and at
    // 4x, where cells are exactly 4 × width.
    for (const auto& row : rows) {
        int w1 = pad, w4 = pad, h4 = 0;
        for (const auto& e : row) {
            w1 += std::max(e.image.width(), 44) + pad;
            w4 += e.image.width() * 4 + pad;
            h4 = std::max(h4, e.image.height() * 4);
        }
        width = std::max(width, std::max(w1, w4));
        (void)h4;
    }
    int skinWidth = pad;
    int skinHeight = 0;
    // The skins share one line, so its height is that of the tallest skin.
    for (const auto& e : skins) {
        skinWidth += e.image.width() + pad;
        skinHeight = std::max(skinHeight, e.image.height());
    }
    width = std::max(width, skinWidth);

    // Each row adds 14 px of label, its tallest 1x picture, pad, its tallest 4x picture and pad. A
    // row of 16 px pictures adds 14 + 16 + 10 + 64 + 10 = 114.
    auto bandHeight = [&]() {
        int h = pad;
        for (const auto& row : rows) {
            int h1 = 0, h4 = 0;
            for (const auto& e : row) {
                h1 = std::max(h1, e.image.height());
                h4 = std::max(h4, e.image.height() * 4);
            }
            h += 14 + h1 + pad + h4 + pad;
        }
        return h + skinHeight + pad;
    };
    const int band = bandHeight();
    // Three bands of equal height, so the fills at 265 cover every pixel of the RGB32 sheet.
    height = band * 3;

    QImage sheet(width, height, QImage::Format_RGB32);
    QPainter p(&sheet);
    p.setFont(font);
    int y0 = 0;
    for (const QColor& bg : kBackgrounds) {
        p.fillRect(0, y0, width, band, bg);
        p.setPen(bg.lightness() > 128 ? Qt::black : Qt::white);
        int y = y0 + pad;
        for (const auto& row : rows) {
            int x = pad, h1 = 0, h4 = 0;
            for (const auto& e : row) {
                // The text baseline is 10 px below the row top, and the picture starts at 14,
                // under the label.
                p.drawText(x, y + 10, e.label);
                p.drawImage(x, y + 14, e.image);
                x += std::max(e.image.width(), 44) + pad;
                h1 = std::max(h1, e.image.height());
            }
            // This advance must match bandHeight's 14 + h1 + pad, or the bands would overlap.
            y += 14 + h1 + pad;
            x = pad;
            for (const auto& e : row) {
                // zoom runs again here for each cell and each band.
                p.drawImage(x, y, zoom(e.image, 4));
                x += e.image.width() * 4 + pad;
                h4 = std::max(h4, e.image.height() * 4);
            }
            y += h4 + pad;
        }
        // The skins go last in the band, at 1x, below the 4x rows.
        int x = pad;
        for (const auto& e : skins) {
            p.drawImage(x, y, e.image);
            x += e.image.width() + pad;
        }
        y0 += band;
    }
    p.end();
    // With no format given, QImage::save picks the format from the file's suffix.
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
