#include "dialogs/MoodEditor.h"

#include "art/Pictures.h"
#include "data/Change.h"
#include "data/DataFiles.h"
#include "data/LessonTable.h"
#include "data/MoodMarks.h"
#include "dialogs/DialogParts.h"
#include "dialogs/MoodComboBox.h"
#include "io/Errors.h"
#include "ui/Colors.h"
#include "ui/ErrorReporter.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace dayloom {

namespace {

DialogLook moodsLook()
{
    DialogLook look;
    look.clientSize = QSize(339, 495);
    look.topPicture = QStringLiteral("fo2up");
    look.middlePicture = QStringLiteral("fo2");
    look.bottomPicture = QStringLiteral("fo2down");
    look.closeBox = QRect(314, -3, 37, 37);
    return look;
}

// Slot k (0..23) is lesson k % 4 of week 1's school day k / 4, Monday..Saturday:
// the lesson shown beside it is that line of the lesson table.
struct Slot {
    QPoint selector;
    QPoint label; // only its top counts: the label ends 4 pixels left of the selector
};

constexpr Slot kSlots[24] = {
    {{105, 26}, {48, 32}},    {{105, 59}, {48, 65}},    {{105, 93}, {48, 99}},    {{105, 127}, {48, 131}},
    {{105, 173}, {48, 179}},  {{105, 207}, {48, 213}},  {{105, 241}, {48, 247}},  {{105, 275}, {48, 281}},
    {{103, 326}, {46, 332}},  {{103, 360}, {46, 366}},  {{103, 394}, {46, 400}},  {{103, 428}, {46, 434}},
    {{268, 26}, {211, 32}},   {{268, 59}, {211, 65}},   {{268, 93}, {211, 99}},   {{268, 127}, {211, 131}},
    {{268, 173}, {211, 179}}, {{268, 207}, {211, 213}}, {{268, 241}, {211, 247}}, {{268, 275}, {211, 281}},
    {{268, 328}, {211, 334}}, {{268, 362}, {211, 368}}, {{268, 396}, {211, 402}}, {{268, 430}, {211, 436}},
};

constexpr int kSelectorWidth = 58;
constexpr int kSelectorHeight = 30;
constexpr int kButtonTop = 462;
constexpr int kLabelHeight = 13;
// A lesson label grows to the left up to its column's edge (the window's
// left edge, or the panel's middle divider); a longer text is shortened with
// an ellipsis rather than run under the controls of the other column.
constexpr int kLeftColumnEdge = 2;
constexpr int kRightColumnEdge = 173;

struct DayCaption {
    const char* name;
    const char* text;
    QPoint at;
};
constexpr DayCaption kDayCaptions[6] = {
    {"Label21", QT_TRANSLATE_NOOP("dayloom::MoodEditor", "Monday"), {105, 15}},
    {"Label22", QT_TRANSLATE_NOOP("dayloom::MoodEditor", "Tuesday"), {105, 161}},
    {"Label23", QT_TRANSLATE_NOOP("dayloom::MoodEditor", "Wednesday"), {103, 314}},
    {"Label24", QT_TRANSLATE_NOOP("dayloom::MoodEditor", "Thursday"), {268, 14}},
    {"Label25", QT_TRANSLATE_NOOP("dayloom::MoodEditor", "Friday"), {268, 159}},
    {"Label30", QT_TRANSLATE_NOOP("dayloom::MoodEditor", "Saturday"), {268, 314}},
};

int selectionOf(qint32 value)
{
    return value >= 0 && value < art::kMoodPictureCount ? int(value) : -1;
}

using ReadMarks = std::array<std::optional<qint32>, 24>;

QString labelName(int k)
{
    return QStringLiteral("Label%1").arg(k <= 20 ? k : k + 5);
}

} // namespace

MoodEditor::MoodEditor(const DataFolder& folder, MoodMarks& marks, QTimer* widgetTimer, std::function<void()> refresh,
                       QWidget* parent)
    : SkinnedDialog(moodsLook(), widgetTimer, std::move(refresh), parent), data_(folder), marks_(marks)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(tr("Smileys"));
}

void MoodEditor::buildControls()
{
    const QFont font = dialogFont(11);

    // The day captions lie on the painted panel and take its colour, so that
    // their white text reads on it.
    const QColor panel = art::panelColor();
    for (int day = 0; day < 6; ++day) {
        const DayCaption& c = kDayCaptions[day];
        QLabel* label = makeLabel(this, c.name, tr(c.text), {c.at.x(), c.at.y(), 0, kLabelHeight}, font, panel);
        setLabelColors(label, Qt::white, panel);
        // Above the day's first selector, and no further right than its right
        // edge: a wider font set grows the caption to the left, not across
        // the panel's middle divider.
        const QPoint first = kSlots[4 * day].selector;
        const int left = qMin(label->x(), first.x() + kSelectorWidth - label->width());
        label->move(left, qMin(label->y(), first.y() - label->height()));
    }

    const QColor selectorColor = colorFromStored(kScrollBarColor);
    for (int k = 1; k <= 24; ++k) {
        const Slot& s = kSlots[k - 1];
        auto* box = new MoodComboBox(this);
        box->setObjectName(QStringLiteral("ComboBox%1").arg(k));
        box->setGeometry(s.selector.x(), s.selector.y(), kSelectorWidth, kSelectorHeight);
        QPalette p = box->palette();
        p.setColor(QPalette::Base, selectorColor);
        p.setColor(QPalette::Button, selectorColor);
        box->setPalette(p);
        box->view()->setPalette(p);
        selectors_[size_t(k - 1)] = box;

        // Lesson names on the panel too, dark so they read: light boxes of
        // different widths down the panel looked like pasted-on slips.
        QLabel* label = makeLabel(this, labelName(k), QString(), {0, s.label.y(), 0, kLabelHeight}, font, panel);
        setLabelColors(label, art::panelTextColor(), panel);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        lessonLabels_[size_t(k - 1)] = label;
        labelRight_[size_t(k - 1)] = s.selector.x() - 4;
        setLessonText(k, tr("Not set"));
    }

    // Below the last selector, which stands taller than the classic one.
    saveButton_ = makeButton(this, "Button1", tr("Save"), {208, kButtonTop, 55, 25}, [this] { save(); });
    loadButton_ = makeButton(this, "Button2", tr("load"), {271, kButtonTop, 52, 25}, [this] { load(); });
    nameSaveAndLoad(saveButton_, loadButton_);

    QWidget* previous = nullptr;
    const auto chain = [&previous](QWidget* w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    // Top to bottom, left to right: each row's two selectors (a day of the
    // left column, then the one beside it), then the buttons below them.
    for (int k = 1; k <= 12; ++k) {
        chain(selector(k));
        chain(selector(k + 12));
    }
    chain(saveButton_);
    chain(loadButton_);
    rememberShown({});
}

QString MoodEditor::lessonText(int k) const
{
    return lessonLabel(k)->property("lessonText").toString();
}

void MoodEditor::setLessonText(int k, const QString& text)
{
    QLabel* label = lessonLabel(k);
    label->setProperty("lessonText", text);
    const QFontMetrics fm(label->font());
    const int right = labelRight_[size_t(k - 1)];
    const int room = right - (right > kRightColumnEdge ? kRightColumnEdge : kLeftColumnEdge);
    const QString shown = fm.elidedText(text, Qt::ElideRight, room);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    // The selector is named after its day, its place and the lesson beside it.
    selector(k)->setAccessibleName(tr("%1, lesson %2: %3")
                                       .arg(tr(kDayCaptions[(k - 1) / kLessonSlotsPerDay].text))
                                       .arg((k - 1) % kLessonSlotsPerDay + 1)
                                       .arg(text));
    const int width = fm.horizontalAdvance(shown);
    // As high as the font set's letters need.
    label->setGeometry(right - width, label->y(), width, qMax(kLabelHeight, fm.height()));
}

void MoodEditor::loadOnActivation()
{
    load();
}

void MoodEditor::load()
{
    ReadMarks read;
    // Whatever the load gets to is what the selectors stand for.
    struct RememberOnExit {
        MoodEditor* editor;
        const ReadMarks& read;
        ~RememberOnExit() { editor->rememberShown(read); }
    } rememberOnExit{this, read};
    readMoodMarks(data_.file(files::kMoodMarks), [this, &read](size_t slot, qint32 value) {
        marks_[slot] = value;
        read[slot] = value;
        selectors_[slot]->setCurrentIndex(selectionOf(value));
    });
    // The lesson table is read only after the marks: a failure above leaves the labels.
    loadLessonNames();
}

void MoodEditor::loadLessonNames()
{
    const LessonTable table = LessonTable::read(data_.file(files::kLessons));
    for (int k = 1; k <= 24; ++k)
        setLessonText(k, table.line(lessonLine(0, (k - 1) / kLessonSlotsPerDay, (k - 1) % kLessonSlotsPerDay)));
    if (isVisible())
        updateShape();
}

void MoodEditor::dataFileSaved(const QString& fileName)
{
    // Only an open editor shows lesson names; a closed one reads them at its
    // next opening. The student's picks stay as they are.
    if (fileName == QLatin1String(files::kLessons) && isVisible())
        loadLessonNames();
}

void MoodEditor::rememberShown(const ReadMarks& onDisk)
{
    for (int k = 1; k <= 24; ++k) {
        shown_[size_t(k - 1)] = selector(k)->currentIndex();
        base_[size_t(k - 1)] = onDisk[size_t(k - 1)];
    }
}

bool MoodEditor::hasUnsavedChanges() const
{
    if (!selectors_[0])
        return false; // never built, never shown
    for (int k = 1; k <= 24; ++k) {
        if (selector(k)->currentIndex() != shown_[size_t(k - 1)])
            return true;
    }
    return false;
}

bool MoodEditor::saveChanges()
{
    bool saved = false;
    guarded([this, &saved] {
        save();
        saved = true;
    });
    return saved;
}

void MoodEditor::save()
{
    const QString path = data_.file(files::kMoodMarks);
    // The file as it is now, as far as it reads.
    ReadMarks disk;
    try {
        readMoodMarks(path, [&disk](size_t slot, qint32 value) { disk[slot] = value; });
    } catch (const Error&) {
        // Missing or damaged: the values read before the fault still count.
    }
    MoodMarks marks{};
    for (int k = 1; k <= 24; ++k) {
        const size_t i = size_t(k - 1);
        const int here = selector(k)->currentIndex(); // -1 without a choice
        const bool changedOnDisk = disk[i] && disk[i] != base_[i];
        marks[i] = here != shown_[i] || !changedOnDisk ? here : selectionOf(*disk[i]);
    }
    Change change(data_, tr("Moods: saved"));
    writeMoodMarks(change, marks);
    change.commit();
    ReadMarks written;
    for (int k = 1; k <= 24; ++k) {
        const size_t i = size_t(k - 1);
        if (selector(k)->currentIndex() != marks[i])
            selector(k)->setCurrentIndex(marks[i]);
        written[i] = marks[i];
    }
    rememberShown(written);
    announceSaved(files::kMoodMarks);
}

} // namespace dayloom
