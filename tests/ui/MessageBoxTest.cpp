// The two kinds of message box: each has its own test sink (a test that
// collects the updater's notices must not swallow error reports, and the
// reverse), and a notice shows its text as it is, never as markup.

#include "ui/MessageBox.h"
#include "ui/ErrorReporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <memory>

using namespace dayloom;

class MessageBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        MessageBox::setSinkForTests(MessageBox::Kind::Error, {});
        MessageBox::setSinkForTests(MessageBox::Kind::Notice, {});
    }

    void eachKindGoesToItsOwnSink()
    {
        QStringList errors, notices;
        ErrorReporter::setSinkForTests([&errors](const QString& text) { errors << text; });
        MessageBox::setSinkForTests(MessageBox::Kind::Notice, [&notices](const QString& text) { notices << text; });
        ErrorReporter::report(QStringLiteral("failed"));
        MessageBox::exec(QStringLiteral("installed"));
        QCOMPARE(errors, QStringList{"failed"});
        QCOMPARE(notices, QStringList{"installed"});

        // Restoring one kind's box leaves the other kind's sink in place.
        MessageBox::setSinkForTests(MessageBox::Kind::Notice, {});
        ErrorReporter::report(QStringLiteral("again"));
        QCOMPARE(errors, (QStringList{"failed", "again"}));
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
