// The mood mark editor: marks into the selectors and the shared marks, the
// first week's lessons beside the slots, the save with -1 for no choice, the
// failures, and the pictures drawn in the selectors.

#include "dialogs/DialogTestBase.h"

#include "art/Pictures.h"
#include "data/MoodMarks.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodComboBox.h"
#include "dialogs/MoodEditor.h"

#include <QPlainTextEdit>

#include <QAbstractItemView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

using namespace dayloom;

namespace {

// Lesson table line shown beside slot k.
int lineOfSlot(int k)
{
    const int day = (k - 1) / 4, slot = (k - 1) % 4;
    return (day == 5 ? 54 : 5 * day) + slot;
}

} // namespace

class MoodEditorTest : public DialogTestBase {
    Q_OBJECT

    MoodMarks marks{};
    std::unique_ptr<MoodEditor> dialog;

    QList<int> shownMarks() const
    {
        QList<int> v;
        for (int k = 1; k <= 24; ++k)
            v << dialog->selector(k)->currentIndex();
        return v;
    }

private slots:
    void init()
    {
        setUpFolder();
        marks.fill(0);
        dialog = std::make_unique<MoodEditor>(dayloom::DataFolder(QDir::currentPath()), marks, &widgetTimer, [] {});
        dialog->ensureBuilt();
    }
    void cleanup()
    {
        dialog.reset();
        tearDownFolder();
    }

    void loadShowsMarksAndTheFirstWeeksLessons()
    {
        writeFile("smile.dat", "3 0 11 -1 12 5\n6 7 8 9 10 1 2 3 4 5 6 7 8 9 10 11 0 1");
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QVERIFY(errors.isEmpty());
        const QList<int> expected = {3, 0, 11, -1, -1, 5, 6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1};
        QCOMPARE(shownMarks(), expected);
        // The program's marks take the values as read, 12 included.
        QCOMPARE(marks[4], 12);
        QCOMPARE(marks[3], -1);
        for (int k = 1; k <= 24; ++k)
            QCOMPARE(dialog->lessonText(k), QStringLiteral("L%1").arg(lineOfSlot(k)));
        QCOMPARE(dialog->lessonLabel(21)->objectName(), QString("Label26"));

        // Labels end four pixels left of their selectors.
        for (int k : {1, 12, 13, 24})
            QCOMPARE(dialog->lessonLabel(k)->geometry().right() + 1, dialog->selector(k)->x() - 4);

        control<QPushButton>(&*dialog, "Button1")->click();
        QCOMPARE(readFile("smile.dat"), QByteArray("3 0 11 -1 -1 5 6 7 8 9 10 1 2 3 4 5 6 7 8 9 10 11 0 1"));
    }

    void withoutMarksNothingChangesAndNoChoiceSavesAsMinusOne()
    {
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QCOMPARE(firstLines(errors), QStringList{"File not found"});
        QCOMPARE(shownMarks(), QList<int>(24, -1));
        QCOMPARE(dialog->lessonText(1), QString("Не задано"));

        dialog->selector(2)->setCurrentIndex(4);
        dialog->selector(24)->setCurrentIndex(11);
        control<QPushButton>(&*dialog, "Button1")->click();
        QByteArray expected = "-1 4";
        for (int k = 3; k <= 23; ++k)
            expected += " -1";
        expected += " 11";
        QCOMPARE(readFile("smile.dat"), expected);
    }

    void failuresStopTheLoadWhereTheyHappen()
    {
        writeFile("urok.dat", numberedTable());
        writeFile("smile.dat", "1 2 x 4");
        QVERIFY(open(dialog.get()));
        QCOMPARE(firstLines(errors), QStringList{"Invalid numeric input"});
        QCOMPARE(shownMarks().mid(0, 4), (QList<int>{1, 2, -1, -1}));
        QCOMPARE(dialog->lessonText(1), QString("Не задано"));

        // Fewer than 24 values: the rest read as picture 0.
        errors.clear();
        writeFile("smile.dat", "5");
        QFile::remove("urok.dat");
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(errors.size(), 1);
        QVERIFY(errors[0].contains("urok.dat"));
        QCOMPARE(shownMarks(), QList<int>({5}) + QList<int>(23, 0));
        QCOMPARE(dialog->lessonText(1), QString("Не задано"));

        // A short lesson table sets the labels up to its last line.
        errors.clear();
        writeFile("urok.dat", numberedTable(54));
        control<QPushButton>(&*dialog, "Button2")->click();
        QCOMPARE(firstLines(errors), QStringList{"List index out of bounds (54)"});
        QCOMPARE(dialog->lessonText(20), QString("L23"));
        QCOMPARE(dialog->lessonText(21), QString("Не задано"));
    }

    // A picture changed in the file while the dialog was open is kept; what
    // the student picked is written; afterwards the selectors show the file.
    void saveWritesOnlyWhatWasPickedHere()
    {
        writeFile("smile.dat", "1 2 3 4 5 6 7 8 9 10 11 0 1 2 3 4 5 6 7 8 9 10 11 0");
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        QVERIFY(!dialog->hasUnsavedChanges());
        dialog->selector(1)->setCurrentIndex(9);
        dialog->selector(24)->setCurrentIndex(-1);
        QVERIFY(dialog->hasUnsavedChanges());

        // Slot 1 changed on disk too (the student's pick wins), slots 2 and 5 only on disk.
        writeFile("smile.dat", "4 7 3 4 12 6 7 8 9 10 11 0 1 2 3 4 5 6 7 8 9 10 11 0");
        QVERIFY(dialog->saveChanges());
        QVERIFY(errors.isEmpty());
        QCOMPARE(readFile("smile.dat"), QByteArray("9 7 3 4 -1 6 7 8 9 10 11 0 1 2 3 4 5 6 7 8 9 10 11 -1"));
        QCOMPARE(dialog->selector(2)->currentIndex(), 7);
        QCOMPARE(dialog->selector(5)->currentIndex(), -1);
        QVERIFY(!dialog->hasUnsavedChanges());

        // A file gone meanwhile gets what the dialog shows.
        QVERIFY(QFile::remove("smile.dat"));
        dialog->selector(3)->setCurrentIndex(0);
        QVERIFY(dialog->saveChanges());
        QCOMPARE(readFile("smile.dat"), QByteArray("9 7 0 4 -1 6 7 8 9 10 11 0 1 2 3 4 5 6 7 8 9 10 11 -1"));
    }

    // The lesson editor saved while this dialog was open: the lesson names
    // follow at once, the student's unsaved picks stay.
    void lessonNamesFollowASaveInTheLessonEditor()
    {
        writeFile("smile.dat", "1 2 3");
        writeFile("urok.dat", numberedTable());
        QVERIFY(open(dialog.get()));
        dialog->selector(2)->setCurrentIndex(8);
        LessonEditor lessons(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
        QVERIFY(open(&lessons));
        lessons.memo(1)->setPlainText("Алгебра\nL1\nL2\nL3");
        lessons.memo(11)->setPlainText("L54\nL55\nL56\nЛитература");
        control<QPushButton>(&lessons, "Button1")->click();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        QCOMPARE(dialog->lessonText(1), QString("Алгебра"));
        QCOMPARE(dialog->lessonText(24), QString("Литература"));
        QCOMPARE(dialog->lessonLabel(1)->text(), QString("Алгебра"));
        QCOMPARE(dialog->selector(2)->currentIndex(), 8);
        QCOMPARE(dialog->selector(1)->currentIndex(), 1);
        QVERIFY(dialog->hasUnsavedChanges());

        // A closed editor reads the names at its next opening, not before.
        dialog->close();
        lessons.memo(1)->setPlainText("Физика\nL1\nL2\nL3");
        control<QPushButton>(&lessons, "Button1")->click();
        QCOMPARE(dialog->lessonText(1), QString("Алгебра"));
        QVERIFY(open(dialog.get()));
        QCOMPARE(dialog->lessonText(1), QString("Физика"));
    }

    void itemsShowTheirPicturesTwentySixPixelsHigh()
    {
        MoodComboBox* box = dialog->selector(1);
        QCOMPARE(box->count(), 12);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 58, 26);
        for (int n = 0; n < 12; ++n) {
            const QModelIndex index = box->model()->index(n, 0);
            QCOMPARE(box->itemDelegate()->sizeHint(option, index).height(), 26);
        }
        // Item 3 drawn at (0, 0): the picture's top 26 rows, nothing of row 27.
        QImage canvas(58, 30, QImage::Format_ARGB32);
        canvas.fill(Qt::blue);
        QPainter painter(&canvas);
        MoodItemDelegate::drawItem(&painter, QRect(0, 0, 58, 26), 3, QColor(200, 200, 200));
        painter.end();
        QImage picture(28, 28, QImage::Format_ARGB32);
        picture.fill(QColor(200, 200, 200));
        QPainter p2(&picture);
        p2.drawPixmap(0, 0, art::moodPicture(3));
        p2.end();
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 28; ++x)
                QCOMPARE(canvas.pixel(x, y), picture.pixel(x, y));
        QCOMPARE(canvas.pixelColor(5, 27), QColor(Qt::blue));
    }
};

QTEST_MAIN(MoodEditorTest)
#include "MoodEditorTest.moc"
