#include "dialogs/LessonEditor.h"

#include "dialogs/SubscriptionDialog.h"
#include "dialogs/TimetableExchange.h"
#include "exchange/SubscriptionChecker.h"

#include "art/Pictures.h"
#include "data/BellTimesFile.h"
#include "data/Change.h"
#include "data/DataFiles.h"
#include "dialogs/DialogParts.h"
#include "dialogs/LessonMemo.h"
#include "dialogs/MemoLines.h"
#include "io/Errors.h"
#include "ui/Colors.h"
#include "ui/ErrorReporter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace dayloom {

namespace {

DialogLook lessonsLook()
{
    DialogLook look;
    look.clientSize = QSize(458, 494);
    look.keyedForm = true;
    look.closeBox = QRect(391, 0, 31, 31);
    return look;
}

// Day order on a tab: Monday .. Saturday.
constexpr QPoint kMemoPlaces[6] = {{5, 20}, {5, 135}, {5, 250}, {195, 20}, {195, 135}, {195, 250}};
constexpr int kMemoWidth = 185;
constexpr int kMemoHeight = 89;
constexpr int kCaptionEditLeft = 60;

// The lesson lines a day block holds: the lines the widget shows, one per
// lesson slot. The block's fifth line is shown nowhere; the editor keeps
// whatever the file holds there.
constexpr int kLessonSlots = kLessonSlotsPerDay;

// Memo1 .. Memo10 are week 1 and week 2 Monday .. Friday, Memo11 and Memo12
// the Saturdays: memo n holds LessonTableContent::days[n - 1].
int weekOf(int number)
{
    return number <= 10 ? (number - 1) / 5 : number - 11;
}
int dayOf(int number)
{
    return number <= 10 ? (number - 1) % 5 : 5;
}

// First file line of memo n's day block.
int blockStartOf(int number)
{
    return dayBlockStart(weekOf(number), dayOf(number));
}

QString dayNameOf(int number)
{
    return schoolDayOfWeek(weekOf(number), dayOf(number));
}

QStringList padded(QStringList lines, int count)
{
    while (lines.size() < count)
        lines.append(QString());
    return lines;
}

// Appends the table's lines first .. first + count - 1 to an empty memo, one
// memo line per file line; a missing line ends the filling there, and the
// memo keeps the lines it got before it.
void fillMemo(QPlainTextEdit* memo, const LessonTable& table, int first, int count)
{
    QStringList lines;
    const auto show = [&] {
        if (!lines.isEmpty())
            setMemoLines(memo, lines);
    };
    try {
        for (int i = 0; i < count; ++i)
            lines.append(table.line(first + i));
    } catch (...) {
        show();
        throw;
    }
    show();
}

// The memo's lines as saved; empty lines past the last slot hold nothing
// that could be lost.
QStringList linesToSave(QPlainTextEdit* memo)
{
    QStringList lines = memoLines(memo);
    while (lines.size() > kLessonSlots && lines.last().isEmpty())
        lines.removeLast();
    return padded(lines, kLessonSlots);
}

} // namespace

LessonEditor::LessonEditor(const DataFolder& folder, QTimer* widgetTimer, std::function<void()> refresh,
                           QWidget* parent)
    : SkinnedDialog(lessonsLook(), widgetTimer, std::move(refresh), parent), data_(folder)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(tr("Lessons"));
}

void LessonEditor::buildControls()
{
    buildWeekTabs();
    firstWeekCaptionEdit_ = buildWeekPage(0);
    secondWeekCaptionEdit_ = buildWeekPage(1);
    buildFirstPageButtons();
    buildSubscriptionRow();

    // The page must hold the right column of memos whole: the tab strip's
    // width decides how wide the control has to be for that.
    const int tabStrip = weekTabs_->tabBar()->sizeHint().width();
    const int pageWidth = kMemoPlaces[3].x() + kMemoWidth + 6;
    weekTabs_->setGeometry(0, 25, qMax(396, tabStrip + pageWidth + 4), 411);
    weekTabs_->setCurrentIndex(0);
    connect(weekTabs_, &QTabWidget::currentChanged, this, [this] {
        if (isVisible())
            updateShape();
    });
    rememberShown(nullptr);
}

void LessonEditor::buildWeekTabs()
{
    const QColor face = colorFromStored(kButtonFaceColor);
    weekTabs_ = new QTabWidget(this);
    weekTabs_->setObjectName("PageControl1");
    weekTabs_->setTabPosition(QTabWidget::West);
    weekTabs_->setDocumentMode(false);
    weekTabs_->setUsesScrollButtons(false);
    weekTabs_->setIconSize(QSize(16, 16));
    // Solid one-pixel edges only: a soft shadow at the rim would blend with
    // the key colour around the control and show as a pink seam.
    weekTabs_->setStyleSheet(
        QStringLiteral("QTabWidget::pane { border: 1px solid #7a7a86; background: %1; }"
                       "QTabBar::tab { background: %2; color: #202020; border: 1px solid #7a7a86; border-right: none;"
                       "  padding: 10px 3px 10px 3px; margin: 2px 0px 0px 3px; }"
                       "QTabBar::tab:selected { background: %1; margin-left: 0px; margin-right: -1px; }")
            .arg(face.name(), face.darker(112).name()));

    firstWeekTab_ = new QWidget;
    secondWeekTab_ = new QWidget;
    firstWeekTab_->setObjectName("TabSheet1");
    secondWeekTab_->setObjectName("TabSheet2");
    QIcon pictureI, pictureII;
    guarded([&] {
        pictureI = QIcon(art::tabPicture(0));
        pictureII = QIcon(art::tabPicture(1));
    });
    weekTabs_->addTab(firstWeekTab_, pictureI, tr("Week"));
    weekTabs_->addTab(secondWeekTab_, pictureII, tr("Week"));
    // Both tabs read "Week"; their pictures tell them apart, which a screen
    // reader cannot see.
    weekTabs_->setAccessibleName(tr("Weeks"));
    weekTabs_->tabBar()->setAccessibleName(tr("Weeks"));
    weekTabs_->tabBar()->setAccessibleTabName(0, tr("Week %1").arg(1));
    weekTabs_->tabBar()->setAccessibleTabName(1, tr("Week %1").arg(2));
}

QLineEdit* LessonEditor::buildWeekPage(int tab)
{
    const QColor face = colorFromStored(kButtonFaceColor);
    const QFont font = dialogFont(11);
    QWidget* sheet = tab == 0 ? firstWeekTab_ : secondWeekTab_;
    sheet->setAutoFillBackground(true);
    QPalette p = sheet->palette();
    p.setColor(QPalette::Window, face);
    sheet->setPalette(p);
    buildDayMemos(sheet, tab);

    QLabel* captionLabel =
        makeLabel(sheet, QStringLiteral("Label%1").arg(1 + tab), tr("Caption"), {10, 352, 0, 13}, font, face);
    // A wider font set moves it left rather than under the field.
    if (captionLabel->geometry().right() >= kCaptionEditLeft - 1)
        captionLabel->move(qMax(2, kCaptionEditLeft - 2 - captionLabel->width()), captionLabel->y());
    auto* caption = new QLineEdit(QStringLiteral("Edit%1").arg(1 + tab), sheet);
    caption->setObjectName(QStringLiteral("Edit%1").arg(1 + tab));
    caption->setGeometry(kCaptionEditLeft, 348, 131, 21);
    caption->setFont(font);
    caption->setAccessibleName(tr("Week %1 caption").arg(1 + tab));
    keepOnOneLine(caption);
    return caption;
}

void LessonEditor::buildDayMemos(QWidget* sheet, int tab)
{
    const QColor face = colorFromStored(kButtonFaceColor);
    const QFont font = dialogFont(11);
    // Memo numbers per tab, Monday .. Saturday.
    const int memoNumbers[2][6] = {{1, 2, 3, 4, 5, 11}, {6, 7, 8, 9, 10, 12}};
    for (int day = 0; day < 6; ++day) {
        const QPoint at = kMemoPlaces[day];
        makeLabel(sheet, QStringLiteral("Label%1").arg(3 + 6 * tab + day), schoolDayName(day),
                  {at.x(), at.y() - 15, 0, 13}, font, face);
        const int number = memoNumbers[tab][day];
        auto* memo = new LessonMemo(sheet);
        memo->setMaxLines(kLessonSlots);
        memo->setObjectName(QStringLiteral("Memo%1").arg(number));
        memo->setAccessibleName(dayNameOf(number));
        memo->setGeometry(at.x(), at.y(), kMemoWidth, kMemoHeight);
        memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setTabChangesFocus(true);
        memo->setFont(font); // the page's style sheet would otherwise bring its own
        memo->document()->setDocumentMargin(2);
        memos_[size_t(number - 1)] = memo;
    }
}

void LessonEditor::buildFirstPageButtons()
{
    loadButton_ = makeButton(firstWeekTab_, "Button2", tr("load"), {2, 378, 133, 25}, [this] { load(); });
    saveButton_ = makeButton(firstWeekTab_, "Button1", tr("save"), {138, 378, 118, 25}, [this] { save(); });
    copyButton_ =
        makeButton(firstWeekTab_, "Button3", tr("1 To 2"), {257, 378, 112, 25}, [this] { copyFirstWeekToSecond(); });
    nameSaveAndLoad(saveButton_, loadButton_);
    copyButton_->setAccessibleName(tr("Copy week 1 to week 2"));
    importButton_ = makeButton(firstWeekTab_, "importButton", tr("Import\u2026"), {232, 346, 67, 25},
                               [this] { importTimetable(); });
    exportButton_ = makeButton(firstWeekTab_, "exportButton", tr("Export\u2026"), {302, 346, 67, 25},
                               [this] { exportTimetable(); });
    const QFont font = dialogFont(11);
    for (QPushButton* b : {saveButton_, loadButton_, copyButton_, importButton_, exportButton_})
        b->setFont(font);

    // The days as a week, down the left column and then the right (Monday
    // to Saturday), then the rest of the page top to bottom, left to right:
    // the caption, import and export, load, save and "1 To 2".
    QWidget* chain1[] = {
        memo(1),       memo(2),       memo(3),     memo(4),     memo(5),    memo(11), firstWeekCaptionEdit_,
        importButton_, exportButton_, loadButton_, saveButton_, copyButton_};
    for (size_t i = 1; i < std::size(chain1); ++i)
        setTabOrder(chain1[i - 1], chain1[i]);
}

void LessonEditor::buildSubscriptionRow()
{
    // The class timetable, on the second page where there is room.
    subscriptionButton_ = makeButton(secondWeekTab_, "subscriptionButton", tr("Subscription\u2026"),
                                     {232, 346, 137, 25}, [this] { openSubscription(); });
    subscriptionButton_->setFont(dialogFont(11));
    subscriptionState_ = makeLabel(secondWeekTab_, QStringLiteral("subscriptionState"), QString(), {2, 374, 367, 30},
                                   dialogFont(8), colorFromStored(kButtonFaceColor));
    subscriptionState_->setWordWrap(true);
    subscriptionState_->setTextFormat(Qt::PlainText);
    // Down the days as on the first page, then the caption and the button.
    QWidget* chain2[] = {
        memo(6), memo(7), memo(8), memo(9), memo(10), memo(12), secondWeekCaptionEdit_, subscriptionButton_};
    for (size_t i = 1; i < std::size(chain2); ++i)
        setTabOrder(chain2[i - 1], chain2[i]);
}

void LessonEditor::loadOnActivation()
{
    load();
    showSubscription();
    // A class timetable that waits for the student's choice is asked about
    // once the editor is up.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && SubscriptionDialog::askAboutWaiting(this, data_))
            load();
        showSubscription();
    });
}

void LessonEditor::showSubscription()
{
    if (subscriptionState_)
        subscriptionState_->setText(SubscriptionDialog::statusLine(data_));
}

void LessonEditor::openSubscription()
{
    SubscriptionDialog dialog(data_, SubscriptionChecker::toolBesideProgram(), this);
    connect(&dialog, &SubscriptionDialog::timetableChanged, this, &LessonEditor::load);
    dialog.exec();
    showSubscription();
}

void LessonEditor::load()
{
    importedTimes_.reset(); // what the files hold, an import not saved dropped
    for (QPlainTextEdit* m : memos_)
        m->clear();
    // Whatever the load gets to is what the controls stand for, a failed
    // read included.
    struct RememberOnExit {
        LessonEditor* editor;
        ~RememberOnExit() { editor->rememberShown(&editor->loaded_); }
    } rememberOnExit{this};
    // The old table goes first, so that a failed read leaves none.
    loaded_ = LessonTable();
    loaded_ = LessonTable::read(data_.file(files::kLessons));
    for (int n = 1; n <= 10; ++n)
        fillMemo(memo(n), loaded_, blockStartOf(n), kLessonSlots);
    firstWeekCaptionEdit_->setText(loaded_.line(weekCaptionLine(0)));
    secondWeekCaptionEdit_->setText(loaded_.line(weekCaptionLine(1)));
    fillMemo(memo(11), loaded_, blockStartOf(11), kLessonSlots);
    fillMemo(memo(12), loaded_, blockStartOf(12), kLessonSlots);
}

QStringList LessonEditor::lessonLinesOf(int number) const
{
    QStringList lines = linesToSave(memo(number));
    if (lines.size() > kLessonSlots)
        throw Error(tr("%1: more than %2 lines. The widget shows %2 lessons a day; shorten the day so that "
                       "nothing is lost.")
                        .arg(dayNameOf(number))
                        .arg(kLessonSlots));
    return lines;
}

void LessonEditor::rememberShown(const LessonTable* onDisk)
{
    const auto remember = [&](int line, const QString& shown) {
        shown_[size_t(line)] = shown;
        if (onDisk && line < onDisk->count())
            base_[size_t(line)] = onDisk->line(line);
        else
            base_[size_t(line)].reset();
    };
    for (int n = 1; n <= 12; ++n) {
        const QStringList lines = linesToSave(memo(n));
        for (int slot = 0; slot < kLessonSlots; ++slot)
            remember(blockStartOf(n) + slot, lines.at(slot));
        // The fifth line shows nowhere: only what the file held is kept.
        remember(blockStartOf(n) + kLessonSlots, QString());
    }
    remember(weekCaptionLine(0), firstWeekCaptionEdit_->text());
    remember(weekCaptionLine(1), secondWeekCaptionEdit_->text());
}

bool LessonEditor::hasUnsavedChanges() const
{
    if (!firstWeekCaptionEdit_)
        return false; // never built, never shown
    if (importedTimes_)
        return true;
    for (int n = 1; n <= 12; ++n) {
        const QStringList lines = linesToSave(memo(n));
        if (lines.size() > kLessonSlots)
            return true;
        for (int slot = 0; slot < kLessonSlots; ++slot) {
            if (lines.at(slot) != shown_[size_t(blockStartOf(n) + slot)])
                return true;
        }
    }
    return firstWeekCaptionEdit_->text() != shown_[size_t(weekCaptionLine(0))]
           || secondWeekCaptionEdit_->text() != shown_[size_t(weekCaptionLine(1))];
}

bool LessonEditor::saveChanges()
{
    bool saved = false;
    guarded([this, &saved] {
        save();
        saved = true;
    });
    return saved;
}

void LessonEditor::save()
{
    // Every day is checked before anything is written.
    std::array<QStringList, 12> mine;
    for (int n = 1; n <= 12; ++n)
        mine[size_t(n - 1)] = lessonLinesOf(n);
    const QString path = data_.file(files::kLessons);

    // The file as it is now: a line the student did not change here keeps
    // what it holds, should it have changed since the load.
    std::optional<LessonTable> disk;
    try {
        disk = LessonTable::read(path);
    } catch (const Error&) {
        // No file (or none readable): the dialog's lines are all there is.
    }
    const auto onDisk = [&disk](int line) -> std::optional<QString> {
        if (disk && line < disk->count())
            return disk->line(line);
        return std::nullopt;
    };
    const auto merged = [&](int line, const QString& here) {
        if (here != shown_[size_t(line)])
            return here;
        const std::optional<QString> now = onDisk(line);
        return now && now != base_[size_t(line)] ? *now : here;
    };

    LessonTableContent content;
    std::array<QStringList, 12> written;
    for (int n = 1; n <= 12; ++n) {
        const int start = blockStartOf(n);
        QStringList& lines = written[size_t(n - 1)];
        for (int slot = 0; slot < kLessonSlots; ++slot)
            lines.append(merged(start + slot, mine[size_t(n - 1)].at(slot)));
        // The fifth line is kept as the file has it.
        const int fifth = start + kLessonSlots;
        const std::optional<QString> kept = onDisk(fifth);
        content.days[size_t(contentDayIndex(weekOf(n), dayOf(n)))] =
            lines + QStringList{kept ? *kept : base_[size_t(fifth)].value_or(QString())};
    }
    content.caption1 = merged(weekCaptionLine(0), firstWeekCaptionEdit_->text());
    content.caption2 = merged(weekCaptionLine(1), secondWeekCaptionEdit_->text());
    const QByteArray bytes = lessonTableBytes(content);
    // An import taken into the editor is written with its bell times, as one change.
    Change change(data_, importedTimes_ ? tr("CSES import: %1").arg(importedFrom_) : tr("Lessons: saved"));
    if (importedTimes_)
        BellTimesFile::write(change, *importedTimes_);
    writeLessonTable(change, content);
    change.commit();
    const bool bellsWritten = importedTimes_.has_value();
    importedTimes_.reset();

    // What was written is what shows; a memo already showing it keeps its
    // cursor and its undo.
    for (int n = 1; n <= 12; ++n) {
        if (written[size_t(n - 1)] != mine[size_t(n - 1)])
            setMemoLines(memo(n), written[size_t(n - 1)]);
    }
    if (firstWeekCaptionEdit_->text() != content.caption1)
        firstWeekCaptionEdit_->setText(content.caption1);
    if (secondWeekCaptionEdit_->text() != content.caption2)
        secondWeekCaptionEdit_->setText(content.caption2);
    const LessonTable now = LessonTable::fromBytes(bytes);
    rememberShown(&now);
    announceSaved(files::kLessons);
    if (bellsWritten)
        announceSaved(BellTimesFile::kName);
}

void LessonEditor::copyFirstWeekToSecond()
{
    // What the first week's memos show now, typed edits included; each
    // second-week memo takes it as one edit the student can undo, and which
    // the save writes and the close asks about like any other.
    const std::pair<int, int> fromTo[] = {{1, 6}, {2, 7}, {3, 8}, {4, 9}, {5, 10}, {11, 12}};
    for (const auto& [from, to] : fromTo)
        replaceMemoLines(memo(to), linesToSave(memo(from)));
}

void LessonEditor::importTimetable()
{
    if (const auto imported = TimetableExchange(this, data_).importChosen(shownDays()))
        takeImport(*imported);
}

TimetableExchange::ShownDays LessonEditor::shownDays() const
{
    TimetableExchange::ShownDays days;
    for (int n = 1; n <= 12; ++n)
        days[size_t(weekOf(n))][size_t(dayOf(n))] = linesToSave(memo(n)).mid(0, kLessonSlots);
    return days;
}

void LessonEditor::takeImport(const TimetableExchange::Imported& imported)
{
    ensureBuilt();
    for (int n = 1; n <= 12; ++n) {
        const size_t week = size_t(weekOf(n));
        const size_t day = size_t(dayOf(n));
        if (!imported.timetable.given[week][day] && !imported.clearOtherDays)
            continue;
        const QStringList lines = padded(imported.timetable.lessons[week][day], kLessonSlots);
        // Through the memo's undo: the import is an edit like a typed one.
        if (linesToSave(memo(n)) != lines)
            setMemoLines(memo(n), lines);
    }
    importedTimes_ = imported.timetable.times;
    importedFrom_ = imported.fileName;
}

void LessonEditor::exportTimetable()
{
    TimetableExchange(this, data_).exportChosen();
}

} // namespace dayloom
