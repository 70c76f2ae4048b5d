#include "dialogs/BellTimesDialog.h"

#include "art/Pictures.h"
#include "data/DataFiles.h"
#include "dialogs/DialogParts.h"
#include "ui/Colors.h"

#include "data/AtomicFile.h"
#include "data/BellTimesFile.h"
#include "data/CalendarExport.h"
#include "data/Errors.h"
#include "data/LessonTable.h"
#include "data/OptionsFile.h"
#include "data/TimetableFiles.h"
#include "data/WeekAnchorFile.h"
#include "dialogs/SchoolYearDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimeEdit>
#include <QTimeZone>
#include <QTimer>

namespace dayloom {

namespace {

QTimeEdit* makeTimeEdit(QWidget* parent, const QString& name, const QRect& rect)
{
    auto* edit = new QTimeEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    edit->setGeometry(rect);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setAlignment(Qt::AlignCenter);
    edit->setWrapping(true);
    setFieldColor(edit, colorFromStored(kScrollBarColor));
    return edit;
}

} // namespace

BellTimesDialog::BellTimesDialog(QTimer* widgetTimer, std::function<void()> refresh, QWidget* parent)
    : SkinnedDialog(narrowPanelLook(344), widgetTimer, std::move(refresh), parent)
    , now_([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("bellTimesDialog"));
    setWindowTitle(QStringLiteral("Звонки"));
}

void BellTimesDialog::buildControls()
{
    const QColor panel = art::panelColor();
    const QColor captionText = art::panelTextColor();
    const QFont font11 = dialogFont(11);
    const QFont bold16 = dialogFont(16, true);

    // A caption on the panel like the others, not a colour swatch.
    QLabel* title =
        makeLabel(this, QStringLiteral("titleLabel"), QStringLiteral("Звонки"), {23, 14, 0, 20}, bold16, panel);
    setLabelColors(title, captionText, panel);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    for (int i = 0; i < BellTimes::kSlots; ++i) {
        const int y = 48 + 30 * i;
        QLabel* number = makeLabel(this, QStringLiteral("slotLabel%1").arg(i + 1), QString::number(i + 1),
                                   {24, y + 1, 14, 20}, bold16, panel);
        setLabelColors(number, captionText, panel);
        starts_[size_t(i)] = makeTimeEdit(this, QStringLiteral("startTime%1").arg(i + 1), {44, y, 54, 22});
        QLabel* dash = makeLabel(this, QStringLiteral("dashLabel%1").arg(i + 1), QStringLiteral("\u2013"),
                                 {103, y + 2, 8, 16}, bold16, panel);
        setLabelColors(dash, captionText, panel);
        ends_[size_t(i)] = makeTimeEdit(this, QStringLiteral("endTime%1").arg(i + 1), {116, y, 54, 22});
    }

    alternateWeeks_ = new QCheckBox(QStringLiteral("Недели чередуются сами"), this);
    alternateWeeks_->setObjectName(QStringLiteral("alternateWeeks"));
    alternateWeeks_->setFont(font11);
    alternateWeeks_->setGeometry(21, 172, 152, 20);
    // No fill of its own: the panel shows through around the box.
    {
        QPalette p = alternateWeeks_->palette();
        p.setColor(QPalette::WindowText, captionText);
        p.setColor(QPalette::Base, colorFromStored(kScrollBarColor));
        alternateWeeks_->setPalette(p);
    }

    QLabel* before = makeLabel(this, QStringLiteral("remindLabel"), QStringLiteral("Напоминать за"), {21, 207, 0, 14},
                               font11, panel);
    setLabelColors(before, captionText, panel);
    remindMinutes_ = new QSpinBox(this);
    remindMinutes_->setObjectName(QStringLiteral("remindMinutes"));
    remindMinutes_->setRange(0, BellTimes::kMaxRemindMinutes);
    remindMinutes_->setFont(font11);
    remindMinutes_->setGeometry(before->geometry().right() + 5, 203, 44, 22);
    remindMinutes_->setToolTip(QStringLiteral("0 \u2014 не напоминать"));
    setFieldColor(remindMinutes_, colorFromStored(kScrollBarColor));
    QLabel* after = makeLabel(this, QStringLiteral("minutesLabel"), QStringLiteral("мин"),
                              {remindMinutes_->geometry().right() + 5, 207, 0, 14}, font11, panel);
    setLabelColors(after, captionText, panel);

    exportButton_ = makeButton(this, QStringLiteral("exportButton"), QStringLiteral("Экспорт в календарь\u2026"),
                               {21, 236, 145, 25}, [this] { exportCalendar(); });
    saveButton_ =
        makeButton(this, QStringLiteral("saveButton"), QStringLiteral("save"), {24, 272, 65, 25}, [this] { save(); });
    loadButton_ =
        makeButton(this, QStringLiteral("loadButton"), QStringLiteral("load"), {96, 272, 67, 25}, [this] { load(); });
    schoolYearButton_ = makeButton(this, QStringLiteral("schoolYearButton"), QStringLiteral("Учебный год\u2026"),
                                   {21, 306, 145, 25}, [this] { editSchoolYear(); });

    QWidget* previous = nullptr;
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(starts_[size_t(i)]), static_cast<QWidget*>(ends_[size_t(i)])}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    for (QWidget* w : {static_cast<QWidget*>(alternateWeeks_), static_cast<QWidget*>(remindMinutes_),
                       static_cast<QWidget*>(exportButton_), static_cast<QWidget*>(saveButton_),
                       static_cast<QWidget*>(loadButton_), static_cast<QWidget*>(schoolYearButton_)}) {
        setTabOrder(previous, w);
        previous = w;
    }

    // A click into hours or minutes selects them, so that the digits typed
    // next replace them; otherwise they would be refused as a third digit.
    for (QTimeEdit* edit : starts_)
        edit->findChild<QLineEdit*>()->installEventFilter(this);
    for (QTimeEdit* edit : ends_)
        edit->findChild<QLineEdit*>()->installEventFilter(this);

    showTimes(BellTimes::usual());
}

bool BellTimesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* edit = qobject_cast<QTimeEdit*>(watched->parent())) {
            QTimer::singleShot(0, edit, [edit] { edit->setSelectedSection(edit->currentSection()); });
        }
    }
    return SkinnedDialog::eventFilter(watched, event);
}

void BellTimesDialog::loadOnActivation()
{
    load();
}

BellTimes BellTimesDialog::shownTimes() const
{
    BellTimes t;
    for (int i = 0; i < BellTimes::kSlots; ++i)
        t.slotTimes[size_t(i)] = {starts_[size_t(i)]->time(), ends_[size_t(i)]->time()};
    t.remindMinutes = remindMinutes_->value();
    return t;
}

void BellTimesDialog::showTimes(const BellTimes& times)
{
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        starts_[size_t(i)]->setTime(times.slotTimes[size_t(i)].start);
        ends_[size_t(i)]->setTime(times.slotTimes[size_t(i)].end);
    }
    remindMinutes_->setValue(times.remindMinutes);
}

void BellTimesDialog::load()
{
    ensureBuilt();
    // Both files are read before anything is shown: a malformed one leaves
    // the dialog as it was.
    const std::optional<BellTimes> times = BellTimesFile::read(QString::fromLatin1(BellTimesFile::kName));
    const auto anchor = WeekAnchorFile::read(QString::fromLatin1(WeekAnchorFile::kName));
    showTimes(times ? *times : BellTimes::usual());
    alternateWeeks_->setChecked(anchor.has_value());
}

int BellTimesDialog::currentWeek(QDate today) const
{
    if (const auto anchor = WeekAnchorFile::read(QString::fromLatin1(WeekAnchorFile::kName)))
        return anchor->weekOn(today);
    // The week stored by the settings: 0 first, any other second. Without
    // the options file yet, the first week, as a fresh install has it.
    try {
        int week = 0;
        readOptions(QString::fromLatin1(files::kOptions), OptionField::WeekParity,
                    [&week](OptionField field, qint32 value) {
                        if (field == OptionField::WeekParity)
                            week = value == 0 ? 0 : 1;
                    });
        return week;
    } catch (const InOutError& e) {
        if (e.code() == 2)
            return 0;
        throw;
    }
}

void BellTimesDialog::save()
{
    ensureBuilt();
    const BellTimes times = shownTimes();
    const QString bellsFile = QString::fromLatin1(BellTimesFile::kName);
    const QString weekFile = QString::fromLatin1(WeekAnchorFile::kName);
    // Everything that can be refused is settled before the first write.
    const QByteArray bells = BellTimesFile::bytes(times, bellsFile);
    std::optional<WeekAnchor> anchor;
    if (alternateWeeks_->isChecked()) {
        const QDate today = now_().date();
        anchor = WeekAnchor(today, currentWeek(today));
    }
    saveFileAtomically(bellsFile, bells);
    if (anchor)
        WeekAnchorFile::write(weekFile, *anchor);
    else
        WeekAnchorFile::remove(weekFile);
}

void BellTimesDialog::exportCalendar()
{
    // The program folder is no place for the student's own files.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog chooser(this, QStringLiteral("Экспорт в календарь"),
                        QDir(folder).filePath(QStringLiteral("Расписание.ics")),
                        QStringLiteral("Календарь iCalendar (*.ics)"));
    chooser.setObjectName(QStringLiteral("exportChooser"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setDefaultSuffix(QStringLiteral("ics"));
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    exportCalendarTo(chooser.selectedFiles().constFirst());
}

void BellTimesDialog::exportCalendarTo(const QString& path)
{
    ensureBuilt();
    const BellTimes times = shownTimes();
    // Times a save would refuse make no calendar either.
    BellTimesFile::bytes(times, QString::fromLatin1(BellTimesFile::kName));
    const LessonTable lessons = LessonTable::read(QString::fromLatin1(files::kLessons));
    const QDateTime now = now_();
    CalendarExport(lessons, times)
        .write(path, now.date(), timetable::schoolYearIn(QString(), now.date()), QTimeZone::systemTimeZone(), now);
}

void BellTimesDialog::editSchoolYear()
{
    SchoolYearDialog dialog(QString(), this);
    dialog.setClock(now_);
    dialog.load();
    dialog.exec();
}

} // namespace dayloom
