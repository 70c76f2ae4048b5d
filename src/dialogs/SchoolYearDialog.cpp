#include "dialogs/SchoolYearDialog.h"

#include "data/Errors.h"
#include "data/TimetableFiles.h"
#include "data/WeekAnchorFile.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dayloom {

namespace {

// "как в ...": the weekday a make-up day runs.
const char16_t* const kWeekdays[6] = {u"понедельник", u"вторник", u"среду", u"четверг", u"пятницу", u"субботу"};

QString shown(QDate d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

QDateEdit* makeDateEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    return edit;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QListWidget* makeList(QWidget* parent, const QString& name, const QString& accessible)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessible);
    list->setMinimumHeight(70);
    return list;
}

} // namespace

SchoolYearDialog::SchoolYearDialog(QString folder, QWidget* parent)
    : QDialog(parent), folder_(std::move(folder)), now_([] { return QDateTime::currentDateTime(); })
{
    setObjectName(QStringLiteral("schoolYearDialog"));
    setWindowTitle(QStringLiteral("Учебный год"));

    auto* layout = new QVBoxLayout(this);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problemLabel"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #a00000;"));
    problem_->hide();
    layout->addWidget(problem_);

    // Weeks: from which Monday on which week runs.
    auto* weeks = new QGroupBox(QStringLiteral("Недели: с какого понедельника какая неделя"), this);
    auto* weeksLayout = new QVBoxLayout(weeks);
    anchors_ = makeList(weeks, QStringLiteral("anchorList"), QStringLiteral("Недели"));
    weeksLayout->addWidget(anchors_);
    auto* anchorRow = new QHBoxLayout;
    anchorRow->addWidget(new QLabel(QStringLiteral("С недели"), weeks));
    anchorDate_ = makeDateEdit(weeks, QStringLiteral("anchorDate"));
    anchorRow->addWidget(anchorDate_);
    anchorWeek_ = new QComboBox(weeks);
    anchorWeek_->setObjectName(QStringLiteral("anchorWeek"));
    anchorWeek_->addItems({QStringLiteral("первая неделя"), QStringLiteral("вторая неделя")});
    anchorRow->addWidget(anchorWeek_);
    QPushButton* addAnchor = makeButton(weeks, QStringLiteral("addAnchor"), QStringLiteral("Добавить"));
    QPushButton* removeAnchor = makeButton(weeks, QStringLiteral("removeAnchor"), QStringLiteral("Удалить"));
    anchorRow->addStretch(1);
    anchorRow->addWidget(addAnchor);
    anchorRow->addWidget(removeAnchor);
    weeksLayout->addLayout(anchorRow);
    layout->addWidget(weeks);

    auto* holidays = new QGroupBox(QStringLiteral("Каникулы"), this);
    auto* holidaysLayout = new QVBoxLayout(holidays);
    holidays_ = makeList(holidays, QStringLiteral("holidayList"), QStringLiteral("Каникулы"));
    holidaysLayout->addWidget(holidays_);
    auto* holidayRow = new QHBoxLayout;
    holidayRow->addWidget(new QLabel(QStringLiteral("с"), holidays));
    holidayFrom_ = makeDateEdit(holidays, QStringLiteral("holidayFrom"));
    holidayRow->addWidget(holidayFrom_);
    holidayRow->addWidget(new QLabel(QStringLiteral("по"), holidays));
    holidayTo_ = makeDateEdit(holidays, QStringLiteral("holidayTo"));
    holidayRow->addWidget(holidayTo_);
    QPushButton* addHolidays = makeButton(holidays, QStringLiteral("addHolidays"), QStringLiteral("Добавить"));
    QPushButton* removeHolidays = makeButton(holidays, QStringLiteral("removeHolidays"), QStringLiteral("Удалить"));
    holidayRow->addStretch(1);
    holidayRow->addWidget(addHolidays);
    holidayRow->addWidget(removeHolidays);
    holidaysLayout->addLayout(holidayRow);
    layout->addWidget(holidays);

    auto* makeUps = new QGroupBox(QStringLiteral("Переносы: день идёт по расписанию другого дня"), this);
    auto* makeUpsLayout = new QVBoxLayout(makeUps);
    makeUps_ = makeList(makeUps, QStringLiteral("makeUpList"), QStringLiteral("Переносы"));
    makeUpsLayout->addWidget(makeUps_);
    auto* makeUpRow = new QHBoxLayout;
    makeUpDate_ = makeDateEdit(makeUps, QStringLiteral("makeUpDate"));
    makeUpRow->addWidget(makeUpDate_);
    makeUpRow->addWidget(new QLabel(QStringLiteral("учимся как в"), makeUps));
    makeUpDay_ = new QComboBox(makeUps);
    makeUpDay_->setObjectName(QStringLiteral("makeUpDay"));
    for (const char16_t* day : kWeekdays)
        makeUpDay_->addItem(QString::fromUtf16(day));
    makeUpRow->addWidget(makeUpDay_);
    QPushButton* addMakeUp = makeButton(makeUps, QStringLiteral("addMakeUp"), QStringLiteral("Добавить"));
    QPushButton* removeMakeUp = makeButton(makeUps, QStringLiteral("removeMakeUp"), QStringLiteral("Удалить"));
    makeUpRow->addStretch(1);
    makeUpRow->addWidget(addMakeUp);
    makeUpRow->addWidget(removeMakeUp);
    makeUpsLayout->addLayout(makeUpRow);
    layout->addWidget(makeUps);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    saveButton_ = makeButton(this, QStringLiteral("saveButton"), QStringLiteral("Сохранить"));
    QPushButton* close = makeButton(this, QStringLiteral("closeButton"), QStringLiteral("Закрыть"));
    buttons->addWidget(saveButton_);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(addAnchor, &QPushButton::clicked, this, &SchoolYearDialog::addAnchor);
    connect(removeAnchor, &QPushButton::clicked, this, [this] { removeSelected(anchors_); });
    connect(addHolidays, &QPushButton::clicked, this, &SchoolYearDialog::addHolidays);
    connect(removeHolidays, &QPushButton::clicked, this, [this] { removeSelected(holidays_); });
    connect(addMakeUp, &QPushButton::clicked, this, &SchoolYearDialog::addMakeUpDay);
    connect(removeMakeUp, &QPushButton::clicked, this, [this] { removeSelected(makeUps_); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // A new "to" follows "from" so that a week of holidays is two clicks.
    connect(holidayFrom_, &QDateEdit::dateChanged, this, [this](QDate from) {
        if (holidayTo_->date() < from)
            holidayTo_->setDate(from);
    });
}

void SchoolYearDialog::tell(const QString& text)
{
    if (say_)
        say_(text);
    else
        QMessageBox::warning(this, windowTitle(), text);
}

void SchoolYearDialog::load()
{
    const QDate today = now_().date();
    for (QDateEdit* edit : {anchorDate_, holidayFrom_, holidayTo_, makeUpDate_})
        edit->setDate(today);
    problem_->hide();
    loaded_ = false;
    try {
        year_ = timetable::schoolYearIn(folder_, today);
        loadedBytes_ = storedBytes();
        loaded_ = true;
    } catch (const Error& e) {
        year_ = SchoolYear();
        problem_->setText(QStringLiteral("Файл «nedelya.dat» не прочитан, поэтому он не будет перезаписан. "
                                         "Исправьте его и откройте окно снова.\n")
                          + e.text());
        problem_->show();
    }
    saveButton_->setEnabled(loaded_);
    showYear();
}

void SchoolYearDialog::showYear()
{
    anchors_->clear();
    for (const WeekAnchor& a : year_.anchors())
        anchors_->addItem(QStringLiteral("с %1 — %2")
                              .arg(shown(a.monday()),
                                   a.week() == 0 ? QStringLiteral("первая неделя") : QStringLiteral("вторая неделя")));
    holidays_->clear();
    for (const SchoolYear::Holidays& h : year_.holidays())
        holidays_->addItem(QStringLiteral("с %1 по %2").arg(shown(h.from), shown(h.to)));
    makeUps_->clear();
    for (const SchoolYear::MakeUpDay& m : year_.makeUpDays())
        makeUps_->addItem(QStringLiteral("%1 — как в %2").arg(shown(m.date), QString::fromUtf16(kWeekdays[m.runs])));
}

void SchoolYearDialog::addAnchor()
{
    const WeekAnchor anchor(anchorDate_->date(), anchorWeek_->currentIndex());
    QList<WeekAnchor> anchors = year_.anchors();
    const auto same = std::find_if(anchors.begin(), anchors.end(),
                                   [&anchor](const WeekAnchor& a) { return a.monday() == anchor.monday(); });
    if (same != anchors.end())
        *same = anchor;
    else
        anchors.append(anchor);
    std::sort(anchors.begin(), anchors.end(),
              [](const WeekAnchor& a, const WeekAnchor& b) { return a.monday() < b.monday(); });
    year_.setAnchors(anchors);
    showYear();
}

void SchoolYearDialog::addHolidays()
{
    const QDate from = holidayFrom_->date();
    const QDate to = holidayTo_->date();
    if (to < from) {
        tell(QStringLiteral("Каникулы кончаются (%1) раньше, чем начинаются (%2).").arg(shown(to), shown(from)));
        return;
    }
    QList<SchoolYear::Holidays> list = year_.holidays();
    for (const SchoolYear::Holidays& h : list) {
        if (from <= h.to && h.from <= to) {
            tell(QStringLiteral("Эти каникулы заходят на каникулы с %1 по %2.").arg(shown(h.from), shown(h.to)));
            return;
        }
    }
    list.append({from, to});
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
    year_.setHolidays(list);
    showYear();
}

void SchoolYearDialog::addMakeUpDay()
{
    const QDate date = makeUpDate_->date();
    QList<SchoolYear::MakeUpDay> list = year_.makeUpDays();
    if (std::any_of(list.begin(), list.end(), [date](const auto& m) { return m.date == date; })) {
        tell(QStringLiteral("На %1 перенос уже есть: удалите его, чтобы задать другой.").arg(shown(date)));
        return;
    }
    list.append({date, makeUpDay_->currentIndex()});
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    year_.setMakeUpDays(list);
    showYear();
}

void SchoolYearDialog::removeSelected(QListWidget* list)
{
    const int row = list->currentRow();
    if (row < 0)
        return;
    if (list == anchors_) {
        QList<WeekAnchor> anchors = year_.anchors();
        anchors.removeAt(row);
        year_.setAnchors(anchors);
    } else if (list == holidays_) {
        QList<SchoolYear::Holidays> holidays = year_.holidays();
        holidays.removeAt(row);
        year_.setHolidays(holidays);
    } else {
        QList<SchoolYear::MakeUpDay> days = year_.makeUpDays();
        days.removeAt(row);
        year_.setMakeUpDays(days);
    }
    showYear();
}

bool SchoolYearDialog::save()
{
    if (!loaded_)
        return false;
    if (year_.anchors().isEmpty()) {
        tell(QStringLiteral("Укажите хотя бы одну неделю: с какого понедельника идёт первая или вторая неделя."));
        return false;
    }
    // The settings re-anchor the week in the same file: a save from what was
    // read before would undo such a change.
    if (storedBytes() != loadedBytes_) {
        tell(QStringLiteral("Учебный год не сохранён: «nedelya.dat» изменился, пока окно было открыто. "
                            "Откройте окно снова."));
        return false;
    }
    try {
        WeekAnchorFile::write(folder_ + QLatin1String(WeekAnchorFile::kName), year_);
        loadedBytes_ = storedBytes();
    } catch (const Error& e) {
        tell(QStringLiteral("Не удалось сохранить учебный год: %1").arg(e.text()));
        return false;
    }
    return true;
}

QByteArray SchoolYearDialog::storedBytes() const
{
    try {
        return WeekAnchorFile::bytes(timetable::schoolYearIn(folder_, now_().date()));
    } catch (const Error& e) {
        return QByteArrayLiteral("unreadable: ") + e.text().toUtf8();
    }
}

} // namespace dayloom
