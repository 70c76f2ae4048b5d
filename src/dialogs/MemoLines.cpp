#include "MemoLines.h"

#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace dayloom {

QStringList displayedLines(QPlainTextEdit* memo)
{
    QTextDocument* doc = memo->document();
    auto* layout = qobject_cast<QPlainTextDocumentLayout*>(doc->documentLayout());
    QStringList lines;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (layout)
            layout->ensureBlockLayout(block);
        const QString text = block.text();
        const QTextLayout* tl = block.layout();
        const int count = tl ? tl->lineCount() : 0;
        if (count <= 1) {
            lines.append(text);
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const QTextLine line = tl->lineAt(i);
            QString part = text.mid(line.textStart(), line.textLength());
            // The blank at which the line was broken belongs to no lesson.
            if (i + 1 < count) {
                while (part.endsWith(u' '))
                    part.chop(1);
            }
            lines.append(part);
        }
    }
    return lines;
}

} // namespace dayloom
