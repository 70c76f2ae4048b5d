#pragma once
// A window that shows only what it draws. It is painted with alpha on a
// translucent background. Where a compositing manager runs, the transparent
// pixels are see-through by their alpha alone, and the window takes clicks
// only on its drawn parts while it takes clicks at all; on X11 without one,
// the drawn pixels become the window's outline. It follows a compositing
// manager that starts or stops while the window is up.

#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <functional>
#include <memory>

class QWidget;

namespace dayloom {

class SeeThrough : public QObject {
public:
    // Before the window is first shown: the translucent background picks the
    // window's visual at its creation. `redraw` runs when a compositing
    // manager comes or goes; it must call update() (the caller may need to
    // tell its paint that the grab there is no repaint).
    SeeThrough(QWidget* window, std::function<void()> redraw);
    ~SeeThrough() override;

    // Takes the shapes from what the window draws now; call after anything
    // that changes which pixels are drawn, never from paintEvent (it renders
    // the window once more).
    void update();
    // Whether the window takes clicks on its drawn parts. Qt's
    // Qt::WindowTransparentForInput on the window handle lets every click
    // through; switch that first, then this.
    void setTakesClicks(bool on);
    bool composited() const { return composited_; }

    // The drawn parts of a rendering: every pixel at least half opaque, as
    // rectangles in the rendering's pixels (rows of equal runs merged).
    static QList<QRect> drawnParts(const QImage& picture);

private:
    QList<QRect> drawnNow() const;

    QWidget* window_;
    std::unique_ptr<QObject> watch_;
    bool composited_ = false;
    bool outlineSet_ = false;
    bool takesClicks_ = false;
};

} // namespace dayloom
