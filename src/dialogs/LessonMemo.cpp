#include "dialogs/LessonMemo.h"

#include "data/TextCodec.h"

#include <QKeyEvent>
#include <QMimeData>

namespace dayloom {

namespace {

// One LF per line break; CR LF is one break.
QString withPlainLineEnds(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!isLineBreak(c)) {
            out += c;
            continue;
        }
        out += u'\n';
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
    }
    return out;
}

} // namespace

LessonMemo::LessonMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void LessonMemo::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(event->type(), event->key(), event->modifiers() & ~Qt::ShiftModifier, QStringLiteral("\r"),
                        event->isAutoRepeat(), ushort(event->count()));
        QPlainTextEdit::keyPressEvent(&enter);
        event->setAccepted(enter.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LessonMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QMimeData plain;
    plain.setText(withPlainLineEnds(source->text()));
    QPlainTextEdit::insertFromMimeData(&plain);
}

} // namespace dayloom
