// The error report: one box at a time, shown after the handler that failed,
// never blocking, and no report lost while it stands.

#include "ui/ErrorReporter.h"
#include "doubles/ScriptedConversation.h"
#include "io/ErrorExplanation.h"
#include "io/Errors.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

using namespace dayloom;

namespace {

// The report boxes on the screen.
QList<QMessageBox*> shownBoxes()
{
    QList<QMessageBox*> shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            shown << box;
    return shown;
}

// A closed box is gone, not merely hidden: the next report opens a new one.
bool noBoxLeft()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w))
            return false;
    return true;
}

} // namespace

class ErrorReporterTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Conversation::resetInstance(); }

    void everyReportReachesTheStudentOnce()
    {
        // A failure that repeats while its report is shown (a refresh run from
        // the box's own event loop) is said once; another report that comes
        // meanwhile (a dialog's refused save) comes next, never dropped.
        QStringList shown;
        auto* conversation = new ScriptedConversation;
        Conversation::setInstance(conversation);
        conversation->onReport = [&shown](const QString& text) {
            shown << text;
            guarded([] { throw InOutError(106); });
            guarded([] { throw InOutError(2); });
            guarded([] { throw InOutError(2); });
        };
        guarded([] { throw InOutError(106); });
        // The original's words as the first line, what to do after it; the
        // second report comes next, never dropped.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].startsWith("Invalid numeric input\n") && shown[0].size() > 30, qPrintable(shown[0]));
        QVERIFY2(shown[1].startsWith("File not found\n"), qPrintable(shown[1]));

        // Once closed, the next failure is shown again, the one said before
        // included; other exceptions show their text.
        conversation->onReport = [&shown](const QString& text) { shown << text; };
        guarded([] { throw InOutError(2); });
        guarded([] { throw ListError(54); });
        guarded([] { throw std::runtime_error("plain failure"); });
        guarded([] {});
        QCOMPARE(shown.size(), 5);
        QVERIFY2(shown[2].startsWith("File not found\n"), qPrintable(shown[2]));
        QVERIFY2(shown[3].startsWith(ListError(54).text() + "\n"), qPrintable(shown[3]));
        QCOMPARE(shown[4], QStringLiteral("plain failure"));
    }

    void aNoteShowsTheInformationIcon()
    {
        const auto box = []() -> QMessageBox* { return shownBoxes().value(0); };
        // Two notes of one save: one box, both said, no red icon.
        ErrorReporter::inform(QStringLiteral("Saved, with a first note."));
        ErrorReporter::inform(QStringLiteral("Saved, with a second note."));
        QTRY_VERIFY(box());
        QCOMPARE(box()->text(), QStringLiteral("Saved, with a first note.\n\nSaved, with a second note."));
        QCOMPARE(box()->icon(), QMessageBox::Information);
        // A failure joining it turns it red.
        guarded([] { throw InOutError(2); });
        QVERIFY2(box()->text().contains(QStringLiteral("\n\nFile not found\n")), qPrintable(box()->text()));
        QCOMPARE(box()->icon(), QMessageBox::Critical);
        box()->close();
        QTRY_VERIFY(noBoxLeft());
    }

    void boxOpensAfterTheHandlerAndDoesNotBlock()
    {
        QApplication::setApplicationDisplayName(QStringLiteral("Расписание"));
        const auto boxes = shownBoxes;
        // The handler that failed returns at once; the box comes afterwards.
        guarded([] { throw InOutError(2); });
        QVERIFY(boxes().isEmpty());
        QTRY_COMPARE(boxes().size(), 1);
        QMessageBox* box = boxes().first();
        QVERIFY2(box->text().startsWith(QStringLiteral("File not found\n")), qPrintable(box->text()));
        QCOMPARE(box->windowTitle(), QStringLiteral("Расписание"));
        QVERIFY(!box->isModal());
        QVERIFY(!QApplication::activeModalWidget());

        // A failure while it is open joins it; the same failure again adds nothing.
        guarded([] { throw InOutError(106); });
        guarded([] { throw InOutError(2); });
        QTest::qWait(20);
        QCOMPARE(boxes().size(), 1);
        const QStringList parts = box->text().split(QStringLiteral("\n\n"));
        QCOMPARE(parts.size(), 2);
        QVERIFY2(parts[0].startsWith(QStringLiteral("File not found\n")), qPrintable(parts[0]));
        QVERIFY2(parts[1].startsWith(QStringLiteral("Invalid numeric input\n")), qPrintable(parts[1]));

        // Wide enough for its caption and the window manager's buttons,
        // however short the message.
        QFont bold = box->font();
        bold.setBold(true);
        QVERIFY2(box->width() >= QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 150,
                 qPrintable(QString::number(box->width())));
        QVERIFY(box->width() >= 300);

        box->close();
        QTRY_VERIFY(noBoxLeft());
        guarded([] { throw ListError(54); });
        QTRY_COMPARE(boxes().size(), 1);
        QCOMPARE(boxes().first()->text(), shownText(ListError(54)));
        boxes().first()->close();
        QTRY_VERIFY(noBoxLeft());
    }
};

QTEST_MAIN(ErrorReporterTest)
#include "ErrorReporterTest.moc"
