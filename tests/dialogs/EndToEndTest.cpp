// From the dialogs to the widget: what a student types or picks and saves is
// what the widget shows at the refresh that follows the dialog's close.

#include "dialogs/DialogTestBase.h"

#include "data/MoodMarks.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodComboBox.h"
#include "dialogs/MoodEditor.h"
#include "doubles/FixedClock.h"
#include "widget/KeyLabel.h"
#include "widget/MoodImage.h"
#include "widget/WidgetWindow.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace dayloom;

namespace {

// Types text as a keyboard would, one key press per character.
void typeText(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

} // namespace

class EndToEndTest : public DialogTestBase {
    Q_OBJECT

    MoodMarks marks{};
    std::unique_ptr<WidgetWindow> widget;

    template <typename T>
    T* widgetControl(const char* name) const
    {
        return widget->findChild<T*>(QString::fromLatin1(name));
    }

private slots:
    void init()
    {
        setUpFolder();
        // Monday 10:00: today's lessons fill the widget's upper block.
        Clock::setInstance(new FixedClock(QDateTime(QDate(2026, 12, 14), QTime(10, 0))));
        writeFile("opt.dat", "255 0 0 0 16777215 0 60 0 255 0 1");
        writeFile("poz.cfg", "10 10");
        writeFile("smile.dat", "0 0 0 0");
        writeFile("urok.dat", QByteArray("старое\r\n").repeated(64));
        widget = std::make_unique<WidgetWindow>(marks);
        widget->setProgramFolder(QDir::currentPath() + '/');
        widget->refresh();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        QVERIFY(widget->refreshTimer()->isActive());
    }
    void cleanup()
    {
        widget.reset();
        Clock::resetInstance();
        tearDownFolder();
    }

    void typedLessonsReachTheWidgetWhenTheEditorCloses()
    {
        LessonEditor editor(widget->refreshTimer(), [this] { widget->refresh(); });
        QVERIFY(open(&editor));
        QVERIFY(!widget->refreshTimer()->isActive());
        QCOMPARE(editor.memo(1)->toPlainText(), QString("старое\nстарое\nстарое\nстарое\nстарое"));

        QPlainTextEdit* monday = editor.memo(1);
        monday->setFocus();
        QTest::keyClick(monday, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(monday, Qt::Key_Delete);
        typeText(monday, "Алгебра");
        QTest::keyClick(monday, Qt::Key_Return);
        typeText(monday, "Химия");
        QTest::mouseClick(control<QPushButton>(&editor, "Button1"), Qt::LeftButton);
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
        // Nothing shows before the close: the widget is paused.
        QCOMPARE(widgetControl<KeyLabel>("Label2")->caption(), QString("старое\rстарое\rстарое\rстарое"));

        QTest::mouseClick(control<QLabel>(&editor, "Image1"), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(!editor.isVisible());
        QCOMPARE(widgetControl<KeyLabel>("Label2")->caption(), QString("Алгебра\rХимия\r\r"));
        QVERIFY(widget->refreshTimer()->isActive());
        QVERIFY(errors.isEmpty());
    }

    void pickedPicturesReachTheWidgetWhenTheEditorCloses()
    {
        MoodEditor editor(marks, widget->refreshTimer(), [this] { widget->refresh(); });
        QVERIFY(open(&editor));
        QCOMPARE(editor.lessonText(1), QString("старое"));
        editor.selector(1)->setCurrentIndex(4);
        editor.selector(2)->setCurrentIndex(9);
        editor.selector(4)->setCurrentIndex(11);
        QTest::mouseClick(control<QPushButton>(&editor, "Button1"), Qt::LeftButton);
        editor.close();
        QVERIFY(!editor.isVisible());

        QCOMPARE(widgetControl<MoodImage>("Image1")->mark(), 4);
        QCOMPARE(widgetControl<MoodImage>("Image2")->mark(), 9);
        QCOMPARE(widgetControl<MoodImage>("Image4")->mark(), 11);
        QCOMPARE(marks[1], 9);
        QCOMPARE(marks[2], 0);
        QVERIFY(errors.isEmpty());
    }
};

QTEST_MAIN(EndToEndTest)
#include "EndToEndTest.moc"
