/*
 * Draws a right-aligned, possibly multi-line caption that keeps a fixed right edge. Each change of
 * text, width limit or line step goes through fit(), which narrows the font's stretch to fit
 * maxWidth_ and resizes the widget from that edge. Text and mark changes also send an
 * accessibility event matching the reading.
 */
#include "widget/KeyLabel.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

namespace dayloom {

KeyLabel::KeyLabel(const QString& name, const QRect& design, const QFont& font, const QColor& color,
                   const QString& caption, QWidget* parent)
    : QWidget(parent), color_(color), right_(design.x() + design.width())
{
    setObjectName(name);
    setFont(font);
    // The unnarrowed font is kept, so each fit starts from it and a shorter caption can widen
    // again.
    baseFont_ = font;
    setAttribute(Qt::WA_TransparentForMouseEvents);
    lineStep_ = QFontMetrics(font).height();
    move(design.topLeft());
    caption_ = caption;
    lines_ = caption.split(QChar(u'\r'));
    fit();
}

QFont KeyLabel::keyedFont(int pixelSize, bool underline, int stretch)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(pixelSize);
    f.setBold(true);
    f.setUnderline(underline);
    f.setStretch(stretch);
    f.setStyleStrategy(QFont::NoAntialias);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

bool KeyLabel::setCaption(const QString& caption)
{
    if (caption == caption_)
        return false;
    caption_ = caption;
    lines_ = caption.split(QChar(u'\r'));
    fit();
    update();
    tellScreenReaders();
    return true;
}

void KeyLabel::tellScreenReaders()
{
    if (!QAccessible::isActive())
        return;
    // A list reading is rebuilt from its lines, so it gets a reorder event; other readings only
    // change their name.
    QAccessibleEvent changed(this, reading_ == Reading::List ? QAccessible::ObjectReorder : QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

bool KeyLabel::setColor(const QColor& color)
{
    if (color == color_)
        return false;
    color_ = color;
    update();
    return true;
}

bool KeyLabel::setMarkedLine(int index, const QColor& color)
{
    // Any negative index means none, so -5 and -1 compare equal.
    if (index < 0)
        index = -1;
    // With no mark, the colour is ignored; a changed colour on the same line still repaints.
    if (index == markedLine_ && (index < 0 || color == markColor_))
        return false;
    const bool visible = (index >= 0 && index < lines_.size()) || (markedLine_ >= 0 && markedLine_ < lines_.size());
    const bool moved = index != markedLine_;
    markedLine_ = index;
    markColor_ = color;
    update();
    // Screen readers hear only a change of line, not a change of colour.
    if (moved)
        tellScreenReaders();
    return visible;
}

void KeyLabel::setLineStep(int pixels)
{
    lineStep_ = pixels;
    fit();
}

bool KeyLabel::setMaxWidth(int pixels)
{
    if (pixels == maxWidth_)
        return false;
    maxWidth_ = pixels;
    const QRect before = geometry();
    const QFont fontBefore = font();
    fit();
    // Font is compared too, since a new stretch can keep the same width.
    return geometry() != before || font() != fontBefore;
}

int KeyLabel::widest(const QFont& f) const
{
    const QFontMetrics fm(f);
    int width = 0;
    for (const QString& line : lines_)
        width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

int KeyLabel::naturalWidth() const
{
    return widest(baseFont_);
}

void KeyLabel::fit()
{
    QFont f = baseFont_;
    int width = widest(f);
    if (maxWidth_ > 0 && width > maxWidth_) {
        // Narrower by as much as the text is too wide, then step by step,
        // since hinting rounds each glyph's advance.
        const int base = f.stretch() > 0 ? f.stretch() : 100;
        // For example, base 100, limit 180 and width 200 start at 90 and step down until it fits.
        // Below stretch 50 the loop stops, even if the text is still too wide.
        for (int stretch = base * maxWidth_ / width; stretch >= 50 && width > maxWidth_; --stretch) {
            f.setStretch(stretch);
            width = widest(f);
        }
    }
    if (f != font())
        setFont(f);
    const QFontMetrics fm(f);
    // For example, four lines, font height 16 and step 18 give 16 + 3 * 18 = 70.
    const int height = fm.height() + lineStep_ * int(lines_.size() - 1);
    // The left edge moves so that right_ stays put.
    setGeometry(right_ - width, y(), width, height);
}

void KeyLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(color_);
    const QFontMetrics fm(font());
    for (int i = 0; i < lines_.size(); ++i) {
        const QRect line(0, i * lineStep_, width(), fm.height());
        // The marked line is drawn underlined in its own colour, then the painter goes back to the
        // label's font and pen for the next lines.
        if (i == markedLine_) {
            QFont marked = font();
            marked.setUnderline(true);
            p.setFont(marked);
            p.setPen(markColor_);
            p.drawText(line, Qt::AlignRight | Qt::AlignTop, lines_[i]);
            p.setFont(font());
            p.setPen(color_);
            continue;
        }
        p.drawText(line, Qt::AlignRight | Qt::AlignTop, lines_[i]);
    }
}

} // namespace dayloom
