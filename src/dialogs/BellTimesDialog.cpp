#include "dialogs/BellTimesDialog.h"

#include "art/Pictures.h"
#include "data/DataFiles.h"
#include "dialogs/DialogParts.h"
#include "ui/Colors.h"
#include "ui/ErrorReporter.h"

#include "data/BellTimesFile.h"
#include "data/Change.h"
#include "data/LessonTable.h"
#include "data/OptionsFile.h"
#include "data/SchoolYearFile.h"
#include "dialogs/SchoolYearDialog.h"
#include "exchange/CalendarExport.h"
#include "exchange/TimetableFiles.h"
#include "io/ErrorExplanation.h"
#include "io/Errors.h"
#include "io/FileLineError.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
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

// ", line N" for an error that names a line of the file, else nothing.
QString whereIn(const Error& e)
{
    if (const auto* lineError = dynamic_cast<const FileLineError*>(&e))
        return BellTimesDialog::tr(", line %1").arg(lineError->line());
    return {};
}

// Whether a time field holds hours and minutes both.
bool filledIn(const QTimeEdit* edit)
{
    static const QRegularExpression filled(QStringLiteral("^\\s*[0-9]{1,2}:[0-9]{2}\\s*$"));
    return filled.match(edit->findChild<QLineEdit*>()->text()).hasMatch() && edit->hasAcceptableInput();
}

constexpr int kTimeFields = 2 * BellTimes::kSlots;
constexpr int kRemindField = kTimeFields;
constexpr int kWeeksField = kRemindField + 1;
// Each weekday: whether it has times of its own, then those times.
constexpr int kDayFieldsStart = kWeeksField + 1;
constexpr int kDayFields = 1 + kTimeFields;
constexpr int kFields = kDayFieldsStart + BellTimes::kSchoolDays * kDayFields;

// Field `index` of weekday `day`: 0 whether it has times of its own, 1 + n
// its time field n.
constexpr int dayField(int day, int index)
{
    return kDayFieldsStart + day * kDayFields + index;
}

const char* const kWeekdays[BellTimes::kSchoolDays] = {QT_TRANSLATE_NOOP("dayloom::BellTimesDialog", "Monday"),
                                                       QT_TRANSLATE_NOOP("dayloom::BellTimesDialog", "Tuesday"),
                                                       QT_TRANSLATE_NOOP("dayloom::BellTimesDialog", "Wednesday"),
                                                       QT_TRANSLATE_NOOP("dayloom::BellTimesDialog", "Thursday"),
                                                       QT_TRANSLATE_NOOP("dayloom::BellTimesDialog", "Friday"),
                                                       QT_TRANSLATE_NOOP("dayloom::BellTimesDialog", "Saturday")};

QString weekdayName(int day)
{
    return BellTimesDialog::tr(kWeekdays[day]);
}

QString timeFieldName(int field)
{
    return (field % 2 == 0 ? BellTimesDialog::tr("start of lesson %1") : BellTimesDialog::tr("end of lesson %1"))
        .arg(field / 2 + 1);
}

QString fieldName(int field)
{
    if (field == kRemindField)
        return BellTimesDialog::tr("reminder");
    if (field == kWeeksField)
        return BellTimesDialog::tr("alternating weeks");
    if (field >= kDayFieldsStart) {
        const int day = (field - kDayFieldsStart) / kDayFields;
        const int index = (field - kDayFieldsStart) % kDayFields;
        return index == 0 ? BellTimesDialog::tr("%1: own times").arg(weekdayName(day))
                          : QStringLiteral("%1: %2").arg(weekdayName(day), timeFieldName(index - 1));
    }
    return timeFieldName(field);
}

// Why one day's times cannot stand, in the terms of the dialog; empty when they can.
QString dayProblem(const BellTimes::Day& day)
{
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        const int n = i + 1;
        const BellTimes::Slot& slot = day[size_t(i)];
        if (!slot.start.isValid() || !slot.end.isValid())
            return BellTimesDialog::tr("the times of lesson %1 are missing").arg(n);
        if (slot.end < slot.start)
            return BellTimesDialog::tr("Lesson %1 ends before it starts").arg(n);
        if (slot.end == slot.start)
            return BellTimesDialog::tr("Lesson %1 ends the same minute it starts").arg(n);
        if (n > 1 && slot.start < day[size_t(i - 1)].end)
            return BellTimesDialog::tr("Lesson %1 starts before lesson %2 ends").arg(n).arg(n - 1);
    }
    return {};
}

// The same for the usual times and each weekday's own, naming the weekday.
QString timesProblem(const BellTimes& times)
{
    if (QString problem = dayProblem(times.slotTimes); !problem.isEmpty())
        return problem;
    for (int day = 0; day < BellTimes::kSchoolDays; ++day) {
        if (!times.dayTimes[size_t(day)])
            continue;
        if (const QString problem = dayProblem(*times.dayTimes[size_t(day)]); !problem.isEmpty())
            return QStringLiteral("%1: %2").arg(weekdayName(day), problem);
    }
    return {};
}

// A day's eight time fields as texts.
void appendTimes(QStringList& f, const BellTimes::Day& day)
{
    for (const BellTimes::Slot& slot : day)
        f << slot.start.toString(QStringLiteral("HH:mm")) << slot.end.toString(QStringLiteral("HH:mm"));
}

BellTimes::Day dayFrom(const QStringList& v, int first)
{
    BellTimes::Day day;
    for (int i = 0; i < BellTimes::kSlots; ++i)
        day[size_t(i)] = {QTime::fromString(v[first + 2 * i], QStringLiteral("HH:mm")),
                          QTime::fromString(v[first + 2 * i + 1], QStringLiteral("HH:mm"))};
    return day;
}

// Rewrites the week stored in "opt.dat", keeping every other value.
void storeWeekInOptions(Change& change, int week)
{
    const QString path = change.folder().file(files::kOptions);
    if (!QFileInfo::exists(path))
        return; // nothing to keep it in; the widget has no options yet
    Options options;
    try {
        options = readOptions(path, OptionField::Autostart);
    } catch (const Error& e) {
        throw Error(BellTimesDialog::tr("Bell times not saved: there is nowhere to keep the week, “opt.dat” cannot be "
                                        "read.\n%1")
                        .arg(explainedText(e)));
    }
    options.weekParity = week;
    writeOptions(change, options);
}

// The bold caption font of the panel: the title and the lesson numbers.
QFont captionFont()
{
    return dialogFont(16, true);
}

// A label on the panel in the panel's caption colours.
QLabel* panelCaption(QWidget* parent, const QString& name, const QString& text, const QRect& rect, const QFont& font)
{
    const QColor panel = art::panelColor();
    QLabel* label = makeLabel(parent, name, text, rect, font, panel);
    setLabelColors(label, art::panelTextColor(), panel);
    return label;
}

// After a save: names the fields the student had changed, which the file
// changed since, and which keep what the file has.
void reportKeptFromFiles(const QList<int>& stale)
{
    if (stale.isEmpty())
        return;
    QStringList names;
    for (int field : stale)
        names << fieldName(field);
    ErrorReporter::report(
        BellTimesDialog::tr("Saved. Kept as the file has it, because it changed there after your edit: %1.")
            .arg(names.join(QStringLiteral(", "))));
}

// The reminder row stays inside the panel's rim (the panel is 185 wide).
constexpr int kRowRight = 180;
constexpr int kRowLeftmost = 8;
// The rows below the choice of the day and its "own times" box.
constexpr int kBelowDay = 50;

} // namespace

BellTimesDialog::BellTimesDialog(const DataFolder& folder, QTimer* widgetTimer, std::function<void()> refresh,
                                 QWidget* parent)
    : SkinnedDialog(narrowPanelLook(344 + kBelowDay), widgetTimer, std::move(refresh), parent), data_(folder)
{
    setObjectName(QStringLiteral("bellTimesDialog"));
    setWindowTitle(tr("Bell times"));
}

void BellTimesDialog::buildControls()
{
    // A caption on the panel like the others, not a colour swatch.
    QLabel* title = panelCaption(this, QStringLiteral("titleLabel"), tr("Bell times"), {23, 14, 0, 20}, captionFont());
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Built top to bottom: the order of creation is the order the controls
    // stack in.
    buildDayChoice();
    buildTimeRows();
    buildWeeksBox();
    buildReminderRow();
    buildProblemAndButtons();
    chainTabOrder();
    connectControls();

    filling_ = true;
    showTimes(BellTimes::usual());
    filling_ = false;
    relayout();
    resetEdits();
}

void BellTimesDialog::buildDayChoice()
{
    const QFont font11 = dialogFont(11);
    // Which times the fields below show: the usual ones or a weekday's.
    daySelector_ = new QComboBox(this);
    daySelector_->setObjectName(QStringLiteral("daySelector"));
    daySelector_->setAccessibleName(tr("Times of"));
    daySelector_->setFont(font11);
    daySelector_->setGeometry(21, 44, 149, 22);
    daySelector_->addItem(tr("Usual times"));
    for (int day = 0; day < BellTimes::kSchoolDays; ++day)
        daySelector_->addItem(weekdayName(day));
    setFieldColor(daySelector_, colorFromStored(kScrollBarColor));
    ownTimes_ = new QCheckBox(tr("Own times"), this);
    ownTimes_->setObjectName(QStringLiteral("ownTimes"));
    ownTimes_->setToolTip(tr("This day rings at times of its own; otherwise at the usual times"));
    ownTimes_->setFont(font11);
    ownTimes_->setGeometry(21, 70, 149, 20);
    fitText(ownTimes_, ownTimes_->size());
    ownTimes_->hide();
}

void BellTimesDialog::buildTimeRows()
{
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        const int y = 48 + kBelowDay + 30 * i;
        panelCaption(this, QStringLiteral("slotLabel%1").arg(i + 1), QString::number(i + 1), {24, y + 1, 14, 20},
                     captionFont());
        starts_[size_t(i)] = makeTimeEdit(this, QStringLiteral("startTime%1").arg(i + 1), {44, y, 54, 22});
        starts_[size_t(i)]->setAccessibleName(tr("Start of lesson %1").arg(i + 1));
        panelCaption(this, QStringLiteral("dashLabel%1").arg(i + 1), QStringLiteral("\u2013"), {103, y + 2, 8, 16},
                     captionFont());
        ends_[size_t(i)] = makeTimeEdit(this, QStringLiteral("endTime%1").arg(i + 1), {116, y, 54, 22});
        ends_[size_t(i)]->setAccessibleName(tr("End of lesson %1").arg(i + 1));
    }
}

void BellTimesDialog::buildWeeksBox()
{
    alternateWeeks_ = new QCheckBox(tr("Weeks alternate"), this);
    alternateWeeks_->setObjectName(QStringLiteral("alternateWeeks"));
    alternateWeeks_->setFont(dialogFont(11));
    alternateWeeks_->setGeometry(21, 172 + kBelowDay, 152, 20);
    fitText(alternateWeeks_, alternateWeeks_->size());
    // No fill of its own: the panel shows through around the box.
    for (QCheckBox* box : {alternateWeeks_, ownTimes_}) {
        QPalette p = box->palette();
        p.setColor(QPalette::WindowText, art::panelTextColor());
        p.setColor(QPalette::Base, colorFromStored(kScrollBarColor));
        box->setPalette(p);
    }
}

void BellTimesDialog::buildReminderRow()
{
    const QFont font11 = dialogFont(11);
    QLabel* before =
        panelCaption(this, QStringLiteral("remindLabel"), tr("Remind"), {21, 207 + kBelowDay, 0, 14}, font11);
    remindMinutes_ = new QSpinBox(this);
    remindMinutes_->setObjectName(QStringLiteral("remindMinutes"));
    remindMinutes_->setAccessibleName(tr("Remind, minutes before"));
    remindMinutes_->setRange(0, BellTimes::kMaxRemindMinutes);
    remindMinutes_->setFont(font11);
    remindMinutes_->setGeometry(before->geometry().right() + 5, 203 + kBelowDay, 44, 22);
    remindMinutes_->setToolTip(tr("0 — no reminder"));
    setFieldColor(remindMinutes_, colorFromStored(kScrollBarColor));
    QLabel* after = panelCaption(this, QStringLiteral("minutesLabel"), tr("min before"),
                                 {remindMinutes_->geometry().right() + 5, 207 + kBelowDay, 0, 14}, font11);
    // A wider font set pushes the row past the panel's rim: it starts further
    // left, and what still does not fit is narrowed.
    if (const int over = after->geometry().right() - kRowRight; over > 0) {
        const int shift = qMin(over, before->x() - kRowLeftmost);
        for (QWidget* w :
             {static_cast<QWidget*>(before), static_cast<QWidget*>(remindMinutes_), static_cast<QWidget*>(after)})
            w->move(w->x() - shift, w->y());
        fitText(after, {kRowRight + 1 - after->x(), after->height()});
    }
}

void BellTimesDialog::buildProblemAndButtons()
{
    // Says which file could not be read, and what the save does about it.
    const QColor panel = art::panelColor();
    problemLabel_ =
        makeLabel(this, QStringLiteral("problemLabel"), QString(), {21, 236, 145, 14}, dialogFont(11), panel);
    setLabelColors(problemLabel_, QColor(128, 0, 0), panel);
    problemLabel_->setWordWrap(true);
    problemLabel_->hide();
    usualButton_ = makeButton(this, QStringLiteral("usualButton"), tr("Usual times"), {21, 236, 145, 25},
                              [this] { startFromUsualTimes(); });
    usualButton_->hide();

    // Placed for good by relayout(), below the note when there is one.
    exportButton_ = makeButton(this, QStringLiteral("exportButton"), tr("Export to calendar…"), {21, 236, 145, 25},
                               [this] { exportCalendar(); });
    saveButton_ = makeButton(this, QStringLiteral("saveButton"), tr("save"), {24, 272, 65, 25}, [this] { save(); });
    loadButton_ = makeButton(this, QStringLiteral("loadButton"), tr("load"), {96, 272, 67, 25}, [this] { load(); });
    nameSaveAndLoad(saveButton_, loadButton_);
    schoolYearButton_ = makeButton(this, QStringLiteral("schoolYearButton"), tr("School year…"), {21, 306, 145, 25},
                                   [this] { editSchoolYear(); });
}

void BellTimesDialog::chainTabOrder()
{
    // Top to bottom, each lesson's start before its end.
    setTabOrder(daySelector_, ownTimes_);
    QWidget* previous = ownTimes_;
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        for (QWidget* w : {static_cast<QWidget*>(starts_[size_t(i)]), static_cast<QWidget*>(ends_[size_t(i)])}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    for (QWidget* w :
         {static_cast<QWidget*>(alternateWeeks_), static_cast<QWidget*>(remindMinutes_),
          static_cast<QWidget*>(usualButton_), static_cast<QWidget*>(exportButton_), static_cast<QWidget*>(saveButton_),
          static_cast<QWidget*>(loadButton_), static_cast<QWidget*>(schoolYearButton_)}) {
        setTabOrder(previous, w);
        previous = w;
    }
}

void BellTimesDialog::connectControls()
{
    // A click into hours or minutes selects them, so that the digits typed
    // next replace them; otherwise they would be refused as a third digit.
    for (int i = 0; i < 2 * BellTimes::kSlots; ++i) {
        QTimeEdit* edit = (i % 2 ? ends_ : starts_)[size_t(i / 2)];
        edit->installEventFilter(this);
        edit->findChild<QLineEdit*>()->installEventFilter(this);
        connect(edit->findChild<QLineEdit*>(), &QLineEdit::textEdited, this, [this, edit, i] {
            if (filledIn(edit))
                markCleared(i, false);
        });
    }

    for (int i = 0; i < BellTimes::kSlots; ++i) {
        connect(starts_[size_t(i)], &QTimeEdit::timeChanged, this, [this, i] { timeEdited(2 * i); });
        connect(ends_[size_t(i)], &QTimeEdit::timeChanged, this, [this, i] { timeEdited(2 * i + 1); });
    }
    connect(daySelector_, &QComboBox::activated, this, [this](int item) { chooseDay(item); });
    connect(ownTimes_, &QCheckBox::clicked, this, [this](bool own) { ownTimesToggled(own); });
    connect(remindMinutes_, &QSpinBox::valueChanged, this, [this] { noteEdit(kRemindField); });
    connect(alternateWeeks_, &QCheckBox::clicked, this, [this] {
        // A click on a box that showed "unknown" is the student's answer.
        if (alternateWeeks_->checkState() != Qt::PartiallyChecked)
            alternateWeeks_->setTristate(false);
        noteEdit(kWeeksField);
    });
}

void BellTimesDialog::relayout()
{
    int y = 236 + kBelowDay;
    if (!problemLabel_->isHidden()) {
        const int h = problemLabel_->heightForWidth(145);
        problemLabel_->setGeometry(21, y, 145, h);
        y += h + 6;
    }
    if (!usualButton_->isHidden()) {
        usualButton_->setGeometry(21, y, 145, 25);
        y += 31;
    }
    exportButton_->move(21, y);
    saveButton_->move(24, y + 36);
    loadButton_->move(96, y + 36);
    schoolYearButton_->move(21, y + 70);
    setFixedSize(width(), y + 70 + 25 + 13);
    update();
    if (isVisible()) {
        // Grown by a note while open: still whole on its screen.
        const QRect available = availableAreaFor(this);
        if (!available.isEmpty() && frameGeometry().bottom() > available.bottom())
            move(x(), qMax(available.top(), available.bottom() + 1 - height()));
        updateShape();
    }
}

void BellTimesDialog::showProblems()
{
    QStringList lines;
    if (!bellsProblem_.isEmpty())
        lines << bellsProblem_;
    if (!weekProblem_.isEmpty())
        lines << weekProblem_;
    problemLabel_->setText(lines.join(u'\n'));
    // The file's own words, with the line and what it expects, for whoever mends it.
    QStringList details;
    if (!bellsProblem_.isEmpty() && !bellsDetail_.isEmpty())
        details << bellsDetail_;
    if (!weekProblem_.isEmpty() && !weekDetail_.isEmpty())
        details << weekDetail_;
    problemLabel_->setToolTip(details.join(u'\n'));
    problemLabel_->setVisible(!lines.isEmpty());
    usualButton_->setVisible(bellsFile_ == BellsFile::Unreadable);
    const bool timesShown = bellsFile_ != BellsFile::Unreadable;
    daySelector_->setEnabled(timesShown);
    remindMinutes_->setEnabled(timesShown);
    showDay();
    relayout();
}

QStringList BellTimesDialog::shownFields() const
{
    QStringList f;
    appendTimes(f, times_.slotTimes);
    f << QString::number(remindMinutes_->value());
    switch (alternateWeeks_->checkState()) {
    case Qt::Checked: f << QStringLiteral("1"); break;
    case Qt::Unchecked: f << QStringLiteral("0"); break;
    default: f << QStringLiteral("?"); break;
    }
    for (const std::optional<BellTimes::Day>& own : times_.dayTimes) {
        f << (own ? QStringLiteral("1") : QStringLiteral("0"));
        if (own)
            appendTimes(f, *own);
        else
            f << QStringList(kTimeFields);
    }
    return f;
}

StoredEdits::Stored BellTimesDialog::storedFields() const
{
    StoredEdits::Stored f(kFields);
    try {
        if (const std::optional<BellTimes> times = BellTimesFile::read(data_.file(BellTimesFile::kName))) {
            QStringList t;
            appendTimes(t, times->slotTimes);
            for (int i = 0; i < kTimeFields; ++i)
                f[i] = t[i];
            f[kRemindField] = QString::number(times->remindMinutes);
            for (int day = 0; day < BellTimes::kSchoolDays; ++day) {
                const std::optional<BellTimes::Day>& own = times->dayTimes[size_t(day)];
                f[dayField(day, 0)] = own ? QStringLiteral("1") : QStringLiteral("0");
                QStringList d;
                if (own)
                    appendTimes(d, *own);
                for (int i = 0; i < kTimeFields; ++i)
                    f[dayField(day, 1 + i)] = own ? d[i] : QString();
            }
        }
    } catch (const Error&) {
        // Unknown, as a missing file is.
    }
    try {
        f[kWeeksField] =
            SchoolYearFile::read(data_.file(SchoolYearFile::kName)) ? QStringLiteral("1") : QStringLiteral("0");
    } catch (const Error&) {
    }
    return f;
}

void BellTimesDialog::noteEdit(int field)
{
    if (!filling_)
        edits_.edited(field, storedFields());
}

void BellTimesDialog::resetEdits()
{
    edits_.reset(shownFields());
}

bool BellTimesDialog::hasUnsavedChanges() const
{
    return isVisible() && (edits_.anyChanged(shownFields()) || bellsFile_ == BellsFile::UsualChosen);
}

bool BellTimesDialog::saveChanges()
{
    bool saved = false;
    guarded([this, &saved] {
        save();
        saved = true;
    });
    return saved;
}

void BellTimesDialog::startFromUsualTimes()
{
    ensureBuilt();
    filling_ = true;
    showTimes(BellTimes::usual());
    filling_ = false;
    bellsFile_ = BellsFile::UsualChosen;
    bellsProblem_ = tr("Saving will replace “zvonki.dat” with the times shown above.");
    bellsDetail_.clear();
    showProblems();
}

bool BellTimesDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Before the field fills a gap in: what the student left is seen here.
        auto* edit = qobject_cast<QTimeEdit*>(watched);
        if (!edit)
            edit = qobject_cast<QTimeEdit*>(watched->parent());
        for (int i = 0; edit && i < BellTimes::kSlots; ++i) {
            for (int end = 0; end < 2; ++end) {
                if ((end ? ends_ : starts_)[size_t(i)] == edit && !filledIn(edit))
                    markCleared(2 * i + end, true);
            }
        }
    }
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
    BellTimes t = times_;
    t.remindMinutes = remindMinutes_->value();
    return t;
}

int BellTimesDialog::shownDay() const
{
    return daySelector_->currentIndex() - 1;
}

void BellTimesDialog::showDay()
{
    const int day = shownDay();
    const bool own = day >= 0 && times_.dayTimes[size_t(day)].has_value();
    const BellTimes::Day& times = times_.times(day);
    const bool wasFilling = filling_;
    filling_ = true;
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        starts_[size_t(i)]->setTime(times[size_t(i)].start);
        ends_[size_t(i)]->setTime(times[size_t(i)].end);
    }
    filling_ = wasFilling;
    // A weekday without times of its own shows the usual ones, not to be
    // edited there.
    const bool editable = bellsFile_ != BellsFile::Unreadable && (day < 0 || own);
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        starts_[size_t(i)]->setEnabled(editable);
        ends_[size_t(i)]->setEnabled(editable);
    }
    ownTimes_->setVisible(day >= 0);
    ownTimes_->setEnabled(bellsFile_ != BellsFile::Unreadable);
    ownTimes_->setChecked(own);
}

void BellTimesDialog::chooseDay(int item)
{
    // A time left half typed is finished first: switching would fill it in.
    const int shown = daySelector_->property("shownItem").toInt();
    try {
        checkFilledIn(tr("Day not switched"));
    } catch (const Error& e) {
        daySelector_->setCurrentIndex(shown);
        ErrorReporter::report(shownText(e));
        return;
    }
    daySelector_->setProperty("shownItem", item);
    showDay();
}

void BellTimesDialog::timeEdited(int index)
{
    if (filling_)
        return;
    const int day = shownDay();
    const QTime time = (index % 2 ? ends_ : starts_)[size_t(index / 2)]->time();
    BellTimes::Day& times = day < 0 ? times_.slotTimes : *times_.dayTimes[size_t(day)];
    BellTimes::Slot& slot = times[size_t(index / 2)];
    (index % 2 ? slot.end : slot.start) = time;
    noteEdit(day < 0 ? index : dayField(day, 1 + index));
}

void BellTimesDialog::ownTimesToggled(bool own)
{
    const int day = shownDay();
    if (day < 0)
        return;
    // Own times start from the usual ones.
    if (own)
        times_.dayTimes[size_t(day)] = times_.slotTimes;
    else
        times_.dayTimes[size_t(day)].reset();
    showDay();
    for (int index = 0; index < kDayFields; ++index)
        noteEdit(dayField(day, index));
}

void BellTimesDialog::markCleared(int field, bool cleared)
{
    cleared_[size_t(field)] = cleared;
    QTimeEdit* edit = (field % 2 ? ends_ : starts_)[size_t(field / 2)];
    setFieldColor(edit, cleared ? QColor(255, 190, 190) : colorFromStored(kScrollBarColor));
}

void BellTimesDialog::showTimes(const BellTimes& times)
{
    for (int field = 0; field < int(cleared_.size()); ++field) {
        if (cleared_[size_t(field)])
            markCleared(field, false);
    }
    times_ = times;
    showDay();
    remindMinutes_->setValue(times.remindMinutes);
}

void BellTimesDialog::load()
{
    ensureBuilt();
    // Each file on its own: one that cannot be read hides nothing of the
    // other, and says so in the dialog.
    filling_ = true;
    bellsProblem_.clear();
    weekProblem_.clear();
    bellsDetail_.clear();
    weekDetail_.clear();
    try {
        const std::optional<BellTimes> times = BellTimesFile::read(data_.file(BellTimesFile::kName));
        showTimes(times ? *times : BellTimes::usual());
        bellsFile_ = times ? BellsFile::Loaded : BellsFile::Missing;
    } catch (const Error& e) {
        bellsFile_ = BellsFile::Unreadable;
        bellsProblem_ = tr("Could not read “zvonki.dat”%1. Saving leaves it alone: mend the file and press "
                           "“load”, or start over with “Usual times”.")
                            .arg(whereIn(e));
        bellsDetail_ = e.text();
    }
    try {
        const auto anchor = SchoolYearFile::read(data_.file(SchoolYearFile::kName));
        alternateWeeks_->setTristate(false);
        alternateWeeks_->setChecked(anchor.has_value());
    } catch (const Error& e) {
        alternateWeeks_->setTristate(true);
        alternateWeeks_->setCheckState(Qt::PartiallyChecked);
        weekProblem_ =
            tr("Could not read “nedelya.dat”%1. Saving leaves it as it is while the box is untouched.").arg(whereIn(e));
        weekDetail_ = e.text();
    }
    filling_ = false;
    showProblems();
    resetEdits();
}

int BellTimesDialog::currentWeek(QDate today) const
{
    try {
        if (const auto anchor = SchoolYearFile::read(data_.file(SchoolYearFile::kName)))
            return anchor->weekOn(today);
    } catch (const Error&) {
        // Shown in the dialog since its load; the options still know a week.
    }
    // The week stored by the settings: 0 first, any other second. Without
    // the options file yet, the first week, as a fresh install has it.
    try {
        return readOptions(data_.file(files::kOptions), OptionField::WeekParity).weekParity == 0 ? 0 : 1;
    } catch (const InOutError& e) {
        if (e.code() == 2)
            return Options::fresh().weekParity;
        throw;
    }
}

void BellTimesDialog::checkFilledIn(const QString& what) const
{
    // A cleared hour or minute reads as 00 in the edit's value; the text
    // says what the student left, or said it when the field was left.
    for (int i = 0; i < BellTimes::kSlots; ++i) {
        for (const bool start : {true, false}) {
            const QTimeEdit* edit = start ? starts_[size_t(i)] : ends_[size_t(i)];
            if (!filledIn(edit) || cleared_[size_t(2 * i + (start ? 0 : 1))])
                throw Error((start ? tr("%1: the start time of lesson %2 is not filled in.")
                                   : tr("%1: the end time of lesson %2 is not filled in."))
                                .arg(what)
                                .arg(i + 1));
        }
    }
}

// What a save writes, settled before the first write so that a refusal
// leaves every file as it was.
struct BellTimesDialog::SavePlan {
    // The values to save, each from the dialog or the files (see StoredEdits).
    StoredEdits::Merged merged;
    // Whether the files gave every value but the weeks, and whether they
    // said if the weeks alternate.
    bool fileGivesTimes = true;
    bool fileGivesWeeks = false;
    bool writeBells = false;
    BellTimes times;
    QByteArray bells;
    // Switching the weeks on anchors them; switching them off keeps the
    // current week in the options.
    std::optional<WeekAnchor> anchor;
    std::optional<int> weekToKeep;

    bool fromDialog(int field) const { return merged.fromDialog.contains(field); }
};

void BellTimesDialog::save()
{
    ensureBuilt();
    const SavePlan plan = planSave();
    writePlan(plan);
    showSaved(plan);
    reportKeptFromFiles(plan.merged.stale);
}

BellTimesDialog::SavePlan BellTimesDialog::planSave() const
{
    const bool timesShown = bellsFile_ != BellsFile::Unreadable;
    if (timesShown)
        checkFilledIn(tr("Bell times not saved"));
    const QStringList shown = shownFields();
    const StoredEdits::Stored stored = storedFields();
    SavePlan plan;
    plan.merged = edits_.merge(shown, stored);
    plan.fileGivesWeeks = stored[kWeeksField].has_value();
    planBellTimes(plan, stored, timesShown);
    planWeeks(plan);
    return plan;
}

void BellTimesDialog::planBellTimes(SavePlan& plan, const StoredEdits::Stored& stored, bool timesShown) const
{
    // The times: never over a file the dialog could not read, unless the
    // student chose to start anew; otherwise the student's changes over what
    // the file holds now, or the times shown where the file gives none.
    bool anyTimeFromDialog = false;
    for (int f = 0; f < kFields; ++f) {
        if (f == kWeeksField)
            continue;
        anyTimeFromDialog = anyTimeFromDialog || plan.fromDialog(f);
        plan.fileGivesTimes = plan.fileGivesTimes && stored[f].has_value();
    }
    plan.writeBells = timesShown && (anyTimeFromDialog || !plan.fileGivesTimes);
    const QStringList& v = plan.merged.values;
    plan.times.slotTimes = dayFrom(v, 0);
    plan.times.remindMinutes = v[kRemindField].toInt();
    for (int day = 0; day < BellTimes::kSchoolDays; ++day) {
        if (v[dayField(day, 0)] == QLatin1String("1"))
            plan.times.dayTimes[size_t(day)] = dayFrom(v, dayField(day, 1));
    }
    if (plan.writeBells) {
        const QString problem = timesProblem(plan.times);
        if (!problem.isEmpty())
            throw Error(tr("Bell times not saved: %1.").arg(problem));
        plan.bells = BellTimesFile::bytes(plan.times);
    }
}

void BellTimesDialog::planWeeks(SavePlan& plan) const
{
    const QString weekFile = data_.file(SchoolYearFile::kName);
    const QDate today = Clock::currentDateTime().date();
    if (plan.fromDialog(kWeeksField)) {
        // The week that is current now stays current, however the weeks go on.
        const int week = currentWeek(today);
        if (plan.merged.values[kWeeksField] == QLatin1String("1"))
            plan.anchor = WeekAnchor(today, week);
        else
            plan.weekToKeep = week;
    }
    // A week file this dialog could not read is never written over from it:
    // its anchors, holidays and make-up days would go unasked.
    // Looked at as it is now: the student may have mended or removed it.
    if (plan.anchor || plan.weekToKeep) {
        try {
            SchoolYearFile::read(weekFile);
        } catch (const Error& e) {
            throw Error(tr("Bell times not saved: “nedelya.dat” cannot be read, and this change would replace it.\n"
                           "%1\nThe form of every line is in docs/school-year.md; to start the school year from "
                           "scratch, remove the file and save again.")
                            .arg(explainedText(e)));
        }
    }
    // Switching the weeks off deletes the week file; holidays, make-up days
    // or later anchors in it would go with it unasked.
    if (plan.weekToKeep) {
        const std::optional<SchoolYear> year = SchoolYearFile::read(weekFile);
        if (year && (year->anchors().size() > 1 || !year->holidays().isEmpty() || !year->makeUpDays().isEmpty()))
            throw Error(tr("Bell times not saved: “nedelya.dat” holds holidays, make-up days or other weeks. "
                           "Remove them in the “School year” window, then switch off alternating weeks."));
    }
}

void BellTimesDialog::writePlan(const SavePlan& plan)
{
    Change change(data_, tr("Bell times: saved"));
    if (plan.weekToKeep)
        storeWeekInOptions(change, *plan.weekToKeep);
    if (plan.writeBells)
        change.save(BellTimesFile::kName, plan.bells);
    if (plan.anchor)
        SchoolYearFile::write(change, *plan.anchor);
    else if (plan.weekToKeep)
        SchoolYearFile::remove(change);
    change.commit();
}

void BellTimesDialog::showSaved(const SavePlan& plan)
{
    // The dialog now shows what the files hold.
    filling_ = true;
    if (plan.writeBells || plan.fileGivesTimes) {
        showTimes(plan.times);
        bellsFile_ = BellsFile::Loaded;
        bellsProblem_.clear();
    }
    if (plan.fromDialog(kWeeksField) || plan.fileGivesWeeks) {
        alternateWeeks_->setTristate(false);
        alternateWeeks_->setChecked(plan.merged.values[kWeeksField] == QLatin1String("1"));
        weekProblem_.clear();
    }
    filling_ = false;
    showProblems();
    resetEdits();
}

void BellTimesDialog::exportCalendar()
{
    // The program folder is no place for the student's own files.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog chooser(this, tr("Export to calendar"), QDir(folder).filePath(tr("Timetable.ics")),
                        tr("iCalendar calendar (*.ics)"));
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
    // Times a save would refuse make no calendar either, nor times that
    // were never read.
    if (bellsFile_ == BellsFile::Unreadable)
        throw Error(tr("Calendar not written: the bell times of “zvonki.dat” were not read. Mend the file or start "
                       "over with “Usual times”."));
    checkFilledIn(tr("Calendar not written"));
    const BellTimes times = shownTimes();
    if (const QString problem = timesProblem(times); !problem.isEmpty())
        throw Error(tr("Calendar not written: %1.").arg(problem));
    const LessonTable lessons = LessonTable::read(data_.file(files::kLessons));
    const QDateTime now = Clock::currentDateTime();
    CalendarExport(lessons, times)
        .write(path, now.date(), timetable::schoolYearIn(data_.path() + QLatin1Char('/'), now.date()),
               QTimeZone::systemTimeZone(), now);
}

void BellTimesDialog::editSchoolYear()
{
    if (!schoolYear_) {
        // No parent: it stays open when this dialog closes, and asks at the
        // program's end like the others.
        schoolYear_ = std::make_unique<SchoolYearDialog>(data_);
    }
    if (!schoolYear_->isVisible()) {
        schoolYear_->load();
        schoolYear_->setWindowModality(Qt::NonModal);
        schoolYear_->show();
    }
    schoolYear_->raise();
    schoolYear_->activateWindow();
}

} // namespace dayloom
