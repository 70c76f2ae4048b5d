// The widget window under the offscreen platform: each test function gets a
// fresh window, its own program folder, its own current directory and a clock
// that says what the test needs.

#include "common/PaintedMood.h"
#include "common/PipeWatch.h"
#include "data/MoodMarks.h"
#include "data/OptionsFile.h"
#include "doubles/FixedClock.h"
#include "doubles/ScriptedConversation.h"
#include "i18n/Translations.h"
#include "io/Errors.h"
#include "platform/WallClockTimer.h"
#include "ui/SeeThrough.h"
#include "widget/KeyLabel.h"
#include "widget/MoodImage.h"
#include "widget/OutlineShape.h"
#include "widget/ProgressCyl.h"
#include "widget/WidgetCommands.h"
#include "widget/WidgetPlacement.h"
#include "widget/WidgetSchedule.h"
#include "widget/WidgetWindow.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>

using namespace dayloom;

// A layout in a failed comparison.
namespace QTest {
template <>
char* toString(const std::optional<Layout>& layout)
{
    return qstrdup(!layout ? "a mix of the two layouts" : *layout == Layout::TwoDay ? "two days" : "next day");
}
} // namespace QTest

namespace {

const QDateTime kMonday10(QDate(2024, 1, 1), QTime(10, 0));
const QDateTime kTuesday20(QDate(2024, 1, 2), QTime(20, 0));
const QDateTime kFriday10(QDate(2024, 1, 5), QTime(10, 0));
const QDateTime kFriday15(QDate(2024, 1, 5), QTime(15, 0));
const QDateTime kFriday20(QDate(2024, 1, 5), QTime(20, 0));
const QDateTime kSaturday09(QDate(2024, 1, 6), QTime(9, 0));
const QDateTime kSunday07(QDate(2024, 1, 7), QTime(7, 0));
const QDateTime kSunday23(QDate(2024, 1, 7), QTime(23, 0));

// Line n of the test timetable reads "n:<n>".
QString lessons(int first)
{
    return QStringLiteral("n:%1\rn:%2\rn:%3\rn:%4").arg(first).arg(first + 1).arg(first + 2).arg(first + 3);
}

QByteArray numberedTable(int lines)
{
    QByteArray bytes;
    for (int n = 0; n < lines; ++n)
        bytes += "n:" + QByteArray::number(n) + "\r\n";
    return bytes;
}

// Mark k is (k - 1) mod 12, except Monday slot 2, which has no picture.
QByteArray marksFile(int overrideSlot = -1, int overrideValue = 0)
{
    QByteArrayList values;
    for (int k = 1; k <= 24; ++k) {
        int v = k == 2 ? -1 : (k - 1) % 12;
        if (k == overrideSlot)
            v = overrideValue;
        values << QByteArray::number(v);
    }
    return values.join(' ');
}

// Colours as stored: 0x00BBGGRR.
QByteArray optionsFile(const QByteArray& interval = "60", int parity = 0, int opacity = 230, int weekend = 0)
{
    Options options;
    options.weekdayColour = 255;
    options.outlineColour = 65280;
    options.weekColour = 16711680;
    options.headingColour = 65535;
    options.lessonsColour = 16777215;
    options.progressColour = 8421504;
    options.interval = QString::fromLatin1(interval);
    options.weekParity = parity;
    options.opacity = opacity;
    options.weekend = weekend;
    options.autostart = 1;
    return optionsBytes(options);
}

// Dialogs a test gives the window, by kind (not owned); a quit check of its own.
class GivenDialogs : public WidgetCommands {
public:
    GivenDialogs(const DataFolder& folder, const std::map<DialogKind, QDialog*>& given) : WidgetCommands(folder)
    {
        for (const auto& [kind, dialog] : given)
            given_[kind] = dialog;
    }
    std::function<bool()> quitCheck;

    bool offers(DialogKind kind) const override { return given_.count(kind) && given_.at(kind); }

protected:
    QDialog* dialog(DialogKind kind, const DialogHost&) override { return offers(kind) ? given_[kind] : nullptr; }
    bool settleBeforeQuit() override { return !quitCheck || quitCheck(); }

private:
    std::map<DialogKind, QPointer<QDialog>> given_;
};
using DialogKind = WidgetCommands::DialogKind;

class MarkingDialog : public QDialog {
public:
    explicit MarkingDialog(const std::unique_ptr<WidgetWindow>& form) : form_(form) {}
    bool timerRanWhileOpen = false;
    qreal opacityWhenOpen = -1;
    int openings = 0;

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        ++openings;
        timerRanWhileOpen = form_->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive();
        opacityWhenOpen = windowOpacity();
        QTimer::singleShot(0, this, &QDialog::accept);
    }

private:
    const std::unique_ptr<WidgetWindow>& form_;
};

} // namespace

class WidgetTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<QTemporaryDir> cwd_;
    MoodMarks marks_{};
    // What the window is given when a test gives it dialogs or a quit check.
    std::unique_ptr<GivenDialogs> commands_;
    std::unique_ptr<WidgetWindow> form_;

    // A new window, given these dialogs.
    void giveDialogs(const std::map<DialogKind, QDialog*>& dialogs)
    {
        form_.reset();
        commands_ = std::make_unique<GivenDialogs>(dayloom::DataFolder(folder_->path()), dialogs);
        form_ = std::make_unique<WidgetWindow>(dayloom::DataFolder(folder_->path()), marks_, commands_.get());
    }
    WidgetSchedule* widgetSchedule() const { return form_->findChild<WidgetSchedule*>(); }
    WidgetPlacement* widgetPlacement() const { return form_->findChild<WidgetPlacement*>(); }

    // The window's controls, by their object names.
    template <typename T>
    T* ctl(const char* name) const
    {
        T* found = form_->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    // The timer armed to the next moment the window changes by the clock.
    WallClockTimer* clockTimer() const { return ctl<WallClockTimer>("clockTimer"); }
    // Move mode as the tray menu's item shows it.
    bool inMoveMode() const { return ctl<QAction>("N6")->isChecked(); }
    // The position saver's ticks.
    void savePositions(int ticks)
    {
        for (int i = 0; i < ticks; ++i)
            widgetPlacement()->savePosition();
    }
    // The layout as the window shows it: two days (today's heading above,
    // tomorrow's block below, the window full height) or the next day alone
    // (tomorrow's heading above, no lower block, the window shorter); none
    // when the window shows a mix of the two.
    std::optional<Layout> shownLayout() const
    {
        QList<QWidget*> lowerBlock{ctl<KeyLabel>("Label6"), ctl<KeyLabel>("Label7")};
        for (const char* name : {"Image5", "Image6", "Image7", "Image8"})
            lowerBlock << ctl<MoodImage>(name);
        const bool lowerShown =
            std::all_of(lowerBlock.begin(), lowerBlock.end(), [](QWidget* w) { return !w->isHidden(); });
        const bool lowerHidden =
            std::all_of(lowerBlock.begin(), lowerBlock.end(), [](QWidget* w) { return w->isHidden(); });
        const QString upperHeading = ctl<KeyLabel>("Label4")->caption();
        if (lowerShown && upperHeading == QStringLiteral("Сегодня")
            && ctl<KeyLabel>("Label7")->caption() == QStringLiteral("Завтра") && form_->height() == 392)
            return Layout::TwoDay;
        if (lowerHidden && upperHeading == QStringLiteral("Завтра") && form_->height() == 257)
            return Layout::NextDay;
        return std::nullopt;
    }
    // Every caption of the window (KeyLabel has no meta object of its own to find it by).
    QList<KeyLabel*> captions() const
    {
        QList<KeyLabel*> all;
        for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "bellLabel"})
            all << ctl<KeyLabel>(name);
        return all;
    }
    FixedClock* clock_ = nullptr;
    QStringList reports_;

    QString path(const char* name) const { return folder_->filePath(QString::fromLatin1(name)); }

    void write(const char* name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QByteArray read(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    void refreshAt(const QDateTime& at)
    {
        clock_->setTime(at);
        form_->refresh();
    }

    // The student drags the widget in move mode; the window manager takes
    // the move and puts the window at `to`.
    void dragTo(const QPoint& to)
    {
        QTest::mousePress(form_.get(), Qt::LeftButton, {}, QPoint(200, 10));
        QTest::mouseMove(form_.get(), QPoint(240, 40));
        QTest::mouseRelease(form_.get(), Qt::LeftButton, {}, QPoint(240, 40));
        form_->move(to);
    }

    // Whether the control paints anything of its own (a mood picture).
    static bool drawsAnything(QWidget* control)
    {
        QImage drawn(control->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        control->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) != 0)
                    return true;
        return false;
    }

    // The mood picture a slot shows, told from its pixels and its name.
    int mood(const char* name) const { return dayloom::testing::paintedMood(ctl<MoodImage>(name)); }

    std::array<int, 4> marks(Block block) const
    {
        if (block == Block::Upper)
            return {mood("Image1"), mood("Image2"), mood("Image3"), mood("Image4")};
        return {mood("Image6"), mood("Image5"), mood("Image7"), mood("Image8")};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The offscreen platform warns at every opacity, mask and stacking change
        // (the fade-out alone makes 256) and has no tray; those lines would bury the real output.
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.startsWith(QLatin1String("This plugin does not support"))
                || text.contains(QLatin1String("systemTrayWindowChanged")))
                return;
            previous(type, context, text);
        });
    }

    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        cwd_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid() && cwd_->isValid());
        QVERIFY(QDir::setCurrent(cwd_->path()));
        write("opt.dat", optionsFile());
        write("poz.cfg", "100 50");
        write("smile.dat", marksFile());
        write("urok.dat", numberedTable(64));
        clock_ = new FixedClock(kMonday10);
        Clock::setInstance(clock_);
        reports_.clear();
        auto* conversation = new ScriptedConversation;
        conversation->onReport = [this](const QString& text) { reports_ << text; };
        Conversation::setInstance(conversation);
        form_ = std::make_unique<WidgetWindow>(dayloom::DataFolder(folder_->path()), marks_);
    }

    void cleanup()
    {
        form_.reset();
        commands_.reset();
        Conversation::resetInstance();
        Clock::resetInstance();
        QDir::setCurrent(QDir::tempPath());
        cwd_.reset();
        folder_.reset();
    }

    void refreshShowsTheDay_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<int>("parity");
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<QString>("upperHeading");
        QTest::addColumn<QString>("upperLessons");
        QTest::addColumn<QString>("lowerLessons"); // empty: lower block hidden
        QTest::addColumn<int>("outlineWidth");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QList<int>>("upperMarks");

        const QList<int> none{-1, -1, -1, -1};
        QTest::newRow("Monday 10:00") << kMonday10 << 0 << "понедельник"
                                      << "Сегодня" << lessons(0) << lessons(5) << 201 << 5 << QList<int>{0, -1, 2, 3};
        QTest::newRow("Friday 15:00, parity 1")
            << kFriday15 << 1 << "пятница"
            << "Завтра" << lessons(59) << "" << 129 << 65 << QList<int>{8, 9, 10, 11};
        QTest::newRow("Friday 10:00, parity -1")
            << kFriday10 << -1 << "пятница"
            << "Сегодня" << lessons(45) << lessons(59) << 129 << 65 << QList<int>{4, 5, 6, 7};
        QTest::newRow("Saturday 09:00") << kSaturday09 << 0 << "суббота"
                                        << "Сегодня" << lessons(54) << "Выходной" << 137 << 80
                                        << QList<int>{8, 9, 10, 11};
        QTest::newRow("Sunday 07:00") << kSunday07 << 0 << "воскресенье"
                                      << "Сегодня"
                                      << "Выходной" << lessons(0) << 201 << 85 << none;
        QTest::newRow("Sunday 23:00, parity 2")
            << kSunday23 << 2 << "воскресенье"
            << "Завтра" << lessons(25) << "" << 201 << 100 << QList<int>{0, -1, 2, 3};
    }

    void refreshShowsTheDay()
    {
        QFETCH(QDateTime, at);
        QFETCH(int, parity);
        write("opt.dat", optionsFile("60", parity));
        refreshAt(at);
        QVERIFY2(reports_.isEmpty(), qPrintable(reports_.join('\n')));

        QFETCH(QString, weekday);
        QFETCH(QString, upperHeading);
        QFETCH(QString, upperLessons);
        QFETCH(QString, lowerLessons);
        QFETCH(int, outlineWidth);
        QFETCH(int, progress);
        QFETCH(QList<int>, upperMarks);
        const bool twoDay = !lowerLessons.isEmpty();

        QCOMPARE(ctl<KeyLabel>("Label1")->caption(), weekday);
        QCOMPARE(ctl<KeyLabel>("Label5")->caption(), QStringLiteral("n:%1").arg(parity == 0 ? 50 : 51));
        QCOMPARE(ctl<KeyLabel>("Label4")->caption(), upperHeading);
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), upperLessons);
        QCOMPARE(ctl<KeyLabel>("Label6")->isHidden(), !twoDay);
        QCOMPARE(ctl<MoodImage>("Image8")->isHidden(), !twoDay);
        if (twoDay) {
            QCOMPARE(ctl<KeyLabel>("Label6")->caption(), lowerLessons);
            QCOMPARE(ctl<KeyLabel>("Label7")->caption(), QStringLiteral("Завтра"));
        }
        const std::array<int, 4> shown = marks(Block::Upper);
        QCOMPARE(QList<int>(shown.begin(), shown.end()), upperMarks);
        QCOMPARE(drawsAnything(ctl<MoodImage>("Image2")), upperMarks[1] >= 0);
        QCOMPARE(ctl<OutlineShape>("Shape1")->geometry(), QRect(273 - outlineWidth, 0, outlineWidth, 41));
        QCOMPARE(ctl<ProgressCyl>("progressbar1")->position(), progress);

        // Window: 392 high at the stored place, or 257 high and 135 lower.
        QCOMPARE(form_->geometry(), twoDay ? QRect(100, 50, 273, 392) : QRect(100, 185, 273, 257));
        QCOMPARE(shownLayout(), twoDay ? Layout::TwoDay : Layout::NextDay);
        QCOMPARE(ctl<ProgressCyl>("progressbar1")->geometry().bottom(), form_->height() - 2);
        QCOMPARE(ctl<KeyLabel>("Label3")->geometry().bottom(), form_->height() - 25);
        QCOMPARE(qRound(form_->windowOpacity() * 255), 230);

        // Labels keep their right edge; each CR-separated lesson takes a line of its own.
        QCOMPARE(ctl<KeyLabel>("Label2")->x() + ctl<KeyLabel>("Label2")->width(), 240);
        QCOMPARE(ctl<KeyLabel>("Label1")->x() + ctl<KeyLabel>("Label1")->width(), 268);
        QCOMPARE(ctl<KeyLabel>("Label2")->height() > 4 * 18, upperLessons.count('\r') == 3);
        QCOMPARE(ctl<KeyLabel>("Label1")->color(), QColor(255, 0, 0));
        QCOMPARE(ctl<OutlineShape>("Shape1")->penColor(), QColor(0, 255, 0));
        QCOMPARE(ctl<KeyLabel>("Label5")->color(), QColor(0, 0, 255));
        QCOMPARE(ctl<KeyLabel>("Label7")->color(), QColor(255, 255, 0));
        QCOMPARE(ctl<KeyLabel>("Label6")->color(), QColor(255, 255, 255));
        QCOMPARE(ctl<KeyLabel>("Label3")->color(), QColor(128, 128, 128));

        // See-through by alpha: the empty left part of the window is
        // transparent, the drawn parts are opaque, and no pixel carries a
        // key colour or a blend with one.
        const QImage picture = form_->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(form_->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(qAlpha(picture.pixel(5, 120)), 0);
        const QRect bar = ctl<ProgressCyl>("progressbar1")->geometry();
        QCOMPARE(qAlpha(picture.pixel(bar.center())), 255);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int alpha = qAlpha(picture.pixel(x, y));
                QVERIFY2(alpha == 0 || alpha == 255,
                         qPrintable(QStringLiteral("half-drawn pixel at %1,%2").arg(x).arg(y)));
                if (alpha == 255 && !bar.contains(x, y))
                    QVERIFY(picture.pixel(x, y) != QColor(192, 192, 192).rgba());
            }
        }
        const QList<QRect> parts = SeeThrough::drawnParts(picture);
        QVERIFY(!parts.isEmpty());
        QVERIFY(std::none_of(parts.begin(), parts.end(), [](const QRect& r) { return r.contains(5, 120); }));
    }

    void dayOffKeepsEarlierPictures()
    {
        // Friday then Saturday 09:00: the lower block says "Выходной" and keeps Saturday's marks from Friday.
        refreshAt(kFriday10);
        refreshAt(kSaturday09);
        QCOMPARE(ctl<KeyLabel>("Label6")->caption(), QStringLiteral("Выходной"));
        const std::array<int, 4> lower = marks(Block::Lower);
        QCOMPARE(QList<int>(lower.begin(), lower.end()), (QList<int>{8, 9, 10, 11}));
    }

    void weekendCloseClosesAfterApplyingTheRest()
    {
        QSignalSpy closed(form_.get(), &WidgetWindow::closed);
        form_->show();
        write("opt.dat", optionsFile("60", 0, 230, 1));
        refreshAt(kSaturday09);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!form_->isVisible());
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessons(54)); // the upper block came after the close request
        QVERIFY(reports_.isEmpty());
    }

    // The weekend's close is a quit: with a dialog holding unsaved edits it
    // asks, and the student going back keeps the program running.
    void weekendClosePassesTheQuitCheck()
    {
        giveDialogs({});
        QSignalSpy closed(form_.get(), &WidgetWindow::closed);
        form_->show();
        write("opt.dat", optionsFile("60", 0, 230, 1));
        int asked = 0;
        bool mayQuit = false;
        commands_->quitCheck = [&] {
            ++asked;
            return mayQuit;
        };
        refreshAt(kSaturday09);
        QCOMPARE(asked, 1);
        QCOMPARE(closed.count(), 0);
        QVERIFY(form_->isVisible());
        mayQuit = true;
        refreshAt(kSaturday09);
        QCOMPARE(asked, 2);
        QCOMPARE(closed.count(), 1);
        commands_->quitCheck = {};
    }

    // A refresh an open dialog paused stays paused through every repaint.
    void aHeldRefreshStaysHeldThroughRepaints()
    {
        QDialog settings;
        giveDialogs({{DialogKind::Settings, &settings}});
        refreshAt(kMonday10);
        ctl<QAction>("param1")->trigger(); // open, it holds the refresh
        ctl<QTimer>("Timer1")->stop();     // as an open dialog does
        form_->settle();
        QVERIFY(!ctl<QTimer>("Timer1")->isActive());
        settings.hide(); // no longer held
        form_->settle();
        QVERIFY(ctl<QTimer>("Timer1")->isActive());
    }

    void failureKeepsWhatWasApplied_data()
    {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("label5");
        QTest::addColumn<QString>("label2");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("opacity");
        QTest::addColumn<QColor>("weekdayColor");
        QTest::addColumn<int>("progress");

        // Before each failure the window shows Monday 10:00 (caption n:50, at 100,50, opacity 230).
        // The failing refresh runs at Tuesday 20:00 with opacity 100, place 300,60 and weekday colour blue.
        const QRect before(100, 50, 273, 392);
        const QColor red(255, 0, 0), blue(0, 0, 255);
        QTest::newRow("smile.dat missing") << 1 << "File not found"
                                           << "n:50"
                                           << "20" << before << 230 << red << 5;
        QTest::newRow("opt.dat missing") << 2 << "File not found"
                                         << "n:50"
                                         << "20" << before << 230 << red << 5;
        QTest::newRow("opt.dat bad third colour") << 3 << "Invalid numeric input"
                                                  << "n:50"
                                                  << "20" << before << 230 << blue << 5;
        QTest::newRow("poz.cfg missing") << 4 << "File not found"
                                         << "n:50"
                                         << "20" << before << 100 << blue << 5;
        QTest::newRow("poz.cfg bad top") << 5 << "Invalid numeric input"
                                         << "n:50"
                                         << "20" << QRect(300, 50, 273, 392) << 100 << blue << 5;
        QTest::newRow("urok.dat missing") << 6 << "urok.dat"
                                          << "n:50"
                                          << "20" << QRect(300, 60, 273, 392) << 100 << blue << 5;
        QTest::newRow("urok.dat of 52 lines, Saturday needed") << 7 << ListError(59).text() << "n:51"
                                                               << "20" << QRect(300, 195, 273, 257) << 100 << blue << 5;
        QTest::newRow("mark 12 on Wednesday slot 3") << 8 << ResourceError("12").text() << "n:50" << lessons(10)
                                                     << QRect(300, 195, 273, 257) << 100 << blue << 5;
    }

    void failureKeepsWhatWasApplied()
    {
        QFETCH(int, scenario);
        QFETCH(QString, report);
        refreshAt(kMonday10);
        QVERIFY(reports_.isEmpty());
        const std::array<int, 4> mondayMarks = marks(Block::Upper);

        write("opt.dat", "16711680 0 0 0 0 0 60 " + QByteArray(scenario == 7 ? "1" : "0") + " 100 0 1");
        write("poz.cfg", "300 60");
        switch (scenario) {
        case 1: QFile::remove(path("smile.dat")); break;
        case 2: QFile::remove(path("opt.dat")); break;
        case 3: write("opt.dat", "16711680 0 abc 0 0 0 60 0 100 0 1"); break;
        case 4: QFile::remove(path("poz.cfg")); break;
        case 5: write("poz.cfg", "300 6O"); break;
        case 6: QFile::remove(path("urok.dat")); break;
        case 7: write("urok.dat", numberedTable(52)); break;
        case 8: write("smile.dat", marksFile(11, 12)); break;
        }
        const QDateTime at = scenario == 7 ? kFriday20 : kTuesday20;
        refreshAt(at);

        QCOMPARE(reports_.size(), 1);
        QVERIFY2(reports_[0].contains(report), qPrintable(reports_[0]));
        QFETCH(QString, label5);
        QFETCH(QString, label2);
        QFETCH(QRect, geometry);
        QFETCH(int, opacity);
        QFETCH(QColor, weekdayColor);
        QFETCH(int, progress);
        QCOMPARE(ctl<KeyLabel>("Label1")->caption(), QLocale(QLocale::Russian).toString(at.date(), "dddd"));
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), label2);
        QCOMPARE(ctl<KeyLabel>("Label5")->caption(), label5);
        QCOMPARE(form_->geometry(), geometry);
        QCOMPARE(qRound(form_->windowOpacity() * 255), opacity);
        QCOMPARE(ctl<KeyLabel>("Label1")->color(), weekdayColor);
        QCOMPARE(ctl<ProgressCyl>("progressbar1")->position(), progress);
        if (scenario == 8) {
            // Wednesday's first two pictures were set before mark 12 failed; the rest stayed.
            QCOMPARE(mood("Image1"), 8);
            QCOMPARE(mood("Image2"), 9);
            QCOMPARE(mood("Image3"), mondayMarks[2]);
            QCOMPARE(mood("Image4"), mondayMarks[3]);
        }

        // The timer goes on, and the next refresh with good files shows everything again.
        QVERIFY(ctl<QTimer>("Timer1")->isActive());
        write("smile.dat", marksFile());
        write("opt.dat", optionsFile());
        write("poz.cfg", "100 50");
        write("urok.dat", numberedTable(64));
        refreshAt(kMonday10);
        QCOMPARE(reports_.size(), 1);
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessons(0));
    }

    void opacityTakesTheLowEightBits_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("applied");
        QTest::newRow("256") << 256 << 0;
        QTest::newRow("511") << 511 << 255;
        QTest::newRow("300") << 300 << 44;
        QTest::newRow("-1") << -1 << 255;
    }

    void opacityTakesTheLowEightBits()
    {
        QFETCH(int, stored);
        QFETCH(int, applied);
        write("opt.dat", optionsFile("60", 0, stored));
        refreshAt(kMonday10);
        QCOMPARE(qRound(form_->windowOpacity() * 255), applied);
    }

    void refreshInterval()
    {
        ctl<QTimer>("Timer1")->setTimerType(Qt::PreciseTimer); // so the countdown can be read to the millisecond
        write("opt.dat", optionsFile("100"));
        refreshAt(kMonday10);
        QCOMPARE(ctl<QTimer>("Timer1")->interval(), 100000);
        QVERIFY(ctl<QTimer>("Timer1")->isActive());

        // The same value again leaves the countdown running.
        QTest::qWait(60);
        const int remaining = ctl<QTimer>("Timer1")->remainingTime();
        QVERIFY(remaining <= 100000 - 40);
        refreshAt(kMonday10);
        QVERIFY(ctl<QTimer>("Timer1")->remainingTime() <= remaining);

        // 0: no periodic refresh, not even after a pause and resume. The timer
        // is parked on its longest interval, which no whole number of seconds makes.
        write("opt.dat", optionsFile("0"));
        refreshAt(kMonday10);
        QCOMPARE(ctl<QTimer>("Timer1")->interval(), std::numeric_limits<int>::max());
        ctl<QTimer>("Timer1")->stop();
        form_->settle();
        QVERIFY(!ctl<QTimer>("Timer1")->isActive() || ctl<QTimer>("Timer1")->remainingTime() > 24 * 3600 * 1000);

        // A value whose milliseconds overflow 32 bits wraps: 4294968 s is
        // 4294968000 ms, 704 past 2^32. A negative product stops the refresh too.
        write("opt.dat", optionsFile("4294968"));
        refreshAt(kMonday10);
        QCOMPARE(ctl<QTimer>("Timer1")->interval(), 704);
        write("opt.dat", optionsFile("3000000")); // 3000000000 ms: negative in 32 bits
        refreshAt(kMonday10);
        QCOMPARE(ctl<QTimer>("Timer1")->interval(), std::numeric_limits<int>::max());
        QVERIFY(ctl<QTimer>("Timer1")->remainingTime() > 24 * 3600 * 1000);

        write("opt.dat", optionsFile("5"));
        refreshAt(kMonday10);
        QCOMPARE(ctl<QTimer>("Timer1")->interval(), 5000);
        QVERIFY(ctl<QTimer>("Timer1")->isActive());
    }

    void weekendDisplayOtherValuesKeepTheLastOne()
    {
        QSignalSpy closed(form_.get(), &WidgetWindow::closed);
        write("opt.dat", optionsFile("60", 0, 230, 2));
        refreshAt(kSaturday09);
        // Still shown for the weekend, as at the start: not closed, the day off on show.
        QCOMPARE(closed.count(), 0);
        QCOMPARE(ctl<KeyLabel>("Label6")->caption(), QStringLiteral("Выходной"));

        write("opt.dat", optionsFile("60", 0, 230, 1));
        refreshAt(kSaturday09);
        QCOMPARE(closed.count(), 1);
        write("opt.dat", optionsFile("60", 0, 230, 2));
        refreshAt(kSaturday09);
        QCOMPARE(closed.count(), 2); // closed for the weekend, as the last value said
    }

    void shortFilesReadAsZero()
    {
        // One number in poz.cfg: top 0 (135 in the next-day layout); an options file of colours only.
        write("poz.cfg", "300");
        refreshAt(kMonday10);
        QCOMPARE(form_->pos(), QPoint(300, 0));
        refreshAt(kTuesday20);
        QCOMPARE(form_->pos(), QPoint(300, 135));
        write("opt.dat", "255 255 255 255 255 255");
        refreshAt(kTuesday20);
        QVERIFY(reports_.isEmpty());
        QCOMPARE(ctl<QTimer>("Timer1")->interval(), std::numeric_limits<int>::max()); // interval 0: parked
        QCOMPARE(qRound(form_->windowOpacity() * 255), 0);
    }

    void unchangedRefreshDoesNotRepaint()
    {
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        refreshAt(kMonday10);
        QCoreApplication::processEvents();
        int paints = 0;
        struct Counter : QObject {
            int* n;
            explicit Counter(int* count) : n(count) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*n;
                return false;
            }
        } counter(&paints);
        form_->installEventFilter(&counter);
        refreshAt(kMonday10);
        QTest::qWait(20);
        QCOMPARE(paints, 0);
        refreshAt(kTuesday20);
        QTRY_VERIFY(paints > 0);
        form_->removeEventFilter(&counter);
    }

    void moveMode()
    {
        QCOMPARE(ctl<QAction>("N6")->text(), QStringLiteral("Переместить: ВЫКЛ"));
        widgetPlacement()->toggleMoveMode();
        QCOMPARE(inMoveMode(), true);
        QCOMPARE(ctl<QAction>("N6")->text(), QStringLiteral("Переместить: ВКЛ"));
        QVERIFY(ctl<QAction>("N6")->isChecked());
        QVERIFY(ctl<QTimer>("Timer2")->isActive());
        widgetPlacement()->toggleMoveMode();
        QCOMPARE(inMoveMode(), false);
        QCOMPARE(ctl<QAction>("N6")->text(), QStringLiteral("Переместить: ВЫКЛ"));
        QVERIFY(!ctl<QAction>("N6")->isChecked());
        QVERIFY(!ctl<QTimer>("Timer2")->isActive());

        // A repaint's settling step stops the saver but leaves the item as it was.
        widgetPlacement()->toggleMoveMode();
        form_->settle();
        QVERIFY(!ctl<QTimer>("Timer2")->isActive());
        QCOMPARE(inMoveMode(), true);
        QCOMPARE(ctl<QAction>("N6")->text(), QStringLiteral("Переместить: ВКЛ"));
    }

    void dragStartsOneWindowManagerMovePerPress()
    {
        // The window manager takes the release that ends its move, so the
        // widget still sees the button held; further motion must not start
        // another move, or the window follows the pointer with no button down.
        MoodMarks marks{};
        struct CountingForm : WidgetWindow {
            using WidgetWindow::WidgetWindow;
            int moves = 0;
            bool startSystemMove() override
            {
                ++moves;
                return true;
            }
        } form(dayloom::DataFolder(folder_->path()), marks);
        form.findChild<WidgetPlacement*>()->toggleMoveMode();
        QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(200, 10));
        QTest::mouseMove(&form, QPoint(201, 11)); // within the drag distance: still a click
        QCOMPARE(form.moves, 0);
        QTest::mouseMove(&form, QPoint(230, 30));
        QCOMPARE(form.moves, 1);
        QTest::mouseMove(&form, QPoint(100, 200));
        QTest::mouseMove(&form, QPoint(20, 250));
        QCOMPARE(form.moves, 1);

        QTest::mousePress(&form, Qt::LeftButton, {}, QPoint(200, 10));
        QTest::mouseMove(&form, QPoint(240, 40));
        QCOMPARE(form.moves, 2);
        QTest::mouseRelease(&form, Qt::LeftButton, {}, QPoint(240, 40));
    }

    void positionSaverEndsMoveModeAtTheSixtiethSave()
    {
        refreshAt(kTuesday20); // next-day layout: the window hangs 135 below the stored top
        QCOMPARE(form_->pos(), QPoint(100, 185));
        widgetPlacement()->toggleMoveMode();
        dragTo(QPoint(400, 335));
        QSignalSpy moveMode(widgetPlacement(), &WidgetPlacement::moveModeChanged);
        savePositions(59);
        QCOMPARE(inMoveMode(), true);
        QCOMPARE(read(path("poz.cfg")), QByteArray("400 200"));
        savePositions(1);
        QCOMPARE(inMoveMode(), false);
        QCOMPARE(moveMode.count(), 1); // the sixtieth save ended move mode
        QVERIFY(!ctl<QTimer>("Timer2")->isActive());

        // The next refresh puts the window back where it was dropped.
        refreshAt(kTuesday20);
        QCOMPARE(form_->pos(), QPoint(400, 335));
        QVERIFY(reports_.isEmpty());
    }

    void moveModeSavesOnlyADraggedPlace_data()
    {
        QTest::addColumn<int>("fault"); // what breaks after a good next-day refresh
        QTest::addColumn<bool>("drag");
        QTest::addColumn<QByteArray>("saved"); // poz.cfg after the ticks
        QTest::addColumn<QPoint>("at");        // where the window stands then

        // The good refresh puts the window at 100,185 (stored top 50 + the next-day drop).
        QTest::newRow("nothing broken, no drag") << 0 << false << QByteArray("100 50") << QPoint(100, 185);
        QTest::newRow("nothing broken, dragged") << 0 << true << QByteArray("400 200") << QPoint(400, 335);
        // The refresh stops after the position: the window stands at the stored top.
        QTest::newRow("urok.dat missing, no drag") << 1 << false << QByteArray("100 50") << QPoint(100, 50);
        QTest::newRow("urok.dat missing, dragged") << 1 << true << QByteArray("400 335") << QPoint(400, 335);
        // The refresh stops after the layout.
        QTest::newRow("mark 12, dragged") << 2 << true << QByteArray("400 200") << QPoint(400, 335);
        // The refresh stops before the position.
        QTest::newRow("smile.dat missing, no drag") << 3 << false << QByteArray("100 50") << QPoint(100, 185);
        QTest::newRow("poz.cfg bad top, no drag") << 4 << false << QByteArray("100 5O") << QPoint(100, 185);
        QTest::newRow("poz.cfg one value, no drag") << 5 << false << QByteArray("100") << QPoint(100, 135);
    }

    void moveModeSavesOnlyADraggedPlace()
    {
        QFETCH(int, fault);
        QFETCH(bool, drag);
        refreshAt(kTuesday20); // next-day layout
        QCOMPARE(form_->pos(), QPoint(100, 185));
        switch (fault) {
        case 1: QFile::remove(path("urok.dat")); break;
        case 2: write("smile.dat", marksFile(11, 12)); break; // Wednesday, slot 3
        case 3: QFile::remove(path("smile.dat")); break;
        case 4: write("poz.cfg", "100 5O"); break;
        case 5: write("poz.cfg", "100"); break;
        }
        widgetPlacement()->toggleMoveMode();
        // A refresh and a save every second, as the two timers run, for a while.
        for (int second = 0; second < 5; ++second) {
            refreshAt(kTuesday20);
            if (drag && second == 2)
                dragTo(QPoint(400, 335));
            widgetPlacement()->savePosition();
        }
        QFETCH(QByteArray, saved);
        QFETCH(QPoint, at);
        QCOMPARE(read(path("poz.cfg")), saved);
        QCOMPARE(form_->pos(), at);
        QCOMPARE(reports_.isEmpty(), fault == 0 || fault == 5);
        // Each of the five ticks was a save: move mode ends at the 60th.
        savePositions(54);
        QCOMPARE(inMoveMode(), true);
        savePositions(1);
        QCOMPARE(inMoveMode(), false);
    }

    void windowManagerMovesAreNotSaved()
    {
        // A compositor that moves the window by its frame margin, or puts it
        // where it likes, in move mode with no drag: the file keeps the
        // student's place. A drag afterwards is saved.
        refreshAt(kMonday10);
        const QByteArray stored = read(path("poz.cfg"));
        widgetPlacement()->toggleMoveMode();
        form_->move(form_->pos() + QPoint(32, 32));
        widgetPlacement()->savePosition();
        form_->move(0, 0);
        widgetPlacement()->savePosition();
        QCOMPARE(read(path("poz.cfg")), stored);
        dragTo(QPoint(300, 90));
        widgetPlacement()->savePosition();
        QCOMPARE(read(path("poz.cfg")), QByteArray("300 90"));
        // A new move mode starts without a drag again.
        widgetPlacement()->toggleMoveMode();
        widgetPlacement()->toggleMoveMode();
        form_->move(310, 100);
        widgetPlacement()->savePosition();
        QCOMPARE(read(path("poz.cfg")), QByteArray("300 90"));
    }

    void failedPositionSaveIsReportedAndNotCounted()
    {
        widgetPlacement()->toggleMoveMode();
        QFile::remove(path("poz.cfg"));
        QVERIFY(QDir(folder_->path()).mkdir("poz.cfg")); // a folder cannot be replaced by the save
        dragTo(QPoint(120, 60));                         // dragged: there is a place to save
        widgetPlacement()->savePosition();
        QCOMPARE(reports_.size(), 1);
        QCOMPARE(inMoveMode(), true);
        // Not counted: with the folder gone, 59 saves more leave move mode on, the 60th ends it.
        QVERIFY(QDir(folder_->path()).rmdir("poz.cfg"));
        savePositions(59);
        QCOMPARE(read(path("poz.cfg")), QByteArray("120 60"));
        QCOMPARE(inMoveMode(), true);
        savePositions(1);
        QCOMPARE(inMoveMode(), false);
        QCOMPARE(reports_.size(), 1);
    }

    void fadeOutCloses()
    {
        QSignalSpy closed(form_.get(), &WidgetWindow::closed);
        write("opt.dat", optionsFile("60", 0, 100));
        refreshAt(kMonday10);
        form_->show();
        ctl<QAction>("N1")->trigger();
        QCOMPARE(closed.count(), 1);
        QVERIFY(!form_->isVisible());
        QCOMPARE(form_->windowOpacity(), 1.0);
    }

    void versionStamp()
    {
        const QString stamp = path("ver.v");
        QCOMPARE(read(stamp), QByteArray("1.9.0")); // written at creation, in the program folder
        QVERIFY(!QFile::exists(QDir(cwd_->path()).filePath("ver.v")));

        QFile f(stamp);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1.8.0\n");
        f.close();
        form_->settle();
        QCOMPARE(read(stamp), QByteArray("1.9.0"));

        // A pipe in its place does not hold the widget: the stamp replaces it.
        QVERIFY(QFile::remove(stamp));
        {
            testing::PipeWatch pipe(stamp, "1.9.0");
            QVERIFY(pipe.made());
            form_->settle();
            QVERIFY(!pipe.waitedOn());
        }
        QCOMPARE(QFileInfo(stamp).isFile(), true);
        QCOMPARE(read(stamp), QByteArray("1.9.0"));
        QVERIFY(reports_.isEmpty());

        // A stamp that cannot be written is reported; the steps before it took effect.
        QVERIFY(QFile::remove(stamp));
        QVERIFY(QDir(folder_->path()).mkdir("ver.v"));
        ctl<QTimer>("Timer1")->stop();
        widgetPlacement()->toggleMoveMode();
        form_->settle();
        QCOMPARE(reports_.size(), 1);
        QVERIFY(ctl<QTimer>("Timer1")->isActive());
        QVERIFY(!ctl<QTimer>("Timer2")->isActive());
    }

    void updaterStartsInTheProgramFolder()
    {
        const QString script = path("upgrade");
        QFile f(script);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            "#!/bin/sh\npwd -P >> \"$(dirname \"$0\")/started-in\"\necho \"$#\" >> \"$(dirname \"$0\")/arguments\"\n");
        f.close();
        QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));

        ctl<QAction>("N9")->trigger();
        ctl<QAction>("N9")->trigger();
        QTRY_COMPARE(read(path("started-in")).count('\n'), 2);
        const QByteArray expected = QDir(folder_->path()).canonicalPath().toUtf8() + '\n';
        QCOMPARE(read(path("started-in")), expected + expected);
        // Each run writes its arguments after its directory.
        QTRY_COMPARE(read(path("arguments")), QByteArray("0\n0\n"));

        // A missing updater is said, naming it.
        QFile::remove(script);
        ctl<QAction>("N9")->trigger();
        QCOMPARE(reports_.size(), 1);
        QVERIFY2(reports_.at(0).contains(script), qPrintable(reports_.at(0)));
    }

    void lessonMarkAndCountdown_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<int>("markedLine");         // -1: none
        QTest::addColumn<QString>("text");           // empty: hidden
        QTest::addColumn<QDateTime>("armed");        // the clock timer's moment
        QTest::addColumn<QDateTime>("armedWithout"); // the same without bell times
        const QDate monday = kMonday10.date();
        auto at = [monday](int h, int m, int s = 0) { return QDateTime(monday, QTime(h, m, s)); };
        QTest::newRow("before the first") << at(8, 0, 30) << 0 << "урок через 30 мин" << at(8, 1) << at(14, 0);
        QTest::newRow("first minute") << at(9, 25) << 1 << "до звонка 45 мин" << at(9, 26) << at(14, 0);
        QTest::newRow("last minute") << at(10, 9, 45) << 1 << "до звонка 1 мин" << at(10, 10) << at(14, 0);
        QTest::newRow("at the bell, the free period skipped")
            << at(10, 10) << 3 << "урок через 75 мин" << at(10, 11) << at(14, 0);
        QTest::newRow("between") << at(11, 20) << 3 << "урок через 5 мин" << at(11, 21) << at(14, 0);
        QTest::newRow("after the last, to the layout hour") << at(12, 10) << -1 << "" << at(14, 0) << at(14, 0);
        QTest::newRow("next-day layout, to the progress hour") << at(14, 30) << -1 << "" << at(16, 0) << at(16, 0);
        QTest::newRow("evening, to midnight") << at(20, 0) << -1 << "" << QDateTime(monday.addDays(1), QTime(0, 0))
                                              << QDateTime(monday.addDays(1), QTime(0, 0));
        QTest::newRow("Sunday") << QDateTime(kSunday07.date(), QTime(9, 0)) << -1 << ""
                                << QDateTime(kSunday07.date(), QTime(14, 0))
                                << QDateTime(kSunday07.date(), QTime(14, 0));
    }

    void lessonMarkAndCountdown()
    {
        QFETCH(QDateTime, at);
        QFETCH(int, markedLine);
        QFETCH(QString, text);
        QFETCH(QDateTime, armed);
        QFETCH(QDateTime, armedWithout);
        QByteArray table = numberedTable(64);
        table.replace("n:2\r\n", "\r\n"); // Monday's third line empty: a free period
        write("urok.dat", table);
        write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 0\r\n");
        // Every control where it stands without bell times.
        refreshAt(at);
        QHash<QString, QRect> places;
        for (QWidget* w : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            places[w->objectName()] = w->geometry();
        QCOMPARE(ctl<KeyLabel>("Label2")->markedLine(), markedLine);
        QCOMPARE(!ctl<KeyLabel>("bellLabel")->isHidden(), !text.isEmpty());
        if (!text.isEmpty()) {
            QCOMPARE(ctl<KeyLabel>("bellLabel")->caption(), text);
            for (QWidget* w : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (!w->isHidden() && w->objectName() != "bellLabel")
                    QVERIFY2(!w->geometry().intersects(ctl<KeyLabel>("bellLabel")->geometry()),
                             qPrintable(w->objectName()));
            }
        }
        QVERIFY(clockTimer()->isActive());
        QCOMPARE(clockTimer()->deadline(), armed);

        // The same moment without bell times: nothing marked, nothing moved.
        QFile::remove(path("zvonki.dat"));
        refreshAt(at);
        QCOMPARE(ctl<KeyLabel>("Label2")->markedLine(), -1);
        QVERIFY(ctl<KeyLabel>("bellLabel")->isHidden());
        QCOMPARE(clockTimer()->deadline(), armedWithout);
        for (QWidget* w : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->objectName() != "bellLabel")
                QCOMPARE(w->geometry(), places.value(w->objectName()));
        }
    }

    void malformedOptionalFilesAreReportedAndChangeNothingElse()
    {
        refreshAt(kMonday10);
        const QString lessonsShown = ctl<KeyLabel>("Label2")->caption();
        const QString weekShown = ctl<KeyLabel>("Label5")->caption();
        for (const char* file : {"zvonki.dat", "nedelya.dat"}) {
            reports_.clear();
            write(file, "08:30\r\n");
            refreshAt(kMonday10);
            QCOMPARE(reports_.size(), 1);
            QVERIFY2(reports_[0].contains(QString("%1\", line 1").arg(file)), qPrintable(reports_[0]));
            QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessonsShown);
            QCOMPARE(ctl<KeyLabel>("Label5")->caption(), weekShown);
            QVERIFY(ctl<KeyLabel>("bellLabel")->isHidden());
            QCOMPARE(clockTimer()->deadline(), QDateTime(kMonday10.date(), QTime(14, 0)));
            QFile::remove(path(file));
        }
        // A good week file turns the week over; the stored one stays.
        write("nedelya.dat", "2023-12-25 0\r\n");
        refreshAt(kMonday10);
        QVERIFY(ctl<KeyLabel>("Label5")->caption() != weekShown);
        QCOMPARE(read(path("opt.dat")), optionsFile());
        QFile::remove(path("nedelya.dat"));
        refreshAt(kMonday10);
        QCOMPARE(ctl<KeyLabel>("Label5")->caption(), weekShown);
    }

    void countdownMovesOnWhenItsTimerFires()
    {
        write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 0\r\n");
        refreshAt(QDateTime(kMonday10.date(), QTime(9, 25, 59, 900)));
        QCOMPARE(ctl<KeyLabel>("bellLabel")->caption(), QString("до звонка 45 мин"));
        clock_->setTime(QDateTime(kMonday10.date(), QTime(9, 26)));
        QTRY_COMPARE(ctl<KeyLabel>("bellLabel")->caption(), QString("до звонка 44 мин"));
        QCOMPARE(clockTimer()->deadline(), QDateTime(kMonday10.date(), QTime(9, 27)));
        // The last minute of the last lesson gives way to nothing, armed to the layout hour.
        refreshAt(QDateTime(kMonday10.date(), QTime(12, 9, 59, 900)));
        clock_->setTime(QDateTime(kMonday10.date(), QTime(12, 10)));
        QTRY_VERIFY(ctl<KeyLabel>("bellLabel")->isHidden());
        QCOMPARE(ctl<KeyLabel>("Label2")->markedLine(), -1);
        QCOMPARE(clockTimer()->deadline(), QDateTime(kMonday10.date(), QTime(14, 0)));
    }

    // With no periodic refresh (interval 0) or a long one, the day still
    // turns over and the layout hours still come, with bell times or without.
    void theDayTurnsOverWhateverTheInterval_data()
    {
        QTest::addColumn<QByteArray>("interval");
        QTest::addColumn<bool>("bells");
        QTest::newRow("0, bell times") << QByteArray("0") << true;
        QTest::newRow("0, no bell times") << QByteArray("0") << false;
        QTest::newRow("a day, bell times") << QByteArray("86400") << true;
    }

    void theDayTurnsOverWhateverTheInterval()
    {
        QFETCH(QByteArray, interval);
        QFETCH(bool, bells);
        write("opt.dat", optionsFile(interval));
        if (bells)
            write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 5\r\n");
        const QDate monday = kMonday10.date(), tuesday = monday.addDays(1), wednesday = monday.addDays(2);
        QSignalSpy schedules(form_.get(), &WidgetWindow::bellScheduleChanged);
        refreshAt(QDateTime(monday, QTime(23, 59, 59, 900)));
        QCOMPARE(clockTimer()->deadline(), QDateTime(tuesday, QTime(0, 0)));

        // Midnight comes by the timer.
        clock_->setTime(QDateTime(tuesday, QTime(0, 0)));
        QTRY_COMPARE(ctl<KeyLabel>("Label1")->caption(), QString("вторник"));
        QCOMPARE(shownLayout(), Layout::NextDay);
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessons(10)); // Wednesday's
        QCOMPARE(clockTimer()->deadline(), QDateTime(tuesday, QTime(6, 0)));

        // Six o'clock, by the timer too: today's lessons come back.
        clock_->setTime(QDateTime(tuesday, QTime(5, 59, 59, 900)));
        widgetSchedule()->followClock(); // as the wake-up after a clock set: armed again, 100 ms ahead
        QCOMPARE(shownLayout(), Layout::NextDay);
        clock_->setTime(QDateTime(tuesday, QTime(6, 0)));
        QTRY_COMPARE(shownLayout(), Layout::TwoDay);
        QCOMPARE(ctl<KeyLabel>("Label4")->caption(), QString("Сегодня"));
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessons(5));
        // The countdown's next minute, or the progress hour.
        QCOMPARE(clockTimer()->deadline(), QDateTime(tuesday, bells ? QTime(6, 1) : QTime(8, 0)));

        // The clock jumps, as after a night's suspend: the timer's wake-up
        // (or the notice of a set clock) brings the widget to the new moment.
        clock_->setTime(QDateTime(wednesday, QTime(8, 52)));
        widgetSchedule()->followClock();
        QCOMPARE(ctl<KeyLabel>("Label1")->caption(), QString("среда"));
        QCOMPARE(shownLayout(), Layout::TwoDay);
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessons(10));
        QCOMPARE(ctl<KeyLabel>("Label2")->markedLine(), bells ? 0 : -1);
        QCOMPARE(ctl<KeyLabel>("bellLabel")->caption(), bells ? QString("до звонка 23 мин") : QString());
        // Every day's schedule went to the reminders.
        QVERIFY(!schedules.isEmpty());
        const auto last = schedules.last().at(0).value<std::optional<BellSchedule>>();
        QCOMPARE(last.has_value(), bells);
        if (bells) {
            QCOMPARE(last->day(), wednesday);
            QCOMPARE(last->reminders(clock_->currentDateTime()).size(), 4);
        }
        // A clock set back to the evening before is followed too.
        clock_->setTime(QDateTime(tuesday, QTime(20, 0)));
        widgetSchedule()->followClock();
        QCOMPARE(ctl<KeyLabel>("Label1")->caption(), QString("вторник"));
        QCOMPARE(shownLayout(), Layout::NextDay);
        QCOMPARE(clockTimer()->deadline(), QDateTime(wednesday, QTime(0, 0)));
    }

    // Where the change to summer time skips midnight, the day still changes:
    // at the first moment after the gap.
    void theDayTurnsOverWhenMidnightIsSkipped()
    {
        const QTimeZone cairo("Africa/Cairo");
        QVERIFY(cairo.isValid());
        write("opt.dat", optionsFile("0"));
        const QDate thursday(2024, 4, 25), friday(2024, 4, 26);
        QVERIFY(!QDateTime(friday, QTime(0, 0), cairo).isValid()); // skipped
        refreshAt(QDateTime(thursday, QTime(23, 59, 59, 900), cairo));
        QCOMPARE(ctl<KeyLabel>("Label1")->caption(), QString("четверг"));
        const QDateTime firstOfFriday(friday, QTime(1, 0), cairo);
        QCOMPARE(clockTimer()->deadline(), firstOfFriday);
        clock_->setTime(firstOfFriday);
        QTRY_COMPARE(ctl<KeyLabel>("Label1")->caption(), QString("пятница"));
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessons(54)); // Saturday's
    }

    // A dialog holds the refresh of the files, not the day: over midnight the
    // widget turns to the next day from what it read, and the next day's
    // schedule goes to the reminders.
    void aDialogOpenOverMidnightKeepsTheDayGoing()
    {
        write("opt.dat", optionsFile("60"));
        write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 5\r\n");
        const QDate monday = kMonday10.date(), tuesday = monday.addDays(1);
        refreshAt(QDateTime(monday, QTime(23, 59, 59, 900)));
        ctl<QTimer>("Timer1")->stop(); // as an open editing dialog does
        QSignalSpy schedules(form_.get(), &WidgetWindow::bellScheduleChanged);
        write("urok.dat", QByteArray(64, '\n')); // changed on disk: not read while held
        clock_->setTime(QDateTime(tuesday, QTime(0, 0)));
        QTRY_COMPARE(ctl<KeyLabel>("Label1")->caption(), QString("вторник"));
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessons(10));
        QVERIFY(!ctl<QTimer>("Timer1")->isActive());
        QCOMPARE(schedules.size(), 1);
        const auto schedule = schedules[0].at(0).value<std::optional<BellSchedule>>();
        QVERIFY(schedule.has_value());
        QCOMPARE(schedule->day(), tuesday);
        QCOMPARE(schedule->reminders(clock_->currentDateTime()).size(), 4);

        // Six o'clock and the bells too, the dialog still open.
        clock_->setTime(QDateTime(tuesday, QTime(8, 40)));
        widgetSchedule()->followClock();
        QCOMPARE(shownLayout(), Layout::TwoDay);
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessons(5));
        QCOMPARE(ctl<KeyLabel>("bellLabel")->caption(), QString("до звонка 35 мин"));
        QCOMPARE(clockTimer()->deadline(), QDateTime(tuesday, QTime(8, 41)));
        QVERIFY(reports_.isEmpty());

        // The dialog closes: its refresh reads the files again.
        ctl<QTimer>("Timer1")->start();
        form_->refresh();
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), QString("\r\r\r"));
    }

    // A second shift: the two-day layout stays until the day's last lesson
    // has ended, and its end is a moment of the clock timer.
    void aSecondShiftKeepsTodayUntilItsLastLesson()
    {
        write("zvonki.dat", "13:30 14:15\r\n14:25 15:10\r\n15:30 16:15\r\n16:25 17:10\r\nremind 0\r\n");
        const QDate monday = kMonday10.date();
        refreshAt(QDateTime(monday, QTime(16, 30)));
        QCOMPARE(shownLayout(), Layout::TwoDay);
        QCOMPARE(ctl<KeyLabel>("Label4")->caption(), QString("Сегодня"));
        QCOMPARE(ctl<KeyLabel>("Label2")->markedLine(), 3);
        QCOMPARE(ctl<KeyLabel>("bellLabel")->caption(), QString("до звонка 40 мин"));
        refreshAt(QDateTime(monday, QTime(17, 9, 59, 900)));
        clock_->setTime(QDateTime(monday, QTime(17, 10)));
        QTRY_COMPARE(shownLayout(), Layout::NextDay);
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessons(5));
        QVERIFY(ctl<KeyLabel>("bellLabel")->isHidden());

        QFile::remove(path("zvonki.dat"));
        refreshAt(QDateTime(monday, QTime(16, 30)));
        QCOMPARE(shownLayout(), Layout::NextDay);
    }

    // A stored place that no screen shows wholly (a negative Y typed in
    // Settings, half past an edge) is shown wholly on the nearest screen;
    // the file keeps the student's place, and move mode without a drag
    // writes nothing.
    void aPlaceOffEveryScreenIsShownOnTheNearest_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("moved");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        auto at = [](int x, int y) { return QByteArray::number(x) + ' ' + QByteArray::number(y); };
        QTest::newRow("far right") << at(screen.right() + 1200, 100) << true;
        QTest::newRow("far below and right") << at(5000, 5000) << true;
        QTest::newRow("left, negative") << at(-2000, 10) << true;
        QTest::newRow("only the see-through part on screen") << at(screen.right() - 100, 50) << true;
        QTest::newRow("half on screen") << at(screen.right() - 200, 50) << true;
        QTest::newRow("negative Y") << at(100, -60) << true;
        QTest::newRow("below the bottom edge") << at(100, screen.bottom() - 100) << true;
        QTest::newRow("the see-through part off the left edge") << at(-100, 50) << false;
        QTest::newRow("on screen") << at(100, 50) << false;
    }

    void aPlaceOffEveryScreenIsShownOnTheNearest()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, moved);
        write("poz.cfg", stored);
        const QList<QByteArray> xy = stored.split(' ');
        const QPoint place(xy[0].toInt(), xy[1].toInt());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        for (const QDateTime& at : {kMonday10, kTuesday20}) { // both layouts
            refreshAt(at);
            const int drop = shownLayout() == Layout::NextDay ? 135 : 0;
            if (moved) {
                QVERIFY2(area.contains(form_->geometry()), qPrintable(QString("%1,%2 %3x%4")
                                                                          .arg(form_->x())
                                                                          .arg(form_->y())
                                                                          .arg(form_->width())
                                                                          .arg(form_->height())));
            } else {
                QCOMPARE(form_->pos(), place + QPoint(0, drop));
            }
            // Where the window was shown is known as its own place: after a
            // drag in move mode a refresh puts it back there, and a save there
            // writes nothing.
            const QPoint shown = form_->pos();
            widgetPlacement()->toggleMoveMode();
            dragTo(shown + QPoint(-10, -20));
            refreshAt(at);
            QCOMPARE(form_->pos(), shown);
            widgetPlacement()->savePosition();
            widgetPlacement()->toggleMoveMode();
            QCOMPARE(read(path("poz.cfg")), stored);
        }
        widgetPlacement()->toggleMoveMode();
        for (int i = 0; i < 3; ++i)
            widgetPlacement()->savePosition();
        widgetPlacement()->toggleMoveMode();
        QCOMPARE(read(path("poz.cfg")), stored);

        // A drag from the shown place is saved as the new place.
        widgetPlacement()->toggleMoveMode();
        const QPoint dragged = form_->pos() + QPoint(-10, -20);
        dragTo(dragged);
        QTRY_COMPARE(form_->pos(), dragged);
        widgetPlacement()->savePosition();
        widgetPlacement()->toggleMoveMode();
        const int drop = shownLayout() == Layout::NextDay ? 135 : 0;
        QCOMPARE(read(path("poz.cfg")), QByteArray::number(dragged.x()) + ' ' + QByteArray::number(dragged.y() - drop));
    }

    void trayMenu()
    {
        QStringList names, captions;
        for (QAction* a : ctl<QMenu>("PopupMenu1")->actions()) {
            names << a->objectName();
            captions << a->text();
        }
        QCOMPARE(names,
                 (QStringList{"param1", "N6", "N5", "N4", "bellsAction", "historyAction", "N3", "N9", "N2", "N1"}));
        QCOMPARE(captions,
                 (QStringList{"&Настройки", "Переместить: ВЫКЛ", "Занятия", "Смайлы", "Звонки", "История изменений…",
                              "Обновить время", "Проверить обновления", "О программе", "Закрыть"}));
        QCOMPARE(ctl<QMenu>("PopupMenu1")->defaultAction(), ctl<QAction>("param1"));
        QVERIFY(ctl<QAction>("param1")->font().bold());
        for (QAction* a : ctl<QMenu>("PopupMenu1")->actions())
            QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
        QCOMPARE(ctl<QSystemTrayIcon>("FWTrayIcon1")->contextMenu(), ctl<QMenu>("PopupMenu1"));

        // Dialog items wait for their dialogs.
        QVERIFY(!ctl<QAction>("param1")->isEnabled() && !ctl<QAction>("N5")->isEnabled()
                && !ctl<QAction>("N4")->isEnabled() && !ctl<QAction>("N2")->isEnabled()
                && !ctl<QAction>("bellsAction")->isEnabled());
        QVERIFY(ctl<QAction>("N3")->isEnabled() && ctl<QAction>("N6")->isEnabled() && ctl<QAction>("N9")->isEnabled()
                && ctl<QAction>("N1")->isEnabled());

        // "Обновить время" refreshes at once without touching the countdown.
        refreshAt(kMonday10);
        ctl<KeyLabel>("Label2")->setCaption(QString());
        QTest::qWait(30);
        const int remaining = ctl<QTimer>("Timer1")->remainingTime();
        ctl<QAction>("N3")->trigger();
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), lessons(0));
        QVERIFY(ctl<QTimer>("Timer1")->remainingTime() <= remaining);
    }

    void speaksTheInterfaceLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QByteArray>("year"); // nedelya.dat; empty: none
        // Weekday, upper heading, upper lessons, lower heading, lower lessons (empty: hidden), countdown.
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("upperSaid"); // the blocks read out for screen readers
        QTest::addColumn<QString>("lowerSaid");

        auto said = [](const char* day, int first) {
            return QStringLiteral("%1: 1. n:%2, 2. n:%3, 3. n:%4, 4. n:%5")
                .arg(QString::fromUtf8(day))
                .arg(first)
                .arg(first + 1)
                .arg(first + 2)
                .arg(first + 3);
        };
        const QDate monday = kMonday10.date();
        const QByteArray holidays = "2023-09-04 0\r\nkanikuly 2024-01-01 2024-01-07\r\n";
        QTest::newRow("en Monday") << true << kMonday10 << QByteArray()
                                   << QStringList{"Monday",   "Today",    lessons(0),
                                                  "Tomorrow", lessons(5), "10 min to the bell"}
                                   << said("Today, Monday", 0) << said("Tomorrow, Tuesday", 5);
        QTest::newRow("en Tuesday") << true << QDateTime(monday.addDays(1), QTime(8, 0)) << QByteArray()
                                    << QStringList{"Tuesday",  "Today",     lessons(5),
                                                   "Tomorrow", lessons(10), "Lesson in 30 min"}
                                    << said("Today, Tuesday", 5) << said("Tomorrow, Wednesday", 10);
        QTest::newRow("en Wednesday") << true << QDateTime(monday.addDays(2), QTime(10, 0)) << QByteArray()
                                      << QStringList{"Wednesday", "Today",     lessons(10),
                                                     "Tomorrow",  lessons(15), "10 min to the bell"}
                                      << said("Today, Wednesday", 10) << said("Tomorrow, Thursday", 15);
        QTest::newRow("en Thursday evening")
            << true << QDateTime(monday.addDays(3), QTime(15, 0)) << QByteArray()
            << QStringList{"Thursday", "Tomorrow", lessons(20), "", "", ""} << said("Tomorrow, Friday", 20) << "";
        QTest::newRow("en Friday") << true << kFriday10 << QByteArray()
                                   << QStringList{"Friday",   "Today",     lessons(20),
                                                  "Tomorrow", lessons(54), "10 min to the bell"}
                                   << said("Today, Friday", 20) << said("Tomorrow, Saturday", 54);
        QTest::newRow("en Saturday") << true << kSaturday09 << QByteArray()
                                     << QStringList{"Saturday", "Today",   lessons(54),
                                                    "Tomorrow", "Day off", "15 min to the bell"}
                                     << said("Today, Saturday", 54) << "Tomorrow, Sunday: Day off";
        QTest::newRow("en Sunday") << true << kSunday07 << QByteArray()
                                   << QStringList{"Sunday", "Today", "Day off", "Tomorrow", lessons(0), ""}
                                   << "Today, Sunday: Day off" << said("Tomorrow, Monday", 0);
        QTest::newRow("en holidays") << true << QDateTime(monday.addDays(2), QTime(10, 0)) << holidays
                                     << QStringList{"Wednesday", "Today", "Holidays", "Tomorrow", "Holidays", ""}
                                     << "Today, Wednesday: Holidays"
                                     << "Tomorrow, Thursday: Holidays";
        QTest::newRow("ru Monday") << false << kMonday10 << QByteArray()
                                   << QStringList{"понедельник", "Сегодня",  lessons(0),
                                                  "Завтра",      lessons(5), "до звонка 10 мин"}
                                   << said("Сегодня, понедельник", 0) << said("Завтра, вторник", 5);
        QTest::newRow("ru Wednesday") << false << QDateTime(monday.addDays(2), QTime(10, 0)) << QByteArray()
                                      << QStringList{"среда",  "Сегодня",   lessons(10),
                                                     "Завтра", lessons(15), "до звонка 10 мин"}
                                      << said("Сегодня, среда", 10) << said("Завтра, четверг", 15);
        QTest::newRow("ru Saturday") << false << kSaturday09 << QByteArray()
                                     << QStringList{"суббота", "Сегодня",  lessons(54),
                                                    "Завтра",  "Выходной", "до звонка 15 мин"}
                                     << said("Сегодня, суббота", 54) << "Завтра, воскресенье: Выходной";
        QTest::newRow("ru holidays, evening")
            << false << QDateTime(monday.addDays(2), QTime(20, 0)) << holidays
            << QStringList{"среда", "Завтра", "Каникулы", "", "", ""} << "Завтра, четверг: Каникулы"
            << "";
    }

    void speaksTheInterfaceLanguage()
    {
        QFETCH(bool, english);
        QFETCH(QDateTime, at);
        QFETCH(QByteArray, year);
        QFETCH(QStringList, shown);
        QFETCH(QString, upperSaid);
        QFETCH(QString, lowerSaid);
        // A window takes its texts when it is made: made anew in the language.
        struct Restore {
            ~Restore() { i18n::installTranslations(i18n::Language::Russian); }
        } restore;
        form_.reset();
        i18n::installTranslations(english ? i18n::Language::English : i18n::Language::Russian);
        form_ = std::make_unique<WidgetWindow>(dayloom::DataFolder(folder_->path()), marks_);
        if (!year.isEmpty())
            write("nedelya.dat", year);
        write("zvonki.dat", "08:30 09:15\r\n09:25 10:10\r\n10:30 11:15\r\n11:25 12:10\r\nremind 0\r\n");
        refreshAt(at);
        QVERIFY2(reports_.isEmpty(), qPrintable(reports_.join('\n')));

        QCOMPARE(ctl<KeyLabel>("Label1")->caption(), shown[0]);
        QCOMPARE(ctl<KeyLabel>("Label4")->caption(), shown[1]);
        QCOMPARE(ctl<KeyLabel>("Label2")->caption(), shown[2]);
        QCOMPARE(ctl<KeyLabel>("Label6")->isHidden(), shown[4].isEmpty());
        if (!shown[4].isEmpty()) {
            QCOMPARE(ctl<KeyLabel>("Label7")->caption(), shown[3]);
            QCOMPARE(ctl<KeyLabel>("Label6")->caption(), shown[4]);
        }
        QCOMPARE(ctl<KeyLabel>("bellLabel")->isHidden(), shown[5].isEmpty());
        if (!shown[5].isEmpty())
            QCOMPARE(ctl<KeyLabel>("bellLabel")->caption(), shown[5]);
        QCOMPARE(ctl<KeyLabel>("Label3")->caption(),
                 english ? QStringLiteral("Until the weekend") : QStringLiteral("До оконцание недели"));

        // The weekday whole inside its outline, clear of its pen, not narrowed.
        const QRect day = ctl<KeyLabel>("Label1")->geometry();
        const QRect outline = ctl<OutlineShape>("Shape1")->geometry();
        QVERIFY2(day.left() >= outline.left() + 5 && day.right() < outline.right() && outline.left() >= 0,
                 qPrintable(QStringLiteral("%1 in %2").arg(day.left()).arg(outline.left())));
        QCOMPARE(ctl<KeyLabel>("Label1")->font().stretch(), 88);
        // Every caption in the window fits the window.
        const QList<KeyLabel*> labels = captions();
        for (KeyLabel* label : labels) {
            if (!label->isHidden())
                QVERIFY2(form_->rect().contains(label->geometry()), qPrintable(label->objectName()));
        }

        // Read out for screen readers in the same language.
        auto accessible = [](QObject* o, QAccessible::Text what) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(o);
            return face ? face->text(what) : QStringLiteral("<none>");
        };
        QCOMPARE(accessible(form_.get(), QAccessible::Name),
                 english ? QStringLiteral("Timetable") : QStringLiteral("Расписание"));
        QCOMPARE(accessible(ctl<KeyLabel>("Label2"), QAccessible::Name), shown[1]);
        QCOMPARE(accessible(ctl<KeyLabel>("Label2"), QAccessible::Description), upperSaid);
        if (!lowerSaid.isEmpty()) {
            QCOMPARE(accessible(ctl<KeyLabel>("Label6"), QAccessible::Name), shown[3]);
            QCOMPARE(accessible(ctl<KeyLabel>("Label6"), QAccessible::Description), lowerSaid);
        }
        QCOMPARE(accessible(form_.get(), QAccessible::Description),
                 lowerSaid.isEmpty() ? upperSaid : upperSaid + '\n' + lowerSaid);

        if (!english)
            return;
        // Nothing of the window or its menu left in Russian.
        static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        QStringList texts{form_->windowTitle(), accessible(form_.get(), QAccessible::Name),
                          accessible(form_.get(), QAccessible::Description)};
        for (KeyLabel* label : labels) {
            if (!label->isHidden())
                texts << label->caption();
        }
        QStringList menu;
        for (QAction* a : ctl<QMenu>("PopupMenu1")->actions())
            menu << a->text();
        QCOMPARE(menu, (QStringList{"&Settings", "Move: OFF", "Lessons", "Smileys", "Bell times", "History of changes…",
                                    "Refresh now", "Check for updates", "About", "Close"}));
        widgetPlacement()->toggleMoveMode();
        QCOMPARE(ctl<QAction>("N6")->text(), QStringLiteral("Move: ON"));
        texts << menu << ctl<QAction>("N6")->text();
        for (const QString& text : texts)
            QVERIFY2(!text.contains(cyrillic), qPrintable(text));
    }

    void dialogsPauseTheRefreshExceptTheAboutBox()
    {
        MarkingDialog settings(form_), about(form_), mood(form_), lessonsDialog(form_);
        giveDialogs({{DialogKind::Settings, &settings},
                     {DialogKind::About, &about},
                     {DialogKind::MoodEditor, &mood},
                     {DialogKind::LessonEditor, &lessonsDialog}});
        QVERIFY(ctl<QAction>("param1")->isEnabled() && ctl<QAction>("N2")->isEnabled()
                && ctl<QAction>("N4")->isEnabled() && ctl<QAction>("N5")->isEnabled());
        for (MarkingDialog* d : {&settings, &about, &mood, &lessonsDialog})
            d->setWindowOpacity(0.0); // as a fade-out close leaves it

        ctl<QAction>("param1")->trigger();
        ctl<QAction>("N5")->trigger();
        ctl<QAction>("N4")->trigger();
        for (MarkingDialog* d : {&settings, &mood, &lessonsDialog}) {
            QCOMPARE(d->openings, 1);
            QVERIFY(!d->timerRanWhileOpen);
            QCOMPARE(d->opacityWhenOpen, 1.0);
        }
        ctl<QTimer>("Timer1")->start();
        ctl<QAction>("N2")->trigger();
        QCOMPARE(about.openings, 1);
        QVERIFY(about.timerRanWhileOpen);
        QCOMPARE(about.opacityWhenOpen, 1.0);

        MarkingDialog bells(form_);
        bells.setWindowOpacity(0.0);
        giveDialogs({{DialogKind::BellTimes, &bells}});
        QVERIFY(ctl<QAction>("bellsAction")->isEnabled());
        ctl<QTimer>("Timer1")->start();
        ctl<QAction>("bellsAction")->trigger();
        ctl<QAction>("bellsAction")->trigger(); // open already: brought to the front, not opened again
        QCOMPARE(bells.openings, 1);
        QVERIFY(!bells.timerRanWhileOpen);
        QCOMPARE(bells.opacityWhenOpen, 1.0);
        giveDialogs({{DialogKind::BellTimes, nullptr}});
        QVERIFY(!ctl<QAction>("bellsAction")->isEnabled());
    }

    void dialogsDoNotBlockAndAnOpenOneComesToTheFront()
    {
        QDialog settings, other;
        giveDialogs({{DialogKind::Settings, &settings}});
        ctl<QAction>("param1")->trigger(); // returns with the dialog open: nothing waits in a modal loop
        QVERIFY(settings.isVisible());
        QVERIFY(!settings.isModal());
        QVERIFY(!QApplication::activeModalWidget());
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        int shows = 0;
        struct CountShows : QObject {
            int* n;
            explicit CountShows(int* count) : n(count) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Show)
                    ++*n;
                return false;
            }
        } counter(&shows);
        settings.installEventFilter(&counter);
        ctl<QAction>("param1")->trigger();
        QVERIFY(QTest::qWaitForWindowActive(&settings));
        QCOMPARE(shows, 0);
    }
};

QTEST_MAIN(WidgetTest)
#include "WidgetTest.moc"
