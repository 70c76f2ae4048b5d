// Every dialog and the widget with the font sets a desktop commonly has
// alone: no control leaves its frame or runs over another, and no text is
// cut or spills out of its control. ctest runs it once per font set, with
// FONTCONFIG_FILE naming a fonts.conf that lists that set's folder only
// (DAYLOOM_FONT_SET says which set that is).

#include "dialogs/DialogTestBase.h"

#include "data/MoodMarks.h"
#include "dialogs/AboutBox.h"
#include "dialogs/BellTimesDialog.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodEditor.h"
#include "dialogs/SettingsDialog.h"
#include "doubles/FixedClock.h"
#include "widget/KeyLabel.h"
#include "widget/OutlineShape.h"
#include "widget/WidgetWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace dayloom;

namespace {

// The family a font set answers to; the other two must be missing.
const char* familyOf(const QByteArray& set)
{
    // An unset or unknown set name falls through to nullptr, and initTestCase then skips the whole
    // run instead of checking against a wrong family.
    if (set == "liberation")
        return "Liberation Sans";
    if (set == "dejavu")
        return "DejaVu Sans";
    if (set == "noto")
        return "Noto Sans";
    return nullptr;
}

bool isContainer(const QWidget* w)
{
    // The meta-object is compared for equality, so only widgets whose class is exactly QWidget
    // count, not its subclasses. Any group box also counts, and checkControls descends into each
    // of these using the container's own rect as the frame.
    return w->metaObject() == &QWidget::staticMetaObject || qobject_cast<const QGroupBox*>(w);
}

QString nameOf(const QWidget* w)
{
    // Controls without an object name are reported by their class name, so a fault still says what
    // kind of control it was.
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Whether the control's text fits it whole.
QString textFault(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        // Empty labels, picture labels and word-wrapped labels are not measured.
        if (label->text().isEmpty() || !label->pixmap().isNull() || label->wordWrap())
            return {};
        const QFontMetrics fm(label->font());
        const QRect room = label->contentsRect();
        const QStringList lines = label->text().split(u'\n');
        int width = 0;
        for (const QString& line : lines)
            width = qMax(width, fm.horizontalAdvance(line));
        // Height is the first line's ascent plus descent, plus one line spacing for each further
        // line. For example, three lines with ascent 11, descent 3 and spacing 16 need 14 + 2*16 =
        // 46 pixels of contents height.
        const int height = fm.ascent() + fm.descent() + fm.lineSpacing() * int(lines.size() - 1);
        if (width > room.width() || height > room.height())
            return QStringLiteral("text needs %1x%2, has %3x%4")
                .arg(width)
                .arg(height)
                .arg(room.width())
                .arg(room.height());
        return {};
    }
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        // The size hint of a check box or radio button covers its indicator as well as its text,
        // so only the width is compared against the widget's actual width.
        const QSize hint = w->sizeHint();
        if (hint.width() > w->width())
            return QStringLiteral("needs %1 wide, has %2").arg(hint.width()).arg(w->width());
        return {};
    }
    if (const auto* button = qobject_cast<const QPushButton*>(w)) {
        // A push button needs its text advance plus 8 pixels. For example, text 60 pixels wide
        // fails on a button narrower than 68. Height is not checked.
        const int needed = QFontMetrics(button->font()).horizontalAdvance(button->text()) + 8;
        if (needed > button->width())
            return QStringLiteral("text needs %1 wide, has %2").arg(needed).arg(button->width());
    }
    return {};
}

// Each control of `container` inside `frame`, apart from the others, and its text whole.
void checkControls(QWidget* container, const QRect& frame, QStringList& faults, const QList<int>& dividers = {})
{
    QList<QWidget*> controls;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Only direct child widgets are gathered. Top-level windows, explicitly hidden children
        // and the one named Image1 are left out of every check below.
        if (!w || w->isWindow() || w->isHidden() || w->objectName() == QLatin1String("Image1"))
            continue;
        controls << w;
    }
    for (QWidget* a : controls) {
        const QRect g = a->geometry();
        // QRect::contains is true only if the whole rectangle fits inside the frame, so one pixel
        // over on any side is a fault.
        if (!frame.contains(g))
            faults << QStringLiteral("%1 %2 leaves its frame %3")
                          .arg(nameOf(a), QDebug::toString(g), QDebug::toString(frame));
        for (int x : dividers) {
            // A control crosses divider x when it starts left of x and reaches pixel x. For x =
            // 174, a control spanning 170..180 is reported, while one starting at 174 is not.
            if (g.left() < x && g.right() >= x)
                faults << QStringLiteral("%1 %2 crosses the divider at %3").arg(nameOf(a), QDebug::toString(g)).arg(x);
        }
        for (QWidget* b : controls) {
            // Comparing the pointers reports each overlapping pair once and never tests a control
            // against itself.
            if (a < b && g.intersects(b->geometry()))
                faults << QStringLiteral("%1 %2 runs over %3 %4")
                              .arg(nameOf(a), QDebug::toString(g), nameOf(b), QDebug::toString(b->geometry()));
        }
        const QString text = textFault(a);
        if (!text.isEmpty())
            faults << nameOf(a) + ": " + text;
        if (isContainer(a))
            checkControls(a, a->rect(), faults);
        if (auto* tabs = qobject_cast<QTabWidget*>(a)) {
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget* page = tabs->widget(i);
                // Each tab is made current before its page is checked. The first tab is made
                // current again afterwards, so the dialog is left on its first page.
                tabs->setCurrentIndex(i);
                checkControls(page, page->rect(), faults);
            }
            tabs->setCurrentIndex(0);
        }
    }
}

} // namespace

// Each test gets a fresh folder filled with sample data files. The test opens one dialog or the
// widget and collects every layout fault into a single failure message.
class LayoutTest : public DialogTestBase {
    Q_OBJECT

    MoodMarks marks{};

    void writeSamples()
    {
        // Fixed sample contents for the settings, position, mood and bell files. They give the
        // dialogs something to show while their layout is measured.
        writeFile("opt.dat", "4219135 4219135 16777215 5953279 16777215 16777215 100 1 230 0 1");
        writeFile("poz.cfg", "10 10");
        writeFile("smile.dat", "0 1 2 3 4 5 6 7 8 9 10 11 0 1 2 3 4 5 6 7 8 9 10 11");
        // Bell times use CRLF line ends, like the other data files written here.
        writeFile("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 10\r\n");
        const char* lessons[] = {"Математика", "Русский язык", "История",         "Физкультура", "",
                                 "Физика",     "Литература",   "Английский язык", "Информатика", ""};
        QByteArray table;
        for (int n = 0; n < 64; ++n) {
            const QByteArray line = n == 50   ? QByteArray("Первая неделя")
                                    : n == 51 ? QByteArray("Вторая неделя")
                                              : QByteArray(lessons[n % 10]);
            table += line + "\r\n";
        }
        writeFile("urok.dat", table);
    }

    template <class Dialog>
    QStringList faultsOf(Dialog& dialog, const QRect& frame, const QList<int>& dividers = {})
    {
        // A dialog that fails to open yields one fault rather than an empty list, so the calling
        // test fails instead of passing on nothing.
        if (!open(&dialog))
            return {"the dialog did not open"};
        // The 50 ms wait lets pending events run after opening, before geometries are read.
        QTest::qWait(50);
        QStringList faults;
        checkControls(&dialog, frame, faults, dividers);
        dialog.close();
        return faults;
    }

private slots:
    void initTestCase()
    {
        const QByteArray set = qgetenv("DAYLOOM_FONT_SET");
        const char* family = familyOf(set);
        // Outside ctest the environment variable is unset, so the test skips rather than fails.
        if (!family)
            QSKIP("run by ctest with one font set (DAYLOOM_FONT_SET, FONTCONFIG_FILE)");
        const QStringList families = QFontDatabase::families();
        if (!families.contains(QString::fromLatin1(family)))
            QSKIP(qPrintable(QStringLiteral("the font set %1 is not installed").arg(QString::fromLatin1(set))));
        // Fails if either of the other two families is also visible, because then the font
        // actually used could not be known.
        for (const char* other : {"liberation", "dejavu", "noto"}) {
            if (QByteArray(other) != set)
                QVERIFY2(!families.contains(QString::fromLatin1(familyOf(other))),
                         qPrintable(QStringLiteral("%1 is there too").arg(QString::fromLatin1(familyOf(other)))));
        }
        // Confirms that the font the dialogs ask for at size 11 really resolves to the installed
        // family.
        QCOMPARE(QFontInfo(dialogFont(11)).family(), QString::fromLatin1(family));
    }
    void init()
    {
        setUpFolder();
        // Samples are written after the folder is set up, so every test starts from the same
        // files.
        writeSamples();
    }
    void cleanup() { tearDownFolder(); }

    void settingsDialog()
    {
        SettingsDialog dialog(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
        QVERIFY(open(&dialog));
        QTest::qWait(50);
        // The narrow panel's painted rim takes the rightmost pixels. On a low
        // screen (a scaled one) the panel folds into two side by side, and no
        // control may stand across the seam.
        const int panel = narrowPanelLook(535).clientSize.width();
        QList<int> seams;
        // Each fold adds a pair of seams, the rim's left edge and the panel edge. With a 300-pixel
        // panel and a 640-wide dialog this gives 292, 300, 592 and 600, and the loop stops at 900.
        for (int x = panel; x < dialog.width(); x += panel)
            seams << x - 8 << x;
        QStringList faults;
        // The inner frame is inset 4 pixels on three sides and 8 on the right, where the rim is
        // painted.
        checkControls(&dialog, dialog.rect().adjusted(4, 4, -8, -4), faults, seams);
        dialog.close();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void bellTimesDialog()
    {
        BellTimesDialog dialog(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
        // The clock is fixed before the dialog opens, so what it shows does not depend on the day
        // the test runs.
        setNow(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
        const QStringList faults = faultsOf(dialog, dialog.rect().adjusted(4, 4, -4, -4));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void lessonEditor()
    {
        LessonEditor dialog(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, [] {});
        const QStringList faults = faultsOf(dialog, dialog.rect());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void moodEditor()
    {
        MoodEditor dialog(dayloom::DataFolder(QDir::currentPath()), marks, &widgetTimer, [] {});
        // The panel's two columns meet at its middle divider.
        const QStringList faults = faultsOf(dialog, dialog.rect().adjusted(2, 2, -2, -2), {174});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void aboutBox()
    {
        AboutBox dialog;
        const QStringList faults = faultsOf(dialog, dialog.rect().adjusted(2, 2, -2, -2));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    void widgetEveryDay_data()
    {
        QTest::addColumn<QDateTime>("at");
        // One row per weekday from a fixed Monday-based week, each at 10:00, with the row named by
        // its Russian day name.
        for (int d = 0; d < 7; ++d) {
            const QDate day = QDate(2026, 12, 14).addDays(d);
            QTest::newRow(qPrintable(QLocale(QLocale::Russian).dayName(day.dayOfWeek())))
                << QDateTime(day, QTime(10, 0));
        }
    }
    void widgetEveryDay()
    {
        QFETCH(QDateTime, at);
        // Replaces the global clock, so refresh lays the widget out for that row's day.
        Clock::setInstance(new FixedClock(at));
        {
            // The inner block destroys the widget before Clock::resetInstance runs, so the widget
            // never outlives the fixed clock it was built with.
            WidgetWindow widget(dayloom::DataFolder(QDir::currentPath() + '/'), marks);
            widget.refresh();
            // Errors reported while refreshing fail the row before any geometry is checked.
            QVERIFY2(errors.isEmpty(), qPrintable(errors.join(" | ")));
            const QRect weekday = widget.findChild<KeyLabel*>("Label1")->geometry();
            // Inside the rounded outline, clear of its pen.
            const QRect outline = widget.findChild<OutlineShape*>("Shape1")->geometry().adjusted(3, 0, -3, 0);
            QVERIFY2(outline.left() <= weekday.left() && weekday.right() <= outline.right(),
                     qPrintable(QDebug::toString(weekday) + " outside " + QDebug::toString(outline)));
            // Every visible key label must also lie wholly within the widget's own rect.
            for (KeyLabel* label : widget.findChildren<KeyLabel*>()) {
                if (!label->isHidden())
                    QVERIFY2(widget.rect().contains(label->geometry()), qPrintable(label->objectName()));
            }
        }
        Clock::resetInstance();
    }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
