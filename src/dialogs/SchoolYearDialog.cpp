/*
 * Edits the school year (week anchors, holidays and make-up days) as a copy held in `year_`, shown
 * in three lists that are rebuilt from it after every change. `load` reads the year for today's
 * date and records the file's bytes in `loadedBytes_`. Each Add or Remove changes only `year_`.
 * `save` writes `year_` through a `Change` only after `load` succeeded, at least one week anchor
 * exists, and the file still gives the same bytes as when it was read. List rows stand in the same
 * order as `year_`'s lists, and `removeSelected` relies on that to map a selected row to an entry.
 */
#include "dialogs/SchoolYearDialog.h"

#include "data/Change.h"
#include "data/SchoolYearFile.h"
#include "dialogs/TypedDateEdit.h"
#include "exchange/TimetableFiles.h"
#include "i18n/Translations.h"
#include "io/ErrorExplanation.h"
#include "io/Errors.h"
#include "platform/Clock.h"
#include "ui/Conversation.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dayloom {

namespace {

// "runs like ...": the weekday a make-up day runs; the Russian translations
// take the form that follows the Russian for "like".
const char* const kWeekdays[6] = {QT_TRANSLATE_NOOP("dayloom::SchoolYearDialog", "Monday"),
                                  QT_TRANSLATE_NOOP("dayloom::SchoolYearDialog", "Tuesday"),
                                  QT_TRANSLATE_NOOP("dayloom::SchoolYearDialog", "Wednesday"),
                                  QT_TRANSLATE_NOOP("dayloom::SchoolYearDialog", "Thursday"),
                                  QT_TRANSLATE_NOOP("dayloom::SchoolYearDialog", "Friday"),
                                  QT_TRANSLATE_NOOP("dayloom::SchoolYearDialog", "Saturday")};

// `runs` indexes the table unchecked, 0 for Monday to 5 for Saturday; the `tr` context matches the
// one the table's entries were marked with.
QString weekday(int runs)
{
    return SchoolYearDialog::tr(kWeekdays[runs]);
}

bool inEnglish()
{
    return i18n::currentLanguage() == i18n::Language::English;
}

// The locale the interface speaks: the calendars' month and day names, and
// the dates of the lists in English.
QLocale interfaceLocale()
{
    // An English interface keeps the system locale when that locale is already English, so its own
    // month names stay; otherwise it uses US English.
    if (inEnglish())
        return QLocale().language() == QLocale::English ? QLocale() : QLocale(QLocale::English, QLocale::UnitedStates);
    return QLocale(QLocale::Russian, QLocale::Russia);
}

// One form of a date per language, in the lists, the messages and the date
// fields alike: with the month's name in English, whose readers take
// "07.09.2026" either way round; as the Russian interface has always shown it.
QString dateFormat()
{
    return inEnglish() ? QStringLiteral("d MMM yyyy") : QStringLiteral("dd.MM.yyyy");
}

// Every date the dialog prints goes through here, so lists and messages read the same as the date
// fields and can be typed back as shown.
QString shown(QDate d)
{
    return interfaceLocale().toString(d, dateFormat());
}

TypedDateEdit* makeDateEdit(QWidget* parent, const QString& name, const QString& accessible)
{
    auto* edit = new TypedDateEdit(parent);
    edit->setObjectName(name);
    edit->setAccessibleName(accessible);
    // The same locale and format as `shown()`, so a date copied from a list or a message is
    // accepted as typed.
    edit->setLocale(interfaceLocale());
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(dateFormat());
    // `dateIn` quotes these bounds from the field itself, so its message follows any change made
    // here.
    edit->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    // The popup calendar takes the field's name, so a screen reader names it too.
    edit->calendarWidget()->setAccessibleName(accessible);
    return edit;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text,
                        const QString& accessible = QString())
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (!accessible.isEmpty())
        button->setAccessibleName(accessible);
    // Without auto-default, a focused button does not become the dialog's default, so Enter in a
    // field presses no Add or Save.
    button->setAutoDefault(false);
    return button;
}

QListWidget* makeList(QWidget* parent, const QString& name, const QString& accessible)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(accessible);
    // Keeps a few rows of each list visible when the dialog is small.
    list->setMinimumHeight(70);
    return list;
}

} // namespace

SchoolYearDialog::SchoolYearDialog(const DataFolder& folder, QWidget* parent)
    : QDialog(parent), data_(folder), folder_(folder.path() + QLatin1Char('/'))
{
    setObjectName(QStringLiteral("schoolYearDialog"));
    setWindowTitle(tr("School year"));

    // Made top to bottom: the order is also the Tab order.
    auto* layout = new QVBoxLayout(this);
    // Hidden until a load finds an unreadable file or overlapping holidays.
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("problemLabel"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #a00000;"));
    problem_->hide();
    layout->addWidget(problem_);
    layout->addWidget(buildWeeksBox());
    layout->addWidget(buildHolidaysBox());
    layout->addWidget(buildMakeUpsBox());
    layout->addLayout(buildButtons());
}

QGroupBox* SchoolYearDialog::buildWeeksBox()
{
    // Weeks: from which Monday on which week runs.
    auto* weeks = new QGroupBox(tr("Weeks: which week runs from which Monday"), this);
    auto* weeksLayout = new QVBoxLayout(weeks);
    anchors_ = makeList(weeks, QStringLiteral("anchorList"), tr("Weeks"));
    weeksLayout->addWidget(anchors_);
    auto* anchorRow = new QHBoxLayout;
    anchorRow->addWidget(new QLabel(tr("From the week of"), weeks));
    anchorDate_ = makeDateEdit(weeks, QStringLiteral("anchorDate"), tr("From the week of"));
    anchorRow->addWidget(anchorDate_);
    anchorWeek_ = new QComboBox(weeks);
    anchorWeek_->setObjectName(QStringLiteral("anchorWeek"));
    anchorWeek_->setAccessibleName(tr("Which week"));
    // Item index 0 is the first week and 1 the second; `addAnchor` passes the index on as the week
    // number, and `showYear` maps week 0 back to "first week".
    anchorWeek_->addItems({tr("first week"), tr("second week")});
    anchorRow->addWidget(anchorWeek_);
    QPushButton* addAnchor = makeButton(weeks, QStringLiteral("addAnchor"), tr("Add"), tr("Add the week"));
    QPushButton* removeAnchor = makeButton(weeks, QStringLiteral("removeAnchor"), tr("Remove"), tr("Remove the week"));
    anchorRow->addStretch(1);
    anchorRow->addWidget(addAnchor);
    anchorRow->addWidget(removeAnchor);
    weeksLayout->addLayout(anchorRow);
    connect(addAnchor, &QPushButton::clicked, this, &SchoolYearDialog::addAnchor);
    // `removeSelected` tells the three lists apart by this pointer.
    connect(removeAnchor, &QPushButton::clicked, this, [this] { removeSelected(anchors_); });
    return weeks;
}

QGroupBox* SchoolYearDialog::buildHolidaysBox()
{
    auto* holidays = new QGroupBox(tr("Holidays"), this);
    auto* holidaysLayout = new QVBoxLayout(holidays);
    holidays_ = makeList(holidays, QStringLiteral("holidayList"), tr("Holidays"));
    holidaysLayout->addWidget(holidays_);
    auto* holidayRow = new QHBoxLayout;
    holidayRow->addWidget(new QLabel(tr("from"), holidays));
    holidayFrom_ = makeDateEdit(holidays, QStringLiteral("holidayFrom"), tr("Holidays from"));
    holidayRow->addWidget(holidayFrom_);
    holidayRow->addWidget(new QLabel(tr("to"), holidays));
    holidayTo_ = makeDateEdit(holidays, QStringLiteral("holidayTo"), tr("Holidays to"));
    holidayRow->addWidget(holidayTo_);
    QPushButton* addHolidays = makeButton(holidays, QStringLiteral("addHolidays"), tr("Add"), tr("Add the holidays"));
    QPushButton* removeHolidays =
        makeButton(holidays, QStringLiteral("removeHolidays"), tr("Remove"), tr("Remove the holidays"));
    holidayRow->addStretch(1);
    holidayRow->addWidget(addHolidays);
    holidayRow->addWidget(removeHolidays);
    holidaysLayout->addLayout(holidayRow);
    connect(addHolidays, &QPushButton::clicked, this, &SchoolYearDialog::addHolidays);
    connect(removeHolidays, &QPushButton::clicked, this, [this] { removeSelected(holidays_); });
    // "to" follows "from" while the two are the same day, so that a week of
    // holidays is two clicks; a "to" set apart is the student's and is never
    // moved (a range the wrong way round is refused at "Add").
    connect(holidayFrom_, &QDateEdit::dateChanged, this, [this](QDate from) {
        // Example: both fields on 1 Mar; "from" moves to 2 Mar, so "to" follows to 2 Mar. The
        // student sets "to" to 8 Mar; "from" moving to 3 Mar leaves "to" alone, since 8 Mar is not
        // the followed 2 Mar.
        if (holidayTo_->date() == followedFrom_)
            holidayTo_->setDate(from);
        // Updated on every change, so once "from" is moved onto the day "to" holds, the two follow
        // each other again.
        followedFrom_ = from;
    });
    return holidays;
}

QGroupBox* SchoolYearDialog::buildMakeUpsBox()
{
    auto* makeUps = new QGroupBox(tr("Make-up days: a day runs on the timetable of another"), this);
    auto* makeUpsLayout = new QVBoxLayout(makeUps);
    makeUps_ = makeList(makeUps, QStringLiteral("makeUpList"), tr("Make-up days"));
    makeUpsLayout->addWidget(makeUps_);
    auto* makeUpRow = new QHBoxLayout;
    makeUpDate_ = makeDateEdit(makeUps, QStringLiteral("makeUpDate"), tr("Make-up day"));
    makeUpRow->addWidget(makeUpDate_);
    makeUpRow->addWidget(new QLabel(tr("runs like"), makeUps));
    makeUpDay_ = new QComboBox(makeUps);
    makeUpDay_->setObjectName(QStringLiteral("makeUpDay"));
    makeUpDay_->setAccessibleName(tr("Runs like"));
    // The combo's index is the `runs` value `addMakeUpDay` stores, so the order here must stay
    // Monday to Saturday.
    for (int day = 0; day < 6; ++day)
        makeUpDay_->addItem(weekday(day));
    makeUpRow->addWidget(makeUpDay_);
    QPushButton* addMakeUp = makeButton(makeUps, QStringLiteral("addMakeUp"), tr("Add"), tr("Add the make-up day"));
    QPushButton* removeMakeUp =
        makeButton(makeUps, QStringLiteral("removeMakeUp"), tr("Remove"), tr("Remove the make-up day"));
    makeUpRow->addStretch(1);
    makeUpRow->addWidget(addMakeUp);
    makeUpRow->addWidget(removeMakeUp);
    makeUpsLayout->addLayout(makeUpRow);
    connect(addMakeUp, &QPushButton::clicked, this, &SchoolYearDialog::addMakeUpDay);
    connect(removeMakeUp, &QPushButton::clicked, this, [this] { removeSelected(makeUps_); });
    return makeUps;
}

QHBoxLayout* SchoolYearDialog::buildButtons()
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    saveButton_ = makeButton(this, QStringLiteral("saveButton"), tr("Save"));
    QPushButton* close = makeButton(this, QStringLiteral("closeButton"), tr("Close"));
    buttons->addWidget(saveButton_);
    buttons->addWidget(close);
    // The result is dropped here; `save` reports every refusal itself through `tell`.
    connect(saveButton_, &QPushButton::clicked, this, [this] { save(); });
    // Routed through the overridden `reject`, so the unsaved-changes guard also covers the Close
    // button.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    return buttons;
}

void SchoolYearDialog::tell(const QString& text)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("schoolYearMessage"));
    box.setDefaultButton(QMessageBox::Ok);
    Conversation::instance().exec(box);
}

std::optional<QDate> SchoolYearDialog::dateIn(const TypedDateEdit* field, const QString& name)
{
    std::optional<QDate> date = field->typedDate();
    if (!date)
        tell(tr("“%1”: “%2” is not a date between %3 and %4. Type it as %5, or pick it in the calendar.")
                 .arg(name, field->text().simplified(), shown(field->minimumDate()), shown(field->maximumDate()),
                      shown(QDate(2027, 2, 1))));
    return date;
}

void SchoolYearDialog::load()
{
    const QDate today = Clock::currentDateTime().date();
    for (TypedDateEdit* edit : {anchorDate_, holidayFrom_, holidayTo_, makeUpDate_})
        edit->setDate(today);
    // Every field starts on today, and `followedFrom_` matches "to", so "to" follows "from" from
    // the first change.
    followedFrom_ = today;
    problem_->hide();
    // Cleared before the read, so a throw leaves Save disabled and `save` refusing.
    loaded_ = false;
    try {
        year_ = timetable::schoolYearIn(folder_, today);
        // Taken through a second read rather than from `year_`, so `save` compares like with like:
        // the writer's bytes of what the file gives now.
        loadedBytes_ = storedBytes();
        loaded_ = true;
        // Holidays typed over each other by hand read fine, but the dialog
        // would refuse them: say so, and leave the file to the student.
        const QList<SchoolYear::Holidays> holidays = year_.holidays();
        QStringList overlaps;
        // Each pair is checked once; bounds are inclusive, so 1–5 Mar and 5–9 Mar overlap on 5
        // Mar, while 1–4 Mar and 5–9 Mar do not.
        for (qsizetype i = 0; i < holidays.size(); ++i) {
            for (qsizetype j = i + 1; j < holidays.size(); ++j) {
                const SchoolYear::Holidays& a = holidays[i];
                const SchoolYear::Holidays& b = holidays[j];
                if (a.from <= b.to && b.from <= a.to)
                    overlaps << tr("The holidays from %1 to %2 overlap the holidays from %3 to %4.")
                                    .arg(shown(a.from), shown(a.to), shown(b.from), shown(b.to));
            }
        }
        if (!overlaps.isEmpty()) {
            problem_->setText(overlaps.join(u'\n') + u'\n'
                              + tr("“nedelya.dat” is kept as it is; remove the holidays that are wrong here "
                                   "and save, or mend the file."));
            // Clears a tooltip that an earlier failed load may have left.
            problem_->setToolTip(QString());
            problem_->show();
        }
    } catch (const Error& e) {
        // An empty year, so the lists show nothing from a file that could not be read.
        year_ = SchoolYear();
        problem_->setText(tr("Could not read “nedelya.dat”, so it will not be saved over. Mend it and open the "
                             "window again.\n")
                          + explainedText(e));
        // The file's own words, with the line and what it expects, for whoever mends it.
        problem_->setToolTip(e.text());
        problem_->show();
    }
    saveButton_->setEnabled(loaded_);
    showYear();
}

void SchoolYearDialog::showYear()
{
    anchors_->clear();
    // One row per entry, in `year_`'s order.
    for (const WeekAnchor& a : year_.anchors())
        anchors_->addItem(
            tr("from %1 — %2").arg(shown(a.monday()), a.week() == 0 ? tr("first week") : tr("second week")));
    holidays_->clear();
    for (const SchoolYear::Holidays& h : year_.holidays())
        holidays_->addItem(tr("%1 to %2").arg(shown(h.from), shown(h.to)));
    makeUps_->clear();
    for (const SchoolYear::MakeUpDay& m : year_.makeUpDays())
        makeUps_->addItem(tr("%1 — runs like %2").arg(shown(m.date), weekday(m.runs)));
}

void SchoolYearDialog::addAnchor()
{
    const std::optional<QDate> monday = dateIn(anchorDate_, tr("From the week of"));
    if (!monday)
        return;
    // The anchor's `monday()`, not the typed date, is compared below.
    const WeekAnchor anchor(*monday, anchorWeek_->currentIndex());
    QList<WeekAnchor> anchors = year_.anchors();
    const auto same = std::find_if(anchors.begin(), anchors.end(),
                                   [&anchor](const WeekAnchor& a) { return a.monday() == anchor.monday(); });
    // An anchor for a Monday already listed is replaced with the new week rather than added twice.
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
    const std::optional<QDate> typedFrom = dateIn(holidayFrom_, tr("Holidays from"));
    if (!typedFrom)
        return;
    const std::optional<QDate> typedTo = dateIn(holidayTo_, tr("Holidays to"));
    if (!typedTo)
        return;
    const QDate from = *typedFrom;
    const QDate to = *typedTo;
    // A range that starts and ends on the same day passes, as a one-day holiday.
    if (to < from) {
        tell(tr("The holidays end (%1) before they start (%2): “%3” must not be before “%4”.")
                 .arg(shown(to), shown(from), tr("Holidays to"), tr("Holidays from")));
        return;
    }
    QList<SchoolYear::Holidays> list = year_.holidays();
    for (const SchoolYear::Holidays& h : list) {
        // The same inclusive test as in `load`: 10–14 Mar against 14–20 Mar is refused.
        if (from <= h.to && h.from <= to) {
            tell(tr("These holidays overlap the holidays from %1 to %2.").arg(shown(h.from), shown(h.to)));
            return;
        }
    }
    list.append({from, to});
    // As overlaps are refused, ordering by start also orders by end.
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.from < b.from; });
    year_.setHolidays(list);
    showYear();
}

void SchoolYearDialog::addMakeUpDay()
{
    const std::optional<QDate> typed = dateIn(makeUpDate_, tr("Make-up day"));
    if (!typed)
        return;
    const QDate date = *typed;
    QList<SchoolYear::MakeUpDay> list = year_.makeUpDays();
    // Unlike an anchor, an existing make-up day is refused, not replaced.
    if (std::any_of(list.begin(), list.end(), [date](const auto& m) { return m.date == date; })) {
        tell(tr("%1 already has a make-up day: remove it to set another.").arg(shown(date)));
        return;
    }
    list.append({date, makeUpDay_->currentIndex()});
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.date < b.date; });
    year_.setMakeUpDays(list);
    showYear();
}

void SchoolYearDialog::removeSelected(QListWidget* list)
{
    // -1 when no row is selected.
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
    // Quiet, since Save is disabled then; the unsaved-changes guard may still call it.
    if (!loaded_)
        return false;
    // A year without anchors is one the file writer cannot hold, as the catch in
    // `hasUnsavedChanges` notes.
    if (year_.anchors().isEmpty()) {
        tell(tr("Add at least one week: from which Monday the first or the second week runs."));
        return false;
    }
    // The settings re-anchor the week in the same file: a save from what was
    // read before would undo such a change.
    if (storedBytes() != loadedBytes_) {
        tell(tr("School year not saved: “nedelya.dat” changed while the window was open. Open the window again."));
        return false;
    }
    try {
        // The write goes through a `Change`, which is committed only after `SchoolYearFile::write`
        // returns without throwing.
        Change change(data_, tr("School year: saved"));
        SchoolYearFile::write(change, year_);
        change.commit();
        // Refreshed after the commit, so a second save from the same window is not taken for a
        // change made elsewhere.
        loadedBytes_ = storedBytes();
    } catch (const Error& e) {
        tell(tr("Could not save the school year: %1").arg(explainedText(e)));
        return false;
    }
    return true;
}

bool SchoolYearDialog::hasUnsavedChanges() const
{
    // A hidden dialog, or one whose file could not be read, never asks to save.
    if (!isVisible() || !loaded_)
        return false;
    try {
        // Compared as bytes, so adding and then removing the same holiday counts as no change.
        return SchoolYearFile::bytes(year_) != loadedBytes_;
    } catch (const Error&) {
        return true; // a year the file cannot hold (no week left) differs from what was read
    }
}

void SchoolYearDialog::reject()
{
    // `QDialog::reject` runs only when `mayClose` lets the window go.
    if (mayClose(this))
        QDialog::reject();
}

QByteArray SchoolYearDialog::storedBytes() const
{
    try {
        // Today's date, as in `load`, so both reads give the same year from an unchanged file.
        return SchoolYearFile::bytes(timetable::schoolYearIn(folder_, Clock::currentDateTime().date()));
    } catch (const Error& e) {
        // The error becomes content instead of a throw, so `save` compares an unreadable file with
        // `loadedBytes_` like any other content rather than failing.
        return QByteArrayLiteral("unreadable: ") + e.text().toUtf8();
    }
}

} // namespace dayloom
