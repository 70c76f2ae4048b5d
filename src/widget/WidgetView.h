#pragma once
// The widget window's view: the seven captions, the weekday's outline, the
// mood pictures, the week progress and the countdown on the window; what they
// show (the look); and the same in words for screen readers. The schedule
// writes the look step by step; present() then brings the controls in line,
// so a value that changes and changes back within one refresh (the hour in
// the upper lessons, the top in the next-day layout) costs no repaint and no
// new shape. Where nothing is drawn the window is see-through.
//
// Its texts keep the widget window's translation context.

#include "widget/BellStatus.h"
#include "widget/DayView.h"

#include <QColor>
#include <QCoreApplication>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <array>

class QWidget;

namespace dayloom {

class KeyLabel;
class MoodImage;
class OutlineShape;
class ProgressCyl;
class SeeThrough;
class WidgetPlacement;
struct RefreshResult;

class WidgetView {
    Q_DECLARE_TR_FUNCTIONS(dayloom::WidgetWindow)

public:
    static constexpr int kWidth = 273;

    // Makes the controls on `window`. Made before anything makes the native
    // window: the see-through picks its visual.
    explicit WidgetView(QWidget& window);
    ~WidgetView();
    WidgetView(const WidgetView&) = delete;
    WidgetView& operator=(const WidgetView&) = delete;

    // The date's weekday and the hour's caption; today's lessons wait for the day view.
    void showDate(const RefreshResult& result);
    // The stored colours and opacity the refresh read.
    void showOptions(const RefreshResult& result);
    // One output of the day view; the close request is not the view's.
    void show(const DayOutput& output);
    // The lesson under way or next, marked in the upper block, and its countdown.
    void showBells(const BellStatus& status);

    // The window's size in the layout shown.
    QSize size() const { return {kWidth, look_.height}; }
    // Brings the controls, the window's place (through `placement`) and its
    // opacity in line with the look, and says it in words.
    void present(WidgetPlacement& placement);
    // Takes the window's outline anew from what it draws.
    void updateShape();
    // The accessible names and descriptions: the day and its lessons in words.
    void describe();
    // Move mode: the window takes clicks where it draws; otherwise it lets
    // them all through.
    void takeClicks(bool on);
    // A paint the view's own grab caused, which is no repaint of the window.
    bool grabbing() const { return grabbing_; }
    // After a resize: the progress caption and bar keep their distance to the bottom edge.
    void followHeight();

private:
    // The seven captions by role.
    enum Caption {
        Weekday,
        UpperLessons,
        ProgressCaption,
        UpperHeading,
        WeekCaption,
        LowerLessons,
        LowerHeading,
        CaptionCount
    };

    // What the window shows.
    struct Look {
        std::array<QString, CaptionCount> captions;
        std::array<QColor, CaptionCount> colors;
        QColor outlineColor;
        int outlineWidth = 138;
        int outlineLeft = 135;
        // Per block (upper, lower), per lesson slot.
        std::array<std::array<int, 4>, 2> marks{};
        std::array<std::array<QPixmap, 4>, 2> pictures;
        bool lowerBlockShown = true;
        int progress = 0;
        // The date's weekday (Qt::DayOfWeek, 0: none yet) and, per block,
        // whether its lessons caption holds what the day view put there.
        int weekday = 0;
        std::array<bool, 2> lessonsShown{};
        // The lesson under way or next (line in the upper block, -1: none) and its countdown.
        int markedLine = -1;
        QString bellText;
        int height = 358;
        int opacity = 255;
    };

    void makeControls();
    // Roles for screen readers, and the children in reading order.
    void setReadingOrder();
    void takeLookFromControls();
    void setLayout(Layout layout);
    void setPictures(Block block, const std::array<qint32, 4>& marks);
    // Each step returns whether the window's drawn pixels changed.
    bool presentCaptions();
    bool presentOutline();
    bool presentPictures();
    bool presentBell();
    // A block's heading and lessons in words, with the day they belong to.
    QString readOut(Caption heading, Caption lessons, int day, Block block) const;

    QWidget& window_;
    SeeThrough* seeThrough_ = nullptr;
    std::array<KeyLabel*, CaptionCount> labels_{};
    OutlineShape* outline_ = nullptr;
    // Per block (upper, lower), in lesson slot order.
    std::array<std::array<MoodImage*, 4>, 2> moodImages_{};
    ProgressCyl* weekProgress_ = nullptr;
    KeyLabel* bellLabel_ = nullptr;
    Look look_;
    bool grabbing_ = false;
};

} // namespace dayloom
