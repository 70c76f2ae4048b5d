// The lesson editor: load into the twelve memos, the 64-line save with lines
// as the memos show them, "1 To 2" from what the memos show, drops, and the failures.

#include "dialogs/DialogTestBase.h"

#include "data/LessonTable.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/LessonMemo.h"
#include "dialogs/MemoLines.h"
#include "dialogs/UnsavedChanges.h"
#include "io/TextCodec.h"

#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QToolTip>

using namespace dayloom;

namespace {

QString numberedLines(int first, int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("L%1").arg(first + i);
    return lines.join('\n');
}

QByteArray crlfLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

} // namespace

class LessonEditorTest : public DialogTestBase {
    Q_OBJECT

    std::unique_ptr<LessonEditor> dialog;

private slots:
    void init()
    {
        setUpFolder();
        dialog = std::make_unique<LessonEditor>(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
        dialog->ensureBuilt();
    }
    void cleanup()
    {
        dialog.reset();
        tearDownFolder();
    }

    void loadFillsEveryFieldFromItsLines()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QVERIFY(errors.isEmpty());
        // Four lines a day, the lessons the widget shows; the block's fifth line is not shown.
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(dialog->memo(n)->toPlainText(), numberedLines(5 * (n - 1), 4));
        QCOMPARE(dialog->memo(11)->toPlainText(), numberedLines(54, 4));
        QCOMPARE(dialog->memo(12)->toPlainText(), numberedLines(59, 4));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("L50"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("L51"));
        QCOMPARE(control<QTabWidget>(&*dialog, "PageControl1")->tabPosition(), QTabWidget::West);
        QCOMPARE(control<QTabWidget>(&*dialog, "PageControl1")->count(), 2);
        QCOMPARE(control<QTabWidget>(&*dialog, "PageControl1")->tabText(1), QString("Неделя"));
    }

    void saveWritesSixtyFourLinesAsTheMemosShowThem()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        dialog->memo(1)->setPlainText("Математика\nФизика"); // two lines
        dialog->memo(2)->setPlainText("1\n2\n3\n4");         // a full day
        dialog->memo(11)->setPlainText("a\nb\nc\nd");        // a full Saturday
        // A line too long for the memo shows as several lines and is saved so.
        const QString longLine = QString("Обществознание ").repeated(4).trimmed();
        dialog->memo(3)->setPlainText(longLine + "\nИстория");
        const QStringList shown = displayedLines(dialog->memo(3));
        QVERIFY(shown.size() >= 3 && shown.size() <= 4);
        QCOMPARE(shown.mid(0, shown.size() - 1).join(' '), longLine);
        QCOMPARE(shown.last(), QString("История"));
        control<QLineEdit>(&*dialog, "Edit2")->setText("Вторая");
        control<QPushButton>(&*dialog, "Button1")->click();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));

        // Each block's fifth line is no lesson the editor shows: it keeps what the file holds.
        QStringList expected;
        expected << "Математика"
                 << "Физика"
                 << ""
                 << ""
                 << "L4";
        expected << "1"
                 << "2"
                 << "3"
                 << "4"
                 << "L9";
        expected << (shown + QStringList(4, QString())).mid(0, 4) << "L14";
        for (int n = 15; n < 50; ++n)
            expected << QStringLiteral("L%1").arg(n);
        expected << "L50"
                 << "Вторая"
                 << ""
                 << "";
        expected << "a"
                 << "b"
                 << "c"
                 << "d"
                 << "L58";
        expected << "L59"
                 << "L60"
                 << "L61"
                 << "L62"
                 << "L63";
        QCOMPARE(expected.size(), 64);
        const QByteArray written = readFile("urok.dat");
        QCOMPARE(written, encodeText(QString::fromUtf8(crlfLines(expected))));
        // Russian text goes out in the traditional single-byte encoding.
        QVERIFY(written.startsWith("\xcc\xe0\xf2\xe5\xec\xe0\xf2\xe8\xea\xe0\r\n"));

        // What was saved is what opens again.
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(dialog->memo(11)->toPlainText(), QString("a\nb\nc\nd"));
        QCOMPARE(dialog->memo(2)->toPlainText(), QString("1\n2\n3\n4"));
        QCOMPARE(dialog->memo(1)->toPlainText(), QString("Математика\nФизика\n\n"));
    }

    // Enter, a paste, a drop or typing that would give a day more lines than
    // the file stores for it is refused whole, with a word beside the cursor.
    void aDayTakesNoMoreLinesThanItStores_data()
    {
        QTest::addColumn<int>("memo");
        QTest::addColumn<QString>("how");
        for (int memo : {1, 11, 12}) {
            for (const char* how : {"enter", "shift-enter", "paste", "drop", "wrap"})
                QTest::addRow("Memo%d %s", memo, how) << memo << QString(how);
        }
    }
    void aDayTakesNoMoreLinesThanItStores()
    {
        QFETCH(int, memo);
        QFETCH(QString, how);
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        control<QTabWidget>(&*dialog, "PageControl1")->setCurrentIndex(memo == 12 ? 1 : 0);
        auto* m = qobject_cast<LessonMemo*>(dialog->memo(memo));
        QVERIFY(m);
        QTRY_VERIFY(m->isVisible());
        QCOMPARE(m->maxLines(), 4);
        int refused = 0;
        connect(m, &LessonMemo::editRefused, this, [&refused] { ++refused; });
        m->setFocus();
        m->moveCursor(QTextCursor::End);
        const QString before = m->toPlainText();
        QCOMPARE(before.count('\n'), 3);

        if (how == "enter") {
            QTest::keyClick(m, Qt::Key_Return);
        } else if (how == "shift-enter") {
            QTest::keyClick(m, Qt::Key_Return, Qt::ShiftModifier);
        } else if (how == "paste") {
            QApplication::clipboard()->setText("x\ny");
            QTest::keySequence(m, QKeySequence::Paste);
        } else if (how == "drop") {
            QMimeData data;
            data.setText("Физика\nХимия");
            const QPointF at(m->viewport()->rect().center());
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m->viewport(), &enter);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(m->viewport(), &drop);
        } else {
            // Typed at the end of the fourth line until it would wrap onto a fifth.
            for (int i = 0; i < 60; ++i)
                QTest::keyClicks(m, "ab ");
        }
        QVERIFY(refused > 0);
        QVERIFY(memoLines(m).size() <= 4);
        QCOMPARE(QToolTip::text(), LessonMemo::refusalText(4));
        if (how != "wrap")
            QCOMPARE(m->toPlainText(), before);
        else
            QVERIFY(m->toPlainText().startsWith(before + "ab ab"));

        // What shows is what is saved, nothing cut off.
        const QStringList shown = memoLines(m);
        control<QPushButton>(&*dialog, "Button1")->click();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        const QStringList saved = decodeText(readFile("urok.dat")).split("\r\n");
        const int start = memo == 1 ? 0 : memo == 11 ? 54 : 59;
        QCOMPARE(saved.mid(start, 4), shown);
        QCOMPARE(saved.at(start + 4), QStringLiteral("L%1").arg(start + 4));

        // Room left: the same edit goes in.
        if (how == "paste" || how == "enter") {
            QTest::keyClick(m, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(m, Qt::Key_Delete);
            m->insertPlainText("one");
            if (how == "paste")
                QTest::keySequence(m, QKeySequence::Paste);
            else
                QTest::keyClick(m, Qt::Key_Return);
            QCOMPARE(m->toPlainText(), how == "paste" ? QString("onex\ny") : QString("one\n"));
        }
    }

    void refusingTakesBackNothingTypedBefore()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QPlainTextEdit* m = dialog->memo(2);
        m->setFocus();
        const auto type = [m](const QString& text) {
            for (const QChar c : text) {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(m, &press);
            }
        };
        // A day with room: what is typed is one undo step, a refused paste takes none of it back.
        m->setPlainText("L5\nL6\nL7");
        m->moveCursor(QTextCursor::End);
        type("Химия");
        QApplication::clipboard()->setText("a\nb\nc");
        QTest::keySequence(m, QKeySequence::Paste);
        QCOMPARE(m->toPlainText(), QString("L5\nL6\nL7Химия"));
        // A full day: the same for Enter.
        QTest::keyClick(m, Qt::Key_Return);
        type("Физика");
        QTest::keyClick(m, Qt::Key_Return);
        QCOMPARE(m->toPlainText(), QString("L5\nL6\nL7Химия\nФизика"));
        QCOMPARE(m->textCursor().position(), m->toPlainText().size());
    }

    void aDayWithMoreLinesIsNotSavedAtAll()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        // Set from code, past the keys' guard: the save still drops nothing.
        dialog->memo(7)->setPlainText("1\n2\n3\n4\n5");
        dialog->memo(1)->setPlainText("a\nb\nc\nd\n\n"); // empty lines past the fourth hold nothing
        QVERIFY(!dialog->saveChanges());
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("Вторник, неделя 2"), qPrintable(errors[0]));
        QCOMPARE(readFile("urok.dat"), numberedTable());
        QVERIFY(dialog->hasUnsavedChanges());

        errors.clear();
        dialog->memo(7)->setPlainText("1\n2\n3\n4");
        QVERIFY(dialog->saveChanges());
        QVERIFY(errors.isEmpty());
        QCOMPARE(decodeText(readFile("urok.dat")).split("\r\n").mid(0, 5), QString("a,b,c,d,L4").split(','));
        QVERIFY(!dialog->hasUnsavedChanges());
    }

    // A line changed in the file while the dialog was open is kept; what the
    // student changed is written; afterwards the dialog shows the file.
    void saveWritesOnlyWhatWasChangedHere()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QVERIFY(!dialog->hasUnsavedChanges());
        dialog->memo(1)->setPlainText("mine\nL1\nL2\nL3");
        control<QLineEdit>(&*dialog, "Edit1")->setText("caption mine");
        dialog->memo(12)->setPlainText("L59\nL60\nmine too\nL62");
        QVERIFY(dialog->hasUnsavedChanges());

        QStringList disk = decodeText(numberedTable()).split("\r\n");
        disk[2] = "disk";       // Monday, a line the student left alone
        disk[0] = "disk first"; // the line the student changed: the student's wins
        disk[7] = "disk Tuesday";
        disk[51] = "disk caption";
        disk[61] = "disk Saturday";
        disk[4] = "disk fifth";
        writeFile("urok.dat", encodeText(disk.join("\r\n")));

        QVERIFY(dialog->saveChanges());
        QVERIFY(errors.isEmpty());
        QStringList expected = disk.mid(0, 64);
        expected[0] = "mine";
        expected[50] = "caption mine";
        expected[61] = "mine too";
        expected[52] = expected[53] = "";
        QCOMPARE(decodeText(readFile("urok.dat")).split("\r\n").mid(0, 64), expected);
        QCOMPARE(dialog->memo(1)->toPlainText(), QString("mine\nL1\ndisk\nL3"));
        QCOMPARE(dialog->memo(2)->toPlainText(), QString("L5\nL6\ndisk Tuesday\nL8"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("disk caption"));
        QCOMPARE(dialog->memo(12)->toPlainText(), QString("L59\nL60\nmine too\nL62"));
        QVERIFY(!dialog->hasUnsavedChanges());

        // A second save changes nothing; a file deleted meanwhile gets the dialog's lines.
        const QByteArray first = readFile("urok.dat");
        QVERIFY(dialog->saveChanges());
        QCOMPARE(readFile("urok.dat"), first);
        QVERIFY(QFile::remove("urok.dat"));
        QVERIFY(dialog->saveChanges());
        QStringList again = expected;
        // The fifth lines come from the file as last read or written.
        QCOMPARE(decodeText(readFile("urok.dat")).split("\r\n").mid(0, 50), again.mid(0, 50));
    }

    void aWrappedLineOnTheOtherWeeksTabCountsAsShownThere()
    {
        QStringList lines;
        for (int n = 0; n < 64; ++n)
            lines << QStringLiteral("L%1").arg(n);
        const QString longLine = QString("Обществознание ").repeated(4).trimmed();
        lines[25] = longLine; // second week, Monday
        writeFile("urok.dat", crlfLines(lines));
        QVERIFY(open(dialog.get()));                           // the second week's tab has not been shown
        dialog->memo(7)->setPlainText(longLine + "\nИстория"); // typed there
        control<QPushButton>(&*dialog, "Button1")->click();
        const QStringList saved = decodeText(readFile("urok.dat")).split("\r\n");

        control<QTabWidget>(&*dialog, "PageControl1")->setCurrentIndex(1);
        QTRY_VERIFY(dialog->memo(6)->isVisible());
        // The line from the file wraps there but was not edited: it stays one line.
        QVERIFY(displayedLines(dialog->memo(6)).size() > 4);
        QCOMPARE(saved.mid(25, 5), lines.mid(25, 5));
        // The typed one counts as shown.
        const QStringList shown = displayedLines(dialog->memo(7));
        QVERIFY(shown.size() > 2);
        QVERIFY(shown.size() <= 4);
        QCOMPARE(saved.mid(30, 4), (shown + QStringList(4, QString())).mid(0, 4));

        // Once edited, the line from the file counts as shown too.
        QTextCursor cursor(dialog->memo(6)->document()->firstBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(" 5");
        QVERIFY(displayedLines(dialog->memo(6)).size() > 4);
        // More lines than the day stores now: the save refuses, naming the day.
        control<QPushButton>(&*dialog, "Button1")->click();
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("Понедельник, неделя 2"), qPrintable(errors[0]));
        QCOMPARE(decodeText(readFile("urok.dat")).split("\r\n"), saved);
        errors.clear();
        // Lessons taken out until the day fits again.
        while (displayedLines(dialog->memo(6)).size() > 4) {
            QTextCursor last(dialog->memo(6)->document()->lastBlock());
            last.select(QTextCursor::BlockUnderCursor);
            last.removeSelectedText();
        }
        const QStringList edited = displayedLines(dialog->memo(6));
        QVERIFY(edited.size() <= 4);
        control<QPushButton>(&*dialog, "Button1")->click();
        QVERIFY(errors.isEmpty());
        const QStringList resaved = decodeText(readFile("urok.dat")).split("\r\n");
        QCOMPARE(resaved.mid(25, 4), (edited + QStringList(4, QString())).mid(0, 4));
        QCOMPARE(resaved.mid(25, 4).join(' ').left(longLine.size() + 2), longLine + " 5");
    }

    void openAndSaveWithNoEditKeepsEveryLineInPlace()
    {
        // Lines of every kind the file may hold: breaks other than CR and LF
        // inside a line, a line too long for the memo, blanks, empty lines,
        // lone CR and LF line ends.
        QStringList lines;
        for (int n = 0; n < 64; ++n)
            lines << QStringLiteral("L%1").arg(n);
        lines[0] = QString::fromUtf8("Алгебра\u2028Геометрия");
        lines[1] = QString::fromUtf8("a\u2029b\u0085c");
        lines[2] = QString("Обществознание ").repeated(5).trimmed();
        lines[3] = "  blanks  ";
        lines[4] = "";
        lines[50] = QString::fromUtf8("Неделя\u2028первая");
        lines[56] = QString::fromUtf8("Суббота\u0085");
        QByteArray bytes;
        for (int n = 0; n < 64; ++n)
            bytes += lines[n].toUtf8() + (n == 10 ? "\r" : n == 11 ? "\n" : "\r\n");
        writeFile("urok.dat", bytes);

        QVERIFY(open(dialog.get()));
        QVERIFY(errors.isEmpty());
        // Each of those breaks shows as a blank, in the memo and in the caption.
        QCOMPARE(dialog->memo(1)->toPlainText(),
                 QString::fromUtf8("Алгебра Геометрия\na b c\n") + lines[2] + "\n  blanks  ");
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString::fromUtf8("Неделя первая"));
        QCOMPARE(dialog->memo(11)->toPlainText(), QString::fromUtf8("L54\nL55\nСуббота \nL57"));
        control<QPushButton>(&*dialog, "Button1")->click();
        QVERIFY(errors.isEmpty());

        QStringList expected = lines;
        for (QString& line : expected) {
            for (QChar& c : line) {
                if (c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x85))
                    c = u' ';
            }
        }
        expected[52] = expected[53] = ""; // not loaded, written empty
        const QByteArray first = readFile("urok.dat");
        QCOMPARE(decodeText(first).split("\r\n"), expected + QStringList(""));

        // And again: the second round changes nothing.
        control<QPushButton>(&*dialog, "Button2")->click();
        control<QPushButton>(&*dialog, "Button1")->click();
        QCOMPARE(readFile("urok.dat"), first);
    }

    void captionsTurnLineBreaksIntoBlanks()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QApplication::clipboard()->setText(QString::fromUtf8("Математика\nРусский язык\r\nИстория\u2028"));
        control<QLineEdit>(&*dialog, "Edit1")->selectAll();
        QTest::keySequence(control<QLineEdit>(&*dialog, "Edit1"), QKeySequence::Paste);
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString::fromUtf8("Математика Русский язык  История "));
        control<QLineEdit>(&*dialog, "Edit2")->setText(QString::fromUtf8("a\rb\u2029c\u0085"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("a b c "));
        control<QPushButton>(&*dialog, "Button1")->click();
        const QByteArray written = readFile("urok.dat");
        QCOMPARE(written.count('\n'), 64);
        QCOMPARE(written.count('\r'), 64);
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(dialog->memo(10)->toPlainText(), numberedLines(45, 4));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString::fromUtf8("Математика Русский язык  История "));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("a b c "));
        QCOMPARE(dialog->memo(11)->toPlainText(), numberedLines(54, 4));
    }

    void shiftEnterInAMemoStartsANewLine()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QPlainTextEdit* monday = dialog->memo(1);
        monday->clear();
        monday->setFocus();
        monday->insertPlainText("Математика");
        QTest::keyClick(monday, Qt::Key_Return, Qt::ShiftModifier);
        monday->insertPlainText("Физика");
        QTest::keyClick(monday, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
        QTest::keyClicks(monday, "IT");
        QCOMPARE(monday->toPlainText(), QString::fromUtf8("Математика\nФизика\nIT"));
        QCOMPARE(monday->document()->blockCount(), 3);
        control<QPushButton>(&*dialog, "Button1")->click();
        const QByteArray written = readFile("urok.dat");
        // Still the traditional encoding: no line separator forced UTF-8.
        QVERIFY(!isValidUtf8(written));
        const QStringList saved = decodeText(written).split("\r\n");
        QCOMPARE(saved.mid(0, 6), QString::fromUtf8("Математика,Физика,IT,,L4,L5").split(','));
    }

    void pastedLineBreaksStartNewLines()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QPlainTextEdit* tuesday = dialog->memo(2);
        tuesday->clear();
        tuesday->setFocus();
        QApplication::clipboard()->setText(QString::fromUtf8("a\u2028b\u2029c\u0085d"));
        QTest::keySequence(tuesday, QKeySequence::Paste);
        QCOMPARE(tuesday->toPlainText(), QString("a\nb\nc\nd"));
        QCOMPARE(displayedLines(tuesday), QString("a,b,c,d").split(','));
        control<QPushButton>(&*dialog, "Button1")->click();
        QStringList saved = decodeText(readFile("urok.dat")).split("\r\n");
        QCOMPARE(saved.mid(4, 7), QString("L4,a,b,c,d,L9,L10").split(','));

        tuesday->clear();
        QApplication::clipboard()->setText(QString::fromUtf8("e\rf\r\ng\nh"));
        QTest::keySequence(tuesday, QKeySequence::Paste);
        QCOMPARE(displayedLines(tuesday), QString("e,f,g,h").split(','));
        control<QPushButton>(&*dialog, "Button1")->click();
        saved = decodeText(readFile("urok.dat")).split("\r\n");
        QCOMPARE(saved.mid(4, 7), QString("L4,e,f,g,h,L9,L10").split(','));
    }

    void emptyFieldsStillGiveTheWholeFile()
    {
        QVERIFY(open(dialog.get())); // no file yet
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains("urok.dat"));
        for (int n = 1; n <= 12; ++n)
            QVERIFY(dialog->memo(n)->toPlainText().isEmpty());
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("Edit1"));
        control<QLineEdit>(&*dialog, "Edit1")->clear();
        control<QLineEdit>(&*dialog, "Edit2")->clear();
        control<QPushButton>(&*dialog, "Button1")->click();
        QCOMPARE(readFile("urok.dat"), QByteArray("\r\n").repeated(64));
    }

    void aShortFileFillsUpToItsLastLine()
    {
        writeFile("urok.dat", numberedTable(51)); // lines 0..50
        QVERIFY(open(dialog.get()));
        QCOMPARE(firstLines(errors), QStringList{"List index out of bounds (51)"});
        QCOMPARE(dialog->memo(10)->toPlainText(), numberedLines(45, 4));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("L50"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("Edit2"));
        QVERIFY(dialog->memo(11)->toPlainText().isEmpty());

        errors.clear();
        writeFile("urok.dat", numberedTable(3));
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(firstLines(errors), QStringList{"List index out of bounds (3)"});
        QCOMPARE(dialog->memo(1)->toPlainText(), numberedLines(0, 3));
        QVERIFY(dialog->memo(2)->toPlainText().isEmpty());
    }

    void copyTakesWhatTheFirstWeekShowsNowAsAnEdit()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        dialog->memo(1)->setPlainText("Пн1\nПн2");
        dialog->memo(2)->setPlainText("edited Tuesday");
        dialog->memo(11)->setPlainText("edited Saturday");
        control<QLineEdit>(&*dialog, "Edit2")->setText("mine");
        control<QPushButton>(&*dialog, "Button1")->click();
        QVERIFY(!dialog->hasUnsavedChanges());
        // Typed after the save, not saved: the copy takes it all the same.
        dialog->memo(3)->setPlainText("typed Wednesday");
        dialog->memo(3)->document()->clearUndoRedoStacks();
        control<QPushButton>(&*dialog, "Button3")->click();
        QVERIFY(errors.isEmpty());
        QCOMPARE(dialog->memo(6)->toPlainText(), QString("Пн1\nПн2\n\n"));
        QCOMPARE(dialog->memo(7)->toPlainText(), QString("edited Tuesday\n\n\n"));
        QCOMPARE(dialog->memo(8)->toPlainText(), QString("typed Wednesday\n\n\n"));
        QCOMPARE(dialog->memo(9)->toPlainText(), numberedLines(15, 4));
        QCOMPARE(dialog->memo(12)->toPlainText(), QString("edited Saturday\n\n\n"));
        QCOMPARE(dialog->memo(11)->toPlainText(), QString("edited Saturday"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("mine"));

        // An edit like any other: asked about at a close, and taken back by an undo.
        dialog->memo(3)->setPlainText(numberedLines(10, 4));
        QVERIFY(dialog->hasUnsavedChanges());
        QStringList asked;
        answerSaveQuestion([&asked](const QString& title) {
            asked << title;
            return SaveChoice::GoBack;
        });
        QVERIFY(!settleUnsavedChanges({dialog.get()}));
        dropEditsOnClose();
        QCOMPARE(asked, QStringList{dialog->windowTitle()});
        for (int n : {6, 7, 8, 9, 10, 12})
            dialog->memo(n)->undo();
        QCOMPARE(dialog->memo(6)->toPlainText(), numberedLines(25, 4));
        QCOMPARE(dialog->memo(8)->toPlainText(), numberedLines(35, 4));
        QCOMPARE(dialog->memo(12)->toPlainText(), numberedLines(59, 4));
        QVERIFY(!dialog->hasUnsavedChanges());
    }

    void copyNeedsNoFile()
    {
        QVERIFY(open(dialog.get())); // no file: nothing loaded
        errors.clear();
        dialog->memo(1)->setPlainText("Пн");
        dialog->memo(8)->setPlainText("old");
        control<QPushButton>(&*dialog, "Button3")->click();
        QVERIFY(errors.isEmpty());
        QCOMPARE(dialog->memo(6)->toPlainText(), QString("Пн\n\n\n"));
        QCOMPARE(dialog->memo(8)->toPlainText(), QString("\n\n\n"));
    }

    // A drag from another day into a full day: the drop is refused, and a
    // refused drop is no move, so the day it came from keeps its text (the
    // text edit that started the drag removes it only for an accepted move).
    void aRefusedDropIsNoMove()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        const auto drop = [](QPlainTextEdit* target, const QString& text) {
            QMimeData data;
            data.setText(text);
            const QPointF at(target->viewport()->rect().center());
            QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target->viewport(), &enter);
            QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
            event.setDropAction(Qt::MoveAction);
            QApplication::sendEvent(target->viewport(), &event);
            return std::pair(event.isAccepted(), event.dropAction());
        };
        const QString full = dialog->memo(1)->toPlainText();
        const auto [accepted, action] = drop(dialog->memo(1), "Физика\nХимия");
        QVERIFY(!accepted);
        QCOMPARE(action, Qt::IgnoreAction);
        QCOMPARE(dialog->memo(1)->toPlainText(), full);

        // Room in the target: the drop is taken.
        dialog->memo(2)->setPlainText("one");
        const auto [taken, how] = drop(dialog->memo(2), "Физика");
        QVERIFY(taken);
        QVERIFY(how != Qt::IgnoreAction);
        QVERIFY(dialog->memo(2)->toPlainText().contains("Физика"));
    }

    void aFailedSaveIsReported()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QVERIFY(QFile::remove("urok.dat"));
        QVERIFY(QDir().mkdir("urok.dat"));
        control<QPushButton>(&*dialog, "Button1")->click();
        QCOMPARE(errors.size(), 1);
        QVERIFY(QFileInfo("urok.dat").isDir());
    }
};

QTEST_MAIN(LessonEditorTest)
#include "LessonEditorTest.moc"
