// The lesson editor: load into the twelve memos, the 64-line save with lines
// as the memos show them, "1 To 2" from the table last loaded, and the failures.

#include "dialogs/DialogTestBase.h"

#include "data/LessonTable.h"
#include "data/TextCodec.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MemoLines.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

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
        dialog = std::make_unique<LessonEditor>(&widgetTimer, [] {});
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
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(dialog->memo(n)->toPlainText(), numberedLines(5 * (n - 1), 5));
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
        dialog->memo(1)->setPlainText("Математика\nФизика");  // two lines
        dialog->memo(2)->setPlainText("1\n2\n3\n4\n5\n6\n7"); // seven lines
        dialog->memo(11)->setPlainText("a\nb\nc\nd\ne");      // a fifth Saturday line
        // A line too long for the memo shows as several lines and is saved so.
        const QString longLine = QString("Обществознание ").repeated(4).trimmed();
        dialog->memo(3)->setPlainText(longLine + "\nИстория");
        const QStringList shown = displayedLines(dialog->memo(3));
        QVERIFY(shown.size() >= 3);
        QCOMPARE(shown.mid(0, shown.size() - 1).join(' '), longLine);
        QCOMPARE(shown.last(), QString("История"));
        control<QLineEdit>(&*dialog, "Edit2")->setText("Вторая");
        control<QPushButton>(&*dialog, "Button1")->click();
        QVERIFY(errors.isEmpty());

        QStringList expected;
        expected << "Математика"
                 << "Физика"
                 << ""
                 << ""
                 << "";
        expected << "1"
                 << "2"
                 << "3"
                 << "4"
                 << "5";
        expected << (shown + QStringList(5, QString())).mid(0, 5);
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
                 << "e";
        expected << "L59"
                 << "L60"
                 << "L61"
                 << "L62"
                 << "";
        QCOMPARE(expected.size(), 64);
        const QByteArray written = readFile("urok.dat");
        QCOMPARE(written, encodeText(QString::fromUtf8(crlfLines(expected))));
        // Russian text goes out in the traditional single-byte encoding.
        QVERIFY(written.startsWith("\xcc\xe0\xf2\xe5\xec\xe0\xf2\xe8\xea\xe0\r\n"));

        // Saturday's fifth line is not loaded back.
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(dialog->memo(11)->toPlainText(), QString("a\nb\nc\nd"));
        QCOMPARE(dialog->memo(2)->toPlainText(), QString("1\n2\n3\n4\n5"));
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
        QVERIFY(displayedLines(dialog->memo(6)).size() > 5);
        QCOMPARE(saved.mid(25, 5), lines.mid(25, 5));
        // The typed one counts as shown.
        const QStringList shown = displayedLines(dialog->memo(7));
        QVERIFY(shown.size() > 2);
        QCOMPARE(saved.mid(30, 5), (shown + QStringList(5, QString())).mid(0, 5));

        // Once edited, the line from the file counts as shown too.
        QTextCursor cursor(dialog->memo(6)->document()->firstBlock());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(" 5");
        const QStringList edited = displayedLines(dialog->memo(6));
        QVERIFY(edited.size() > 5);
        control<QPushButton>(&*dialog, "Button1")->click();
        const QStringList resaved = decodeText(readFile("urok.dat")).split("\r\n");
        QCOMPARE(resaved.mid(25, 5), edited.mid(0, 5));
        QCOMPARE(resaved.mid(25, 5).join(' ').left(longLine.size() + 2), longLine + " 5");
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
                 QString::fromUtf8("Алгебра Геометрия\na b c\n") + lines[2] + "\n  blanks  \n");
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
        expected[52] = expected[53] = expected[58] = expected[63] = ""; // not loaded, written empty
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
        QCOMPARE(dialog->memo(10)->toPlainText(), numberedLines(45, 5));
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
        QCOMPARE(saved.mid(0, 6), QString::fromUtf8("Математика,Физика,IT,,,L5").split(','));
    }

    void pastedLineBreaksStartNewLines()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QPlainTextEdit* tuesday = dialog->memo(2);
        tuesday->clear();
        tuesday->setFocus();
        QApplication::clipboard()->setText(QString::fromUtf8("a\u2028b\u2029c\u0085d\re\r\nf\ng"));
        QTest::keySequence(tuesday, QKeySequence::Paste);
        QCOMPARE(tuesday->toPlainText(), QString("a\nb\nc\nd\ne\nf\ng"));
        QCOMPARE(displayedLines(tuesday), QString("a,b,c,d,e,f,g").split(','));
        control<QPushButton>(&*dialog, "Button1")->click();
        const QStringList saved = decodeText(readFile("urok.dat")).split("\r\n");
        QCOMPARE(saved.mid(4, 7), QString("L4,a,b,c,d,e,L10").split(','));
    }

    void emptyFieldsStillGiveTheWholeFile()
    {
        QVERIFY(open(dialog.get())); // no file yet
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains("urok.dat"));
        for (int n = 1; n <= 12; ++n)
            QVERIFY(dialog->memo(n)->toPlainText().isEmpty());
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("Edit1"));
        QCOMPARE(dialog->loadedTable().count(), 0);
        control<QLineEdit>(&*dialog, "Edit1")->clear();
        control<QLineEdit>(&*dialog, "Edit2")->clear();
        control<QPushButton>(&*dialog, "Button1")->click();
        QCOMPARE(readFile("urok.dat"), QByteArray("\r\n").repeated(64));
    }

    void aShortFileFillsUpToItsLastLine()
    {
        writeFile("urok.dat", numberedTable(51)); // lines 0..50
        QVERIFY(open(dialog.get()));
        QCOMPARE(errors, QStringList{"List index out of bounds (51)"});
        QCOMPARE(dialog->memo(10)->toPlainText(), numberedLines(45, 5));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit1")->text(), QString("L50"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("Edit2"));
        QVERIFY(dialog->memo(11)->toPlainText().isEmpty());

        errors.clear();
        writeFile("urok.dat", numberedTable(3));
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(errors, QStringList{"List index out of bounds (3)"});
        QCOMPARE(dialog->memo(1)->toPlainText(), numberedLines(0, 3));
        QVERIFY(dialog->memo(2)->toPlainText().isEmpty());
    }

    void copyTakesMondayFromTheMemoAndTheRestFromTheLastLoad()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        dialog->memo(1)->setPlainText("Пн1\nПн2");
        dialog->memo(2)->setPlainText("edited Tuesday");
        dialog->memo(11)->setPlainText("edited Saturday");
        control<QLineEdit>(&*dialog, "Edit2")->setText("mine");
        control<QPushButton>(&*dialog, "Button1")->click(); // saving does not change what was loaded
        control<QPushButton>(&*dialog, "Button3")->click();
        QVERIFY(errors.isEmpty());
        QCOMPARE(dialog->memo(6)->toPlainText(), QString("Пн1\nПн2\n\n\n"));
        QCOMPARE(dialog->memo(7)->toPlainText(), numberedLines(5, 5));
        QCOMPARE(dialog->memo(10)->toPlainText(), numberedLines(20, 5));
        QCOMPARE(dialog->memo(12)->toPlainText(), numberedLines(54, 4));
        QCOMPARE(dialog->memo(11)->toPlainText(), QString("edited Saturday"));
        QCOMPARE(control<QLineEdit>(&*dialog, "Edit2")->text(), QString("mine"));
    }

    void copyWithAShortTableStopsAtTheMissingLine()
    {
        QVERIFY(open(dialog.get())); // no file: nothing loaded
        errors.clear();
        dialog->memo(1)->setPlainText("Пн");
        dialog->memo(8)->setPlainText("old");
        control<QPushButton>(&*dialog, "Button3")->click();
        QCOMPARE(errors, QStringList{"List index out of bounds (5)"});
        QCOMPARE(dialog->memo(6)->toPlainText(), QString("Пн\n\n\n\n"));
        QVERIFY(dialog->memo(7)->toPlainText().isEmpty());
        QVERIFY(dialog->memo(8)->toPlainText().isEmpty());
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
