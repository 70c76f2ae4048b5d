#include "widget/WidgetView.h"

#include "art/Pictures.h"
#include "ui/ColorKey.h"
#include "ui/Colors.h"
#include "ui/ErrorReporter.h"
#include "ui/SeeThrough.h"
#include "widget/CaptionAccessible.h"
#include "widget/KeyLabel.h"
#include "widget/MoodImage.h"
#include "widget/OutlineShape.h"
#include "widget/ProgressCyl.h"
#include "widget/RefreshModel.h"
#include "widget/WidgetPlacement.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

namespace dayloom {
namespace {

constexpr int kTwoDayHeight = 392;
constexpr int kNextDayHeight = 257;
constexpr int kOutlineHeight = 41;
constexpr int kOutlineInset = 5;
// Between the weekday's left end and its outline: the Russian names leave
// 8 to 18 pixels; an outline leaving more than this is drawn for another name.
constexpr int kLooseOutlineGap = 30;
constexpr int kOwnOutlineGap = 12;
constexpr int kCaptionBottomGap = 24;
constexpr int kBarBottomGap = 1;
constexpr int kLessonLineStep = 21; // matches the spacing of the mood pictures

// Sets what a screen reader says of `w`, touching it only when that changes.
void say(QWidget* w, const QString& name, const QString& description)
{
    if (w->accessibleName() != name)
        w->setAccessibleName(name);
    if (w->accessibleDescription() != description)
        w->setAccessibleDescription(description);
}

} // namespace

WidgetView::WidgetView(QWidget& window) : window_(window)
{
    // Before anything makes the native window: it picks the window's visual.
    seeThrough_ = new SeeThrough(&window_, [this] { guarded([this] { updateShape(); }); });
    makeControls();
    setReadingOrder();
    takeLookFromControls();
}

WidgetView::~WidgetView() = default;

void WidgetView::makeControls()
{
    // Made in reading order: screen readers take the children in the order they were made.
    QWidget* w = &window_;
    const QColor windowText = colorFromStored(kWindowTextColor);
    // The weekday is drawn a little narrower, so every weekday name fits its outline.
    labels_[Weekday] = new KeyLabel("Label1", {164, 0, 104, 37}, KeyLabel::keyedFont(32, false, 88), Qt::red,
                                    tr("Loading", "the weekday before the first refresh, cut short"), w);
    outline_ = new OutlineShape("Shape1", {135, 0, 138, kOutlineHeight}, w);
    labels_[WeekCaption] =
        new KeyLabel("Label5", {162, 39, 111, 29}, KeyLabel::keyedFont(24), windowText, tr("Loading"), w);
    labels_[UpperHeading] =
        new KeyLabel("Label4", {183, 66, 87, 24}, KeyLabel::keyedFont(19), windowText, tr("loading"), w);
    labels_[UpperLessons] =
        new KeyLabel("Label2", {163, 97, 77, 20}, KeyLabel::keyedFont(16), Qt::white, tr("Loading"), w);
    auto& upper = moodImages_[size_t(Block::Upper)];
    upper[0] = new MoodImage("Image1", {243, 96}, w);
    upper[1] = new MoodImage("Image2", {243, 117}, w);
    upper[2] = new MoodImage("Image3", {243, 139}, w);
    upper[3] = new MoodImage("Image4", {243, 160}, w);
    labels_[LowerHeading] =
        new KeyLabel("Label7", {183, 201, 87, 24}, KeyLabel::keyedFont(19), windowText, tr("loading"), w);
    labels_[LowerLessons] =
        new KeyLabel("Label6", {163, 232, 77, 20}, KeyLabel::keyedFont(16), Qt::white, tr("Loading"), w);
    // Slot order; the object names of the first two were given the other way round.
    auto& lower = moodImages_[size_t(Block::Lower)];
    lower[0] = new MoodImage("Image6", {242, 231}, w);
    lower[1] = new MoodImage("Image5", {242, 252}, w);
    lower[2] = new MoodImage("Image7", {242, 274}, w);
    lower[3] = new MoodImage("Image8", {242, 295}, w);
    labels_[ProgressCaption] = new KeyLabel("Label3", {111, 318, 162, 16}, KeyLabel::keyedFont(13, true), Qt::white,
                                            tr("Until the weekend"), w);
    // The countdown: in the gap between the two blocks, where nothing else is
    // drawn; hidden (so outside the window's shape) while there is none.
    bellLabel_ = new KeyLabel("bellLabel", {111, 184, 159, 16}, KeyLabel::keyedFont(13), Qt::white, QString(), w);
    bellLabel_->hide();
    weekProgress_ = new ProgressCyl("progressbar1", {110, 335, 161, 22}, w);
    labels_[UpperLessons]->setLineStep(kLessonLineStep);
    labels_[LowerLessons]->setLineStep(kLessonLineStep);
}

void WidgetView::setReadingOrder()
{
    // The countdown, made last, reads after today's lessons.
    CaptionAccessible::installFactory();
    labels_[Weekday]->setReading(KeyLabel::Reading::Heading);
    labels_[UpperHeading]->setReading(KeyLabel::Reading::Heading);
    labels_[LowerHeading]->setReading(KeyLabel::Reading::Heading);
    labels_[UpperLessons]->setReading(KeyLabel::Reading::List);
    labels_[LowerLessons]->setReading(KeyLabel::Reading::List);
    bellLabel_->stackUnder(labels_[LowerHeading]);
}

void WidgetView::takeLookFromControls()
{
    for (size_t n = 0; n < CaptionCount; ++n) {
        look_.captions[n] = labels_[n]->caption();
        look_.colors[n] = labels_[n]->color();
    }
    look_.outlineColor = outline_->penColor();
    for (auto& block : look_.marks)
        block.fill(MoodImage::kNone);
}

// ---- what the refresh writes ----------------------------------------------

void WidgetView::showDate(const RefreshResult& result)
{
    look_.weekday = result.weekday;
    look_.captions[Weekday] = weekdayName(result.weekday);
    look_.captions[UpperLessons] = result.hourCaption;
    look_.lessonsShown[size_t(Block::Upper)] = false;
}

void WidgetView::showOptions(const RefreshResult& result)
{
    // The stored colours in file order; one colour serves both headings and both lesson lists.
    const std::array<std::vector<QColor*>, 6> colourTargets{{
        {&look_.colors[Weekday]},
        {&look_.outlineColor},
        {&look_.colors[WeekCaption]},
        {&look_.colors[UpperHeading], &look_.colors[LowerHeading]},
        {&look_.colors[UpperLessons], &look_.colors[LowerLessons]},
        {&look_.colors[ProgressCaption]},
    }};
    for (size_t i = 0; i < result.colours.size(); ++i) {
        if (!result.colours[i])
            continue;
        for (QColor* target : colourTargets[i])
            *target = colorFromStored(*result.colours[i]);
    }
    if (result.opacity)
        look_.opacity = *result.opacity;
}

void WidgetView::show(const DayOutput& output)
{
    std::visit(
        [this](const auto& o) {
            using T = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<T, view::WeekCaption>) {
                look_.captions[WeekCaption] = o.text;
            } else if constexpr (std::is_same_v<T, view::LayoutChoice>) {
                setLayout(o.layout);
            } else if constexpr (std::is_same_v<T, view::Heading>) {
                look_.captions[o.block == Block::Upper ? UpperHeading : LowerHeading] = o.text;
            } else if constexpr (std::is_same_v<T, view::Outline>) {
                look_.outlineWidth = o.width;
                look_.outlineLeft = o.left;
            } else if constexpr (std::is_same_v<T, view::Lessons>) {
                look_.captions[o.block == Block::Upper ? UpperLessons : LowerLessons] = o.text;
                look_.lessonsShown[size_t(o.block)] = true;
            } else if constexpr (std::is_same_v<T, view::Pictures>) {
                setPictures(o.block, o.marks);
            } else if constexpr (std::is_same_v<T, view::Progress>) {
                look_.progress = o.position;
            }
        },
        output);
}

void WidgetView::setLayout(Layout layout)
{
    look_.lowerBlockShown = layout == Layout::TwoDay;
    look_.height = layout == Layout::TwoDay ? kTwoDayHeight : kNextDayHeight;
}

void WidgetView::setPictures(Block block, const std::array<qint32, 4>& marks)
{
    for (size_t slot = 0; slot < 4; ++slot) {
        const qint32 mark = marks[slot];
        // A negative mark is a slot without a chosen picture: it shows none.
        // Above 11 there is no picture, and moodPicture fails the refresh.
        const QPixmap picture = mark < 0 ? QPixmap() : art::moodPicture(mark);
        look_.marks[size_t(block)][slot] = mark < 0 ? MoodImage::kNone : mark;
        look_.pictures[size_t(block)][slot] = picture;
    }
}

void WidgetView::showBells(const BellStatus& status)
{
    const bool shown = status.phase != BellStatus::Phase::Idle;
    look_.markedLine = shown ? status.slot - 1 : -1;
    look_.bellText = shown ? status.text : QString();
}

// ---- bringing the controls in line ----------------------------------------

void WidgetView::present(WidgetPlacement& placement)
{
    bool changed = presentCaptions();
    changed |= presentOutline();
    changed |= presentPictures();
    changed |= weekProgress_->setPosition(look_.progress);
    changed |= presentBell();
    changed |= placement.show(size());
    if (qRound(window_.windowOpacity() * 255) != look_.opacity)
        setOpacity255(&window_, look_.opacity);
    if (changed)
        updateShape();
    describe();
}

bool WidgetView::presentCaptions()
{
    bool changed = false;
    for (size_t n = 0; n < CaptionCount; ++n) {
        changed |= labels_[n]->setCaption(look_.captions[n]);
        changed |= labels_[n]->setColor(look_.colors[n]);
    }
    return changed;
}

bool WidgetView::presentOutline()
{
    // Each day's outline is drawn for the Russian name of the day. A name
    // that would not fit it, or would leave it half empty (in another
    // language: "Wednesday" is long, "Friday" short), gets an outline drawn
    // round itself instead, as wide as the Russian names leave theirs.
    KeyLabel* weekday = labels_[Weekday];
    int outlineLeft = look_.outlineLeft;
    const int gap = weekday->rightEdge() - weekday->naturalWidth() - outlineLeft;
    if (!look_.captions[Weekday].isEmpty() && (gap < kOutlineInset || gap > kLooseOutlineGap))
        outlineLeft = std::max(0, weekday->rightEdge() - weekday->naturalWidth() - kOwnOutlineGap);
    const int outlineWidth = outlineLeft == look_.outlineLeft ? look_.outlineWidth : kWidth - outlineLeft;
    // The weekday stays inside its outline, clear of its rounded pen.
    bool changed = weekday->setMaxWidth(weekday->rightEdge() - outlineLeft - kOutlineInset);
    changed |= outline_->setPenColor(look_.outlineColor);
    const QRect outline(outlineLeft, 0, outlineWidth, kOutlineHeight);
    if (outline_->geometry() != outline) {
        outline_->setGeometry(outline);
        changed = true;
    }
    return changed;
}

bool WidgetView::presentPictures()
{
    bool changed = false;
    for (size_t block = 0; block < 2; ++block) {
        for (size_t slot = 0; slot < 4; ++slot)
            changed |= moodImages_[block][slot]->setPicture(look_.marks[block][slot], look_.pictures[block][slot]);
    }
    QList<QWidget*> lowerBlock{labels_[LowerHeading], labels_[LowerLessons]};
    for (MoodImage* image : moodImages_[size_t(Block::Lower)])
        lowerBlock << image;
    for (QWidget* w : lowerBlock) {
        if (w->isHidden() == look_.lowerBlockShown) {
            w->setVisible(look_.lowerBlockShown);
            changed = true;
        }
    }
    return changed;
}

bool WidgetView::presentBell()
{
    bool changed = labels_[UpperLessons]->setMarkedLine(look_.markedLine, look_.colors[Weekday]);
    // The countdown counts only while it shows: without bell times nothing changes.
    const bool bellShown = !look_.bellText.isEmpty();
    // Both set, whatever the first says.
    const bool captionChanged = bellLabel_->setCaption(look_.bellText);
    const bool colorChanged = bellLabel_->setColor(look_.colors[UpperLessons]);
    const bool bellChanged = captionChanged || colorChanged;
    if (bellLabel_->isHidden() == bellShown) {
        bellLabel_->setVisible(bellShown);
        changed = true;
    } else if (bellShown) {
        changed |= bellChanged;
    }
    return changed;
}

void WidgetView::describe()
{
    // The lessons are painted, not text a screen reader finds: each block
    // and the window say them in words, with the day they belong to.
    const bool known = look_.weekday >= Qt::Monday && look_.weekday <= Qt::Sunday;
    const int tomorrow = known ? look_.weekday % 7 + 1 : 0;
    const bool twoDay = look_.lowerBlockShown;
    const QString upper = readOut(UpperHeading, UpperLessons, twoDay ? look_.weekday : tomorrow, Block::Upper);
    const QString lower = twoDay ? readOut(LowerHeading, LowerLessons, tomorrow, Block::Lower) : QString();
    say(labels_[UpperLessons], look_.captions[UpperHeading], upper);
    say(labels_[LowerLessons], look_.captions[LowerHeading], lower);
    say(&window_, tr("Timetable"), twoDay ? upper + u'\n' + lower : upper);
    // A lesson's smiley, by its lesson; a slot without one says nothing.
    for (size_t block = 0; block < 2; ++block) {
        for (size_t slot = 0; slot < 4; ++slot) {
            const bool shown = look_.marks[block][slot] != MoodImage::kNone;
            say(moodImages_[block][slot], shown ? tr("Smiley of lesson %1").arg(slot + 1) : QString(), QString());
        }
    }
    // The bar reads as what its caption says, with the share of the week gone.
    say(weekProgress_, look_.captions[ProgressCaption], tr("%1%").arg(look_.progress));
}

QString WidgetView::readOut(Caption heading, Caption lessons, int day, Block block) const
{
    const QString name = weekdayName(day);
    QString said = name.isEmpty() ? look_.captions[heading] : tr("%1, %2").arg(look_.captions[heading], name);
    if (!look_.lessonsShown[size_t(block)])
        return said;
    const QString& text = look_.captions[lessons];
    if (!text.contains(QChar(u'\r')))
        return tr("%1: %2").arg(said, text); // a day off or the holidays
    QStringList list;
    const QStringList lines = text.split(QChar(u'\r'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        if (!lines[n].trimmed().isEmpty())
            list << QStringLiteral("%1. %2").arg(QString::number(n + 1), lines[n]);
    }
    return tr("%1: %2").arg(said, list.isEmpty() ? tr("no lessons") : list.join(QStringLiteral(", ")));
}

// ---- the window's shape ----------------------------------------------------

void WidgetView::updateShape()
{
    grabbing_ = true; // the grab paints the window once more; that paint is no repaint
    seeThrough_->update();
    grabbing_ = false;
}

void WidgetView::takeClicks(bool on)
{
    // On the native window, so the window stays mapped (a change of the
    // widget's flags would unmap and re-map it).
    if (QWindow* w = window_.windowHandle()) {
        if (w->flags().testFlag(Qt::WindowTransparentForInput) == on)
            w->setFlag(Qt::WindowTransparentForInput, !on);
    }
    // Taking clicks, it takes them only where it draws; Qt's switch above
    // gives the whole window back its input first.
    grabbing_ = true;
    seeThrough_->setTakesClicks(on);
    grabbing_ = false;
}

void WidgetView::followHeight()
{
    KeyLabel* caption = labels_[ProgressCaption];
    caption->move(caption->x(), window_.height() - kCaptionBottomGap - caption->height());
    weekProgress_->move(weekProgress_->x(), window_.height() - kBarBottomGap - weekProgress_->height());
}

} // namespace dayloom
