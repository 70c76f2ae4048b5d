#include "art/Pictures.h"

#include "io/Errors.h"

#include <QColor>
#include <QFile>
#include <QHash>

#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

// Outside any namespace: the resource initialiser of a static library has to be
// referenced by name, or the linker drops the embedded pictures.
static void initArtResources()
{
    Q_INIT_RESOURCE(dayloom_rendered_art);
}

namespace dayloom::art {
namespace {

void ensureResources()
{
    static std::once_flag once;
    std::call_once(once, initArtResources);
}

// The two key colours of the windows these pictures are shown on.
constexpr QRgb kSilver = 0xFFC0C0C0;
constexpr QRgb kMagenta = 0xFFFF00FF;

// A picture of the resources (its SVG's path without ".svg") as rendered at
// build time at the given size: square, straight alpha.
QImage rendered(const QString& name, QSize size)
{
    ensureResources();
    const QString path = QStringLiteral(":/dayloom/rendered/%1@%2.argb").arg(name).arg(size.width());
    QFile file(path);
    const qsizetype lineBytes = qsizetype(size.width()) * 4;
    if (size.width() != size.height() || !file.open(QIODevice::ReadOnly) || file.size() != lineBytes * size.height())
        throw ResourceError(path);
    const QByteArray bytes = file.readAll();
    if (bytes.size() != lineBytes * size.height())
        throw ResourceError(path);
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + y * lineBytes, size_t(lineBytes));
    return image;
}

// Makes a picture fit for a colour-keyed window: each pixel fully opaque or
// fully transparent (an edge pixel keeps the colour of the outline that
// covers it, never a blend with whatever lies behind), and no opaque pixel in
// a key colour, which would punch a hole into the window.
QImage hardEdged(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) < 128) {
                line[x] = 0;
                continue;
            }
            QRgb opaque = p | 0xFF000000u;
            if (opaque == kSilver)
                opaque = qRgb(196, 196, 196);
            else if (opaque == kMagenta)
                opaque = qRgb(250, 0, 250);
            line[x] = opaque;
        }
    }
    return image;
}

// Pictures drawn as SVG, made once and kept. Pixmaps belong to the GUI
// thread; the cache is deliberately never destroyed, so no pixmap outlives the
// application during static destruction.
QPixmap cachedPixmap(const QString& key, const QString& name, QSize size, bool keyed)
{
    static auto* cache = new QHash<QString, QPixmap>();
    auto it = cache->constFind(key);
    if (it != cache->constEnd())
        return *it;
    QImage image = rendered(name, size);
    if (keyed)
        image = hardEdged(std::move(image));
    QPixmap pixmap = QPixmap::fromImage(image);
    cache->insert(key, pixmap);
    return pixmap;
}

const std::array<const char*, 11> kMoodFiles = {
    "happy", "laugh", "neutral", "sad", "angry", "surprised", "sleepy", "cool", "star", "heart", "storm",
};

// ---- skins -----------------------------------------------------------------

// The panel family: grey-violet body with a light upper-left rim and a darker
// lower-right rim, so the panel reads as a slightly raised plate.
constexpr QRgb kBody = 0xFF807F99; // 128, 127, 153
constexpr QRgb kRimLight = 0xFFB3B2C8;
constexpr QRgb kRimShade = 0xFF5E5D75;
constexpr QRgb kRimDark = 0xFF4A495E;
constexpr QRgb kBarLight = 0xFFC9C8DB;
constexpr QRgb kBarShade = 0xFF9E9DB6;

// The body is flat (so opaque controls filled with the panel colour sit on
// it without a seam), with a soft bevel of a few rows along the upper and
// lower edge.
QRgb bodyShade(int fromTop, int fromBottom)
{
    constexpr int kBevel = 7;
    int delta = 0;
    if (fromTop < kBevel)
        delta = (kBevel - fromTop) * 3;
    else if (fromBottom < kBevel)
        delta = -(kBevel - fromBottom) * 3;
    return qRgb(qRed(kBody) + delta, qGreen(kBody) + delta, qBlue(kBody) + delta);
}

// A rounded panel occupying `panel` inside an image of `size`; everything
// outside it is magenta. `top`/`bottom` say whether the panel's upper/lower
// edge (rim and rounded corners) lies in this image; a strip without its
// edge continues the body seamlessly.
struct PanelShape {
    QSize size;
    QRect panel;     // in the coordinates of the whole panel
    int originY = 0; // the image shows panel rows originY .. originY + height - 1
    int radius = 8;
};

// Distance-based test of a pixel centre against a rounded rectangle; no
// anti-aliasing, so the magenta boundary stays exact.
bool insideRounded(const QRect& r, int radius, int x, int y)
{
    if (!r.contains(x, y))
        return false;
    const double px = x + 0.5, py = y + 0.5;
    const double left = r.left() + radius, right = r.right() + 1 - radius;
    const double top = r.top() + radius, bottom = r.bottom() + 1 - radius;
    double dx = 0, dy = 0;
    if (px < left)
        dx = left - px;
    else if (px > right)
        dx = px - right;
    if (py < top)
        dy = top - py;
    else if (py > bottom)
        dy = py - bottom;
    return dx * dx + dy * dy <= double(radius) * radius;
}

QImage panelImage(const PanelShape& shape)
{
    QImage image(shape.size, QImage::Format_RGB32);
    image.fill(kMagenta);
    const QRect& r = shape.panel;
    auto inside = [&](int x, int y) { return insideRounded(r, shape.radius, x, y); };
    for (int iy = 0; iy < shape.size.height(); ++iy) {
        const int y = iy + shape.originY;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(iy));
        for (int x = 0; x < shape.size.width(); ++x) {
            if (!inside(x, y))
                continue;
            // Rim: the outermost pixel ring, then a softer second ring.
            const bool outerTopLeft = !inside(x - 1, y) || !inside(x, y - 1);
            const bool outerBottomRight = !inside(x + 1, y) || !inside(x, y + 1);
            QRgb c = bodyShade(y - r.top(), r.bottom() - y);
            if (outerBottomRight)
                c = kRimDark;
            else if (outerTopLeft)
                c = kRimLight;
            else if (!inside(x + 2, y) || !inside(x, y + 2))
                c = kRimShade;
            line[x] = c;
        }
    }
    return image;
}

// A light bar with a one-pixel shade beneath, as an engraved line.
void drawBar(QImage& image, int x0, int x1, int y)
{
    auto* light = reinterpret_cast<QRgb*>(image.scanLine(y));
    auto* shade = reinterpret_cast<QRgb*>(image.scanLine(y + 1));
    for (int x = x0; x <= x1; ++x) {
        light[x] = kBarLight;
        shade[x] = kBarShade;
    }
}

// A short vertical divider mark: light line with shade to its right.
void drawDivider(QImage& image, int x, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        line[x] = kBarLight;
        line[x + 1] = kBarShade;
    }
}

QImage makeSkin(const QString& name)
{
    // Settings panel: 185 wide, body inset two pixels from each side.
    const QRect settings(2, 0, 181, 535);
    // Mood mark editor: 339 wide, inset one pixel from each side.
    const QRect moods(1, 0, 337, 495);
    const int moodDivider = 169;

    if (name == QLatin1String("fon2up"))
        return panelImage({QSize(185, 20), settings, 0});
    if (name == QLatin1String("fon2"))
        return panelImage({QSize(185, 1), settings, 20});
    if (name == QLatin1String("fon2down"))
        return panelImage({QSize(185, 20), settings, settings.bottom() - 19});
    if (name == QLatin1String("fo2up")) {
        QImage image = panelImage({QSize(339, 20), moods, 0});
        drawDivider(image, moodDivider, 8, 19);
        return image;
    }
    if (name == QLatin1String("fo2")) {
        QImage image = panelImage({QSize(339, 1), moods, 20});
        drawDivider(image, moodDivider, 0, 0);
        return image;
    }
    if (name == QLatin1String("fo2down")) {
        QImage image = panelImage({QSize(339, 20), moods, moods.bottom() - 19});
        drawDivider(image, moodDivider, 0, 11);
        return image;
    }
    if (name == QLatin1String("fon1")) {
        QImage image = panelImage({QSize(191, 91), QRect(0, 0, 191, 91), 0});
        drawBar(image, 10, 150, 6);
        drawBar(image, 10, 180, 83);
        return image;
    }
    if (name == QLatin1String("upgrade")) {
        // The updater's window shows 185 x 148 of this picture: the panel
        // fills exactly that part, so all four corners are seen rounded.
        QImage image = panelImage({QSize(186, 151), QRect(0, 0, 185, 148), 0});
        drawBar(image, 12, 172, 48);
        return image;
    }
    throw ResourceError(name);
}

} // namespace

QPixmap moodPicture(int n)
{
    if (n < 0 || n >= kMoodPictureCount)
        throw ResourceError(QString::number(n));
    if (n == kMoodPictureCount - 1) {
        static auto* empty = new QPixmap([] {
            QImage image(28, 28, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            return QPixmap::fromImage(image);
        }());
        return *empty;
    }
    const QString file = QString::fromLatin1(kMoodFiles[size_t(n)]);
    return cachedPixmap(QStringLiteral("mood/") + file, QStringLiteral("mood/") + file, QSize(28, 28), true);
}

namespace {

// A program's icon at 16, 32 and 48 pixels: the small size has its own
// drawing, the larger ones are rendered from one.
QIcon programIcon(const QString& key, const QString& small, const QString& large)
{
    QIcon icon;
    icon.addPixmap(cachedPixmap(key + QStringLiteral("16"), small, QSize(16, 16), false));
    icon.addPixmap(cachedPixmap(key + QStringLiteral("32"), large, QSize(32, 32), false));
    icon.addPixmap(cachedPixmap(key + QStringLiteral("48"), large, QSize(48, 48), false));
    return icon;
}

} // namespace

QIcon appIcon()
{
    return programIcon(QStringLiteral("app"), QStringLiteral("icon/app16"), QStringLiteral("icon/app"));
}

QIcon updaterIcon()
{
    return programIcon(QStringLiteral("upd"), QStringLiteral("icon/updater16"), QStringLiteral("icon/updater"));
}

QPixmap menuPicture(MenuPicture item)
{
    const char* file = nullptr;
    switch (item) {
    case MenuPicture::Settings: file = "settings"; break;
    case MenuPicture::Move: file = "move"; break;
    case MenuPicture::Lessons: file = "lessons"; break;
    case MenuPicture::Moods: file = "moods"; break;
    case MenuPicture::Bells: file = "bells"; break;
    case MenuPicture::Refresh: file = "refresh"; break;
    case MenuPicture::Update: file = "update"; break;
    case MenuPicture::About: file = "about"; break;
    case MenuPicture::Close: file = "close"; break;
    case MenuPicture::History: file = "history"; break;
    }
    if (!file)
        throw ResourceError(QString::number(int(item)));
    const QString name = QString::fromLatin1(file);
    return cachedPixmap(QStringLiteral("menu/") + name, QStringLiteral("menu/") + name, QSize(16, 16), false);
}

QPixmap moveModePicture(MoveModePicture state)
{
    if (state != MoveModePicture::On && state != MoveModePicture::Off)
        throw ResourceError(QString::number(int(state)));
    const QString file = state == MoveModePicture::On ? QStringLiteral("move-on") : QStringLiteral("move-off");
    return cachedPixmap(QStringLiteral("menu/") + file, QStringLiteral("menu/") + file, QSize(16, 16), false);
}

QColor panelColor()
{
    return QColor::fromRgb(kBody);
}

QColor panelTextColor()
{
    return QColor(24, 22, 40);
}

QImage skin(const QString& name)
{
    static std::mutex mutex;
    static auto* cache = new QHash<QString, QImage>();
    std::lock_guard lock(mutex);
    auto it = cache->constFind(name);
    if (it != cache->constEnd())
        return *it;
    QImage image = makeSkin(name);
    cache->insert(name, image);
    return image;
}

QPixmap closePicture()
{
    return cachedPixmap(QStringLiteral("close"), QStringLiteral("close"), QSize(25, 25), true);
}

QPixmap tabPicture(int index)
{
    if (index != 0 && index != 1)
        throw ResourceError(QString::number(index));
    const QString file = index == 0 ? QStringLiteral("week1") : QStringLiteral("week2");
    return cachedPixmap(QStringLiteral("tab/") + file, QStringLiteral("tab/") + file, QSize(16, 16), true);
}

} // namespace dayloom::art
