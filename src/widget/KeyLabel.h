#pragma once
// A caption on the colour-keyed widget: right-aligned, sized to its text and
// keeping its right edge when the text changes. A CR in the caption starts a
// new line. Drawn without anti-aliasing, so no pixel blends with the key colour.

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace dayloom {

class KeyLabel : public QWidget {
public:
    // The design place gives the right edge (left + width) and the top.
    KeyLabel(const QString& name, const QRect& design, const QFont& font, const QColor& color, const QString& caption,
             QWidget* parent);

    // Both return whether anything visible changed.
    bool setCaption(const QString& caption);
    bool setColor(const QColor& color);

    const QString& caption() const { return caption_; }
    const QColor& color() const { return color_; }
    // One line drawn underlined in its own colour (index from 0; -1: none).
    // Neither size nor place changes. Returns whether anything visible changed.
    bool setMarkedLine(int index, const QColor& color);
    int markedLine() const { return markedLine_; }
    // Distance between the tops of two lines; the font's own line height by default.
    void setLineStep(int pixels);
    int lineStep() const { return lineStep_; }

    // How a screen reader takes the caption: text, a heading, or a list of
    // its lines (the lessons).
    enum class Reading { Text, Heading, List };
    void setReading(Reading reading) { reading_ = reading; }
    Reading reading() const { return reading_; }
    int rightEdge() const { return right_; }
    // The widest the caption may grow; a longer one is drawn narrower, so
    // that it stays inside whatever frames it with any font set (0: no
    // limit). Returns whether anything visible changed.
    bool setMaxWidth(int pixels);
    // The caption's width in the label's own font, before any narrowing.
    int naturalWidth() const;

    // The fonts of the widget: Liberation Sans (metrics close to the classic
    // sans serif the layout was made for), bold, hard-edged.
    static QFont keyedFont(int pixelSize, bool underline = false, int stretch = 100);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void fit();
    void tellScreenReaders();
    int widest(const QFont& font) const;

    QString caption_;
    QStringList lines_;
    QFont baseFont_;
    int maxWidth_ = 0;
    QColor color_;
    int right_;
    int lineStep_;
    int markedLine_ = -1;
    QColor markColor_;
    Reading reading_ = Reading::Text;
};

} // namespace dayloom
