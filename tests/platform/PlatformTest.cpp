// The platform pieces the widget stands on: one report box at a time, and one
// running program per folder.

#include "ErrorReporter.h"
#include "Errors.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dayloom;

class PlatformTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { ErrorReporter::setSinkForTests({}); }

    void reportsDoNotPileUp()
    {
        // A failure that repeats while its box is open (a refresh run from the
        // box's own event loop) adds no second box.
        QStringList shown;
        ErrorReporter::setSinkForTests([&shown](const QString& text) {
            shown << text;
            QVERIFY(ErrorReporter::boxOpen());
            guarded([] { throw InOutError(2); });
        });
        guarded([] { throw InOutError(106); });
        QCOMPARE(shown, QStringList{"Invalid numeric input"});
        QVERIFY(!ErrorReporter::boxOpen());

        // Once closed, the next failure is shown again; other exceptions show their text.
        guarded([] { throw ListError(54); });
        guarded([] { throw std::runtime_error("plain failure"); });
        guarded([] {});
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[1], ListError(54).text());
        QCOMPARE(shown[2], QStringLiteral("plain failure"));
    }

    void boxOpensAfterTheHandlerAndDoesNotBlock()
    {
        QApplication::setApplicationDisplayName(QStringLiteral("Расписание"));
        const auto boxes = [] {
            QList<QMessageBox*> shown;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    shown << box;
            return shown;
        };
        // The handler that failed returns at once; the box comes afterwards.
        guarded([] { throw InOutError(2); });
        QVERIFY(boxes().isEmpty());
        QVERIFY(ErrorReporter::boxOpen());
        QTRY_COMPARE(boxes().size(), 1);
        QMessageBox* box = boxes().first();
        QCOMPARE(box->text(), QStringLiteral("File not found"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Расписание"));
        QVERIFY(!box->isModal());
        QVERIFY(!QApplication::activeModalWidget());

        // A failure while it is open adds none.
        guarded([] { throw InOutError(106); });
        QTest::qWait(20);
        QCOMPARE(boxes().size(), 1);

        // Wide enough for its caption and the window manager's buttons,
        // however short the message.
        QFont bold = box->font();
        bold.setBold(true);
        QVERIFY2(box->width() >= QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 150,
                 qPrintable(QString::number(box->width())));
        QVERIFY(box->width() >= 300);

        box->close();
        QTRY_VERIFY(!ErrorReporter::boxOpen());
        guarded([] { throw ListError(54); });
        QTRY_COMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first()->text(), ListError(54).text());
        boxes().first()->close();
        QTRY_VERIFY(!ErrorReporter::boxOpen());
    }

    void oneProgramPerFolder()
    {
        QTemporaryDir a, b;
        int requests = 0;
        SingleInstance first(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(first.acquire([&requests] { ++requests; }));

        // A second start in the same folder is refused and wakes the first one.
        SingleInstance second(QStringLiteral("DayloomTest"), a.path() + QStringLiteral("/."));
        QVERIFY(!second.acquire({}));
        QVERIFY(second.notifyRunning());
        QTRY_COMPARE(requests, 1);

        // Another folder runs on its own.
        SingleInstance other(QStringLiteral("DayloomTest"), b.path());
        QVERIFY(other.acquire({}));
        QVERIFY(other.serverName() != first.serverName());
    }

    void lockIsFreedWhenTheProgramEnds()
    {
        QTemporaryDir a;
        {
            SingleInstance first(QStringLiteral("DayloomTest"), a.path());
            QVERIFY(first.acquire({}));
        }
        SingleInstance again(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(again.acquire({}));
        SingleInstance late(QStringLiteral("DayloomTest"), a.path());
        QVERIFY(!late.acquire({}));
    }
};

QTEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
