#include "ui/SeeThrough.h"

#include "platform/Platform.h"

#include <QWidget>

namespace dayloom {

SeeThrough::SeeThrough(QWidget* window, std::function<void()> redraw) : QObject(window), window_(window)
{
    window_->setAttribute(Qt::WA_TranslucentBackground);
    composited_ = compositorRunning();
    watch_ = watchCompositor(std::move(redraw));
}

SeeThrough::~SeeThrough() = default;

QList<QRect> SeeThrough::drawnParts(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    QList<QRect> done;
    QList<QRect> open; // the runs of the rows above, still growing downwards
    QList<QRect> row;
    for (int y = 0; y < image.height(); ++y) {
        row.clear();
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(line[x]) < 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(line[x]) >= 128)
                ++x;
            row.append(QRect(start, y, x - start, 1));
        }
        // A row with the same runs as the one above extends its rectangles.
        bool same = row.size() == open.size();
        for (qsizetype k = 0; same && k < row.size(); ++k)
            same = row[k].left() == open[k].left() && row[k].width() == open[k].width();
        if (same) {
            for (QRect& r : open)
                r.setBottom(y);
        } else {
            done += open;
            open = row;
        }
    }
    done += open;
    return done;
}

QList<QRect> SeeThrough::drawnNow() const
{
    // Rendered at the screen's pixel ratio, so a scaled screen keeps every
    // drawn pixel column; the window's transparent background stays transparent.
    return drawnParts(window_->grab().toImage());
}

void SeeThrough::update()
{
    composited_ = compositorRunning();
    if (composited_) {
        // The picture is see-through by its alpha; an outline from the time
        // without a compositor would cut it needlessly.
        if (outlineSet_) {
            setWindowShape(window_, WindowShape::Outline, nullptr);
            outlineSet_ = false;
        }
        if (takesClicks_) {
            const QList<QRect> parts = drawnNow();
            setWindowShape(window_, WindowShape::Input, &parts);
        }
        return;
    }
    const QList<QRect> parts = drawnNow();
    setWindowShape(window_, WindowShape::Outline, &parts);
    outlineSet_ = true;
}

void SeeThrough::setTakesClicks(bool on)
{
    if (on == takesClicks_)
        return;
    takesClicks_ = on;
    if (on && composited_) {
        const QList<QRect> parts = drawnNow();
        setWindowShape(window_, WindowShape::Input, &parts);
    }
}

} // namespace dayloom
