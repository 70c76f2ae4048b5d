#include "dialogs/MemoLines.h"

#include "io/TextCodec.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <utility>

namespace dayloom {

namespace {

// The text a block was given; the block keeps it through every edit, so it
// is compared with the block's text when the lines are taken.
struct GivenLine : QTextBlockUserData {
    explicit GivenLine(QString t) : text(std::move(t)) {}
    QString text;
};

// A break at the end of a shown line (a line separator kept in the block)
// ends that line and belongs to no lesson.
QString withoutBreaks(QString line)
{
    while (!line.isEmpty() && isLineBreak(line.back()))
        line.chop(1);
    return breaksAsBlanks(std::move(line));
}

void appendShownLines(QPlainTextDocumentLayout* layout, const QTextBlock& block, QStringList& lines)
{
    if (layout)
        layout->ensureBlockLayout(block);
    const QString text = block.text();
    const QTextLayout* tl = block.layout();
    const int count = tl ? tl->lineCount() : 0;
    if (count <= 1) {
        lines.append(withoutBreaks(text));
        return;
    }
    for (int i = 0; i < count; ++i) {
        const QTextLine line = tl->lineAt(i);
        QString part = text.mid(line.textStart(), line.textLength());
        const bool forced = !part.isEmpty() && isLineBreak(part.back());
        part = withoutBreaks(std::move(part));
        // The blank at which a long line was wrapped belongs to no lesson.
        if (i + 1 < count && !forced) {
            while (part.endsWith(u' '))
                part.chop(1);
        }
        lines.append(part);
    }
}

} // namespace

QStringList displayedLines(QPlainTextEdit* memo)
{
    QTextDocument* doc = memo->document();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(doc->documentLayout());
    QStringList lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        appendShownLines(layout, block, lines);
    return lines;
}

namespace {

QString shownText(const QStringList& lines)
{
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines)
        shown.append(breaksAsBlanks(line));
    return shown.join(u'\n');
}

void markGiven(QPlainTextEdit* memo)
{
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        block.setUserData(new GivenLine(block.text()));
}

} // namespace

void setMemoLines(QPlainTextEdit* memo, const QStringList& lines)
{
    memo->setPlainText(shownText(lines));
    markGiven(memo);
}

void replaceMemoLines(QPlainTextEdit* memo, const QStringList& lines)
{
    const QString text = shownText(lines);
    if (memo->toPlainText() == text)
        return;
    QTextCursor cursor(memo->document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    // A long line copied whole stays one line, as in the memo it came from.
    markGiven(memo);
}

QStringList memoLines(QPlainTextEdit* memo)
{
    QTextDocument* doc = memo->document();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(doc->documentLayout());
    QStringList lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const auto* given = dynamic_cast<const GivenLine*>(block.userData());
        if (given && given->text == block.text())
            lines.append(given->text);
        else
            appendShownLines(layout, block, lines);
    }
    return lines;
}

} // namespace dayloom
