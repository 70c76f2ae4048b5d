/*
 * Helpers the dialogs build and style their controls with: buttons whose clicks run through
 * guarded(), opaque labels that grow to fit their text, palette setters, school-day captions, a
 * font shrinker and a one-line guard for edits. Each builder creates the widget as a child of the
 * given parent and returns it, so Qt's parent ownership deletes it with that parent. keepOnOneLine
 * installs a validator that rewrites every change of the text, then sets the text again so that
 * what the edit already held goes through it too.
 */
#include "dialogs/DialogParts.h"

#include "io/TextCodec.h"
#include "ui/ErrorReporter.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QValidator>

#include <utility>

namespace dayloom {

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& rect,
                        std::function<void()> action)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(rect);
    button->setAutoDefault(false);
    // The button is the context object, so the connection ends when the button is deleted; the
    // action is moved into the lambda and lives as long as the connection.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] { guarded(action); });
    return button;
}

namespace {
// QT_TRANSLATE_NOOP only marks these for extraction under the lesson editor's context;
// schoolDayName translates at each call, so the current interface language is used.
const char* const kSchoolDays[6] = {
    QT_TRANSLATE_NOOP("dayloom::LessonEditor", "Monday"),    QT_TRANSLATE_NOOP("dayloom::LessonEditor", "Tuesday"),
    QT_TRANSLATE_NOOP("dayloom::LessonEditor", "Wednesday"), QT_TRANSLATE_NOOP("dayloom::LessonEditor", "Thursday"),
    QT_TRANSLATE_NOOP("dayloom::LessonEditor", "Friday"),    QT_TRANSLATE_NOOP("dayloom::LessonEditor", "Saturday")};
} // namespace

// day indexes the table directly and must lie in 0..5.
QString schoolDayName(int day)
{
    return QCoreApplication::translate("dayloom::LessonEditor", kSchoolDays[day]);
}

QString schoolDayOfWeek(int week, int day)
{
    // week is zero-based: week 0, day 2 gives "Wednesday, week 1", with the day name filling %1
    // and week + 1 filling %2.
    return QCoreApplication::translate("dayloom::LessonEditor", "%1, week %2").arg(schoolDayName(day)).arg(week + 1);
}

void nameSaveAndLoad(QPushButton* save, QPushButton* load)
{
    //: What a screen reader says for the button captioned "save"
    save->setAccessibleName(QCoreApplication::translate("dayloom::DialogParts", "Save"));
    //: What a screen reader says for the button captioned "load"
    load->setAccessibleName(QCoreApplication::translate("dayloom::DialogParts", "Load"));
}

void setFieldColor(QWidget* field, const QColor& colour)
{
    // setPalette takes a whole palette, so the widget's own is copied and changed; roles not set
    // here keep their values.
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::Button, colour);
    field->setPalette(p);
}

namespace {

// The edit runs every change of its text through its validator, which may
// rewrite the text; a blank for a break keeps the length and so the cursor.
class OneLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        // Nothing is ever rejected: the only effect is the rewrite of the input.
        input = breaksAsBlanks(std::move(input));
        return Acceptable;
    }
};

} // namespace

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, const QRect& rect, const QFont& font,
                  const QColor& background)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAutoFillBackground(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QRect r = rect;
    // Size of the text as drawn, line breaks included. Example: a rect of width 0 and height 13
    // with text measuring 50 by 15 becomes 51 by 15; the rect only grows, keeping its top-left
    // corner.
    const QSize needed = QFontMetrics(font).size(0, text);
    r.setWidth(qMax(r.width(), needed.width() + 1));
    r.setHeight(qMax(r.height(), needed.height()));
    label->setGeometry(r);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, background);
    label->setPalette(p);
    return label;
}

void setLabelColors(QLabel* label, const QColor& text, const QColor& background)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Window, background);
    label->setPalette(p);
}

void fitText(QWidget* control, const QSize& room)
{
    const auto fits = [control, &room] {
        const QSize needed = control->sizeHint();
        return needed.width() <= room.width() && needed.height() <= room.height();
    };
    QFont font = control->font();
    // A stretch of 0 means none was set and is taken as 100. From 100 the loop below tries 96, 92,
    // 88 and 84, then stops.
    int stretch = font.stretch() > 0 ? font.stretch() : 100;
    // Narrower first: the text keeps its height and reads as the others do.
    while (!fits() && stretch > 84) {
        stretch -= 4;
        font.setStretch(stretch);
        control->setFont(font);
    }
    // Only a font sized in pixels shrinks here, one pixel per step; a font sized in points reports
    // a pixel size of -1, which fails the test.
    while (!fits() && font.pixelSize() > 9) {
        font.setPixelSize(font.pixelSize() - 1);
        control->setFont(font);
    }
    // Only labels are resized, and only in width: to their text's width, at most the room's.
    if (qobject_cast<QLabel*>(control) && control->width() > room.width())
        control->resize(qMin(control->sizeHint().width(), room.width()), control->height());
}

void keepOnOneLine(QLineEdit* edit)
{
    // The validator is a child of the edit and is deleted with it.
    edit->setValidator(new OneLineValidator(edit));
    // A text set before now has not been through it.
    edit->setText(edit->text());
}

} // namespace dayloom
