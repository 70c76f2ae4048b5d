// The two kinds of message box: each reaches the conversation its own way (a
// test that reads the updater's notices must not swallow error reports, and
// the reverse), and a notice shows its text as it is, never as markup.

#include "ui/MessageBox.h"
#include "doubles/ScriptedConversation.h"
#include "ui/ErrorReporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <memory>

using namespace dayloom;

class MessageBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { Conversation::resetInstance(); }

    void eachKindGoesToItsOwnSink()
    {
        QStringList errors, notices;
        auto* conversation = new ScriptedConversation;
        Conversation::setInstance(conversation);
        conversation->onReport = [&errors](const QString& text) { errors << text; };
        conversation->read(QStringLiteral("notice"), [&notices](const QString& text) { notices << text; });
        ErrorReporter::report(QStringLiteral("failed"));
        MessageBox::exec(QStringLiteral("installed"));
        QCOMPARE(errors, QStringList{"failed"});
        QCOMPARE(notices, QStringList{"installed"});

        // Showing one kind's box again leaves the other kind answered.
        conversation->answer(QStringLiteral("notice"), {});
        ErrorReporter::report(QStringLiteral("again"));
        QCOMPARE(errors, (QStringList{"failed", "again"}));
        QCOMPARE(notices, QStringList{"installed"});
    }

    void boxesAsShown()
    {
        QApplication::setApplicationDisplayName(QStringLiteral("Обновление"));
        const QString markup = QStringLiteral("<b>day.rar</b> & <i>ver.txt</i>");

        const std::unique_ptr<QMessageBox> notice(MessageBox::make(MessageBox::Kind::Notice, markup));
        QCOMPARE(notice->text(), markup);
        QCOMPARE(notice->textFormat(), Qt::PlainText);
        QCOMPARE(notice->icon(), QMessageBox::NoIcon);
        QCOMPARE(notice->windowTitle(), QStringLiteral("Обновление"));
        QCOMPARE(notice->standardButtons(), QMessageBox::Ok);
        QVERIFY(!notice->parent());

        const std::unique_ptr<QMessageBox> error(MessageBox::make(MessageBox::Kind::Error, QStringLiteral("x")));
        QCOMPARE(error->icon(), QMessageBox::Critical);
        QCOMPARE(error->windowModality(), Qt::NonModal);
        QCOMPARE(error->standardButtons(), QMessageBox::Ok);
        // Both are wide enough for their caption however short the text.
        for (QMessageBox* box : {notice.get(), error.get()}) {
            box->show();
            QVERIFY2(box->width() >= 200, qPrintable(QString::number(box->width())));
            box->hide();
        }
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
