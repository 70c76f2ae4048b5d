// Tab in every dialog and in the updater window goes as a student reads the
// window: top to bottom, left to right. The test presses Tab from the first
// stop round the whole chain and checks each stop against every later one by
// where they stand on the window.
//
// Two stops share a row when their heights overlap by at least half of the
// shorter one (a caption-high field beside a taller list or memo counts as
// its row). Within a row a later stop stands further right; otherwise it
// stands lower (its middle below the earlier one's). The close picture at the
// top right is the one exception: it is the last stop, after the window's
// own controls, as in Settings.

#include "dialogs/DialogTestBase.h"

#include "data/Change.h"
#include "data/DataFolder.h"
#include "data/MoodMarks.h"
#include "dialogs/AboutBox.h"
#include "dialogs/BellTimesDialog.h"
#include "dialogs/HistoryDialog.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodEditor.h"
#include "dialogs/SchoolYearDialog.h"
#include "dialogs/SettingsDialog.h"
#include "updater/UpdaterWindow.h"

#include <QRadioButton>
#include <QTabWidget>

#include <functional>
#include <memory>

using namespace dayloom;

namespace {

using Factory = std::function<QWidget*(QTimer*, MoodMarks&)>;

QString nameOf(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty() && w->parentWidget())
        name = w->parentWidget()->objectName() + QStringLiteral("/") + w->metaObject()->className();
    return name;
}

bool sameRow(const QRect& a, const QRect& b)
{
    const int overlap = qMin(a.bottom(), b.bottom()) - qMax(a.top(), b.top()) + 1;
    return overlap * 2 >= qMin(a.height(), b.height());
}

} // namespace

Q_DECLARE_METATYPE(Factory)

class TabOrderTest : public DialogTestBase {
    Q_OBJECT

    MoodMarks marks{};

    // The stops Tab reaches from the first one until it comes round again.
    static QList<QWidget*> walk(QWidget* window)
    {
        QList<QWidget*> stops;
        QWidget* first = window->nextInFocusChain();
        while (first != window && !(first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
            first = first->nextInFocusChain();
        first->setFocus(Qt::TabFocusReason);
        QWidget* at = QApplication::focusWidget();
        while (at && !stops.contains(at) && stops.size() < 200) {
            stops << at;
            // A date or time field takes Tab from one section to the next
            // before it lets the focus go on.
            for (int presses = 0; presses < 8 && QApplication::focusWidget() == at; ++presses)
                QTest::keyClick(at, Qt::Key_Tab);
            at = QApplication::focusWidget();
        }
        return stops;
    }

    static QStringList faultsOf(QWidget* window, const QList<QWidget*>& stops, QWidget* closePicture)
    {
        QStringList faults;
        QList<QWidget*> own = stops;
        if (closePicture) {
            // The chain is a ring: the close picture ends it, the stop after it begins it.
            const qsizetype at = own.indexOf(closePicture);
            if (at < 0)
                return {QStringLiteral("the close picture is not reached")};
            own = own.mid(at + 1) + own.mid(0, at);
        } else if (!own.isEmpty()) {
            // The ring begins at the stop nearest the top left.
            const auto place = [window](QWidget* w) { return w->mapTo(window, QPoint(0, 0)); };
            qsizetype first = 0;
            for (qsizetype i = 1; i < own.size(); ++i) {
                const QPoint p = place(own[i]), f = place(own[first]);
                if (p.y() < f.y() || (p.y() == f.y() && p.x() < f.x()))
                    first = i;
            }
            own = own.mid(first) + own.mid(0, first);
        }
        // The lesson editor's days are read as a week: down the left column
        // (Monday to Wednesday), then the right one (Thursday to Saturday),
        // in the order of their memos' numbers; the rest row by row.
        const auto memoNumber = [](const QWidget* w) {
            const QString name = w->objectName();
            return name.startsWith(QLatin1String("Memo")) ? name.mid(4).toInt() : 0;
        };
        for (qsizetype i = 0; i < own.size(); ++i) {
            const QRect a(own[i]->mapTo(window, QPoint(0, 0)), own[i]->size());
            for (qsizetype j = i + 1; j < own.size(); ++j) {
                const QRect b(own[j]->mapTo(window, QPoint(0, 0)), own[j]->size());
                if (memoNumber(own[i]) && memoNumber(own[j])) {
                    if (memoNumber(own[j]) < memoNumber(own[i]))
                        faults << QStringLiteral("%1 before %2").arg(nameOf(own[i]), nameOf(own[j]));
                    continue;
                }
                const bool inOrder = sameRow(a, b) ? b.left() > a.left() : b.center().y() > a.center().y();
                if (!inOrder)
                    faults << QStringLiteral("%1 %2 before %3 %4")
                                  .arg(nameOf(own[i]), QString::number(a.x()) + u',' + QString::number(a.y()),
                                       nameOf(own[j]), QString::number(b.x()) + u',' + QString::number(b.y()));
            }
        }
        return faults;
    }

private slots:
    void init()
    {
        setUpFolder();
        startWidgetTimer();
    }
    void cleanup() { tearDownFolder(); }

    void tabGoesAsTheWindowReads_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("closePicture");
        const auto here = [] { return DataFolder(QDir::currentPath()); };
        QTest::newRow("settings") << Factory([here](QTimer* t, MoodMarks&) -> QWidget* {
            return new SettingsDialog(here(), t, [] {});
        }) << QStringLiteral("Image1");
        QTest::newRow("lessons") << Factory([here](QTimer* t, MoodMarks&) -> QWidget* {
            return new LessonEditor(here(), t, [] {});
        }) << QStringLiteral("Image1");
        QTest::newRow("moods") << Factory([here](QTimer* t, MoodMarks& m) -> QWidget* {
            return new MoodEditor(here(), m, t, [] {});
        }) << QStringLiteral("Image1");
        QTest::newRow("bell times") << Factory([here](QTimer* t, MoodMarks&) -> QWidget* {
            return new BellTimesDialog(here(), t, [] {});
        }) << QString();
        QTest::newRow("school year") << Factory([here](QTimer*, MoodMarks&) -> QWidget* {
            return new SchoolYearDialog(here());
        }) << QString();
        QTest::newRow("history") << Factory([here](QTimer*, MoodMarks&) -> QWidget* {
            // One change to choose, so that "Restore" takes part too.
            Change change(here(), QStringLiteral("Lessons: saved"));
            change.save(QStringLiteral("urok.dat"), "lessons");
            change.commit();
            return new HistoryDialog(here(), [](const QStringList&) {});
        }) << QString();
        QTest::newRow("about") << Factory([](QTimer*, MoodMarks&) -> QWidget* { return new AboutBox; })
                               << QStringLiteral("Image1");
        QTest::newRow("updater") << Factory([](QTimer*, MoodMarks&) -> QWidget* {
            return new UpdaterWindow(UpdaterWindow::Settings{
                QStringLiteral("http://127.0.0.1:9"), {}, QDir::current().filePath(QStringLiteral("upgrade"))});
        }) << QStringLiteral("Image1");
    }

    void tabGoesAsTheWindowReads()
    {
        QFETCH(Factory, make);
        QFETCH(QString, closePicture);
        std::unique_ptr<QWidget> window(make(&widgetTimer, marks));
        QVERIFY(open(window.get()));
        // A tab control: each of its pages in turn.
        QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
        const int pages = tabs.isEmpty() ? 1 : tabs.first()->count();
        for (int page = 0; page < pages; ++page) {
            if (!tabs.isEmpty())
                tabs.first()->setCurrentIndex(page);
            const QList<QWidget*> stops = walk(window.get());
            QWidget* close =
                closePicture.isEmpty() ? nullptr : control<QWidget>(window.get(), qPrintable(closePicture));
            QStringList names;
            for (QWidget* w : stops)
                names << nameOf(w);
            QVERIFY2(!stops.isEmpty(), qPrintable(names.join(u' ')));
            // Every control that takes Tab is on the way.
            for (QWidget* w : window->findChildren<QWidget*>()) {
                // A radio group is one stop, at its selected item.
                const auto* radio = qobject_cast<QRadioButton*>(w);
                if (radio && !radio->isChecked())
                    continue;
                if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
                    && !stops.contains(w))
                    QFAIL(qPrintable(QStringLiteral("%1 is not reached: %2").arg(nameOf(w), names.join(u' '))));
            }
            const QStringList faults = faultsOf(window.get(), stops, close);
            QVERIFY2(faults.isEmpty(), qPrintable(names.join(u' ') + QStringLiteral("\n") + faults.join(u'\n')));
        }
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TabOrderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TabOrderTest.moc"
