#include "dialogs/SettingsDialog.h"

#include "art/Pictures.h"
#include "data/Change.h"
#include "data/DataFiles.h"
#include "data/Options.h"
#include "data/OptionsFile.h"
#include "data/SchoolYearFile.h"
#include "dialogs/DialogParts.h"
#include "dialogs/RadioGroup.h"
#include "dialogs/UpDownArrows.h"
#include "io/Errors.h"
#include "io/ValueReader.h"
#include "platform/Clock.h"
#include "platform/Platform.h"
#include "ui/Colors.h"
#include "ui/ErrorReporter.h"
#include "ui/LabelButton.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>

namespace dayloom {

namespace {

QLineEdit* makeEdit(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(rect);
    edit->setTextMargins(0, 0, 0, 0);
    setFieldColor(edit, colorFromStored(kScrollBarColor));
    // Its text is written into a one-line file.
    keepOnOneLine(edit);
    return edit;
}

RadioGroup* makeGroup(QWidget* parent, const QString& name, const QString& title, const QStringList& items,
                      const QRect& rect, qint32 colour)
{
    auto* group = new RadioGroup(title, items, parent);
    group->setObjectName(name);
    group->setGeometry(rect);
    group->setAutoFillBackground(true);
    setFieldColor(group, colorFromStored(colour));
    group->setItemIndex(0);
    return group;
}

// The dialog's fields as it keeps them for a save: the options in the
// table's order, then the place.
constexpr int kFields = kOptionCount + int(kPositionTable.size());
constexpr int at(OptionField field)
{
    return int(field);
}
constexpr int at(PositionField field)
{
    return kOptionCount + int(field);
}

// What the student reads for a field.
QString fieldTitle(int field)
{
    return field < kOptionCount ? optionTitle(OptionField(field)) : positionTitle(PositionField(field - kOptionCount));
}

// A position as typed: an integer, blanks around it allowed. Anything else
// refuses the whole save in the student's language.
qint32 positionValue(const QString& text, const char* axis)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        throw Error(QCoreApplication::translate("dayloom::SettingsDialog",
                                                "Settings not saved: the position field %1 is empty. Enter a number.")
                        .arg(QLatin1String(axis)));
    const std::optional<qint32> value = trimmed.contains(u' ') ? std::nullopt : convertRun(trimmed.toLatin1());
    if (!value)
        throw Error(QCoreApplication::translate("dayloom::SettingsDialog",
                                                "Settings not saved: “%2” in the position field %1 is not a "
                                                "whole number.")
                        .arg(QLatin1String(axis), trimmed));
    return *value;
}

// The stored week file, when there is one that reads.
std::optional<SchoolYear> readableAnchor(const DataFolder& folder)
{
    try {
        return SchoolYearFile::read(folder.file(SchoolYearFile::kName));
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

SettingsDialog::SettingsDialog(const DataFolder& folder, QTimer* widgetTimer, std::function<void()> refresh,
                               QWidget* parent)
    : SkinnedDialog(narrowPanelLook(535), widgetTimer, std::move(refresh), parent), data_(folder)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Settings"));
}

void SettingsDialog::buildControls()
{
    // The colour labels preview colours meant for text on the desktop, often
    // white or yellow: they take the panel's own mid-tone, on which light and
    // dark colours both read. The first keeps its silver.
    const QColor panel = art::panelColor();
    buildColourLabels(panel);
    buildFields(panel);

    connect(intervalEdit_, &QLineEdit::textChanged, this, [this] { noteEdit(at(OptionField::Interval)); });
    connect(weekGroup_, &RadioGroup::clicked, this, [this] { noteEdit(at(OptionField::WeekParity)); });
    connect(opacityBar_, &QScrollBar::valueChanged, this, [this] { noteEdit(at(OptionField::Opacity)); });
    connect(weekendGroup_, &RadioGroup::clicked, this, [this] { noteEdit(at(OptionField::Weekend)); });
    connect(autostartGroup_, &RadioGroup::clicked, this, [this] { noteEdit(at(OptionField::Autostart)); });
    connect(leftEdit_, &QLineEdit::textChanged, this, [this] { noteEdit(at(PositionField::Left)); });
    connect(topEdit_, &QLineEdit::textChanged, this, [this] { noteEdit(at(PositionField::Top)); });

    saveButton_ = makeButton(this, "Button2", tr("save"), {24, 499, 65, 25}, [this] { save(); });
    loadButton_ = makeButton(this, "Button3", tr("load"), {96, 499, 67, 25}, [this] { load(); });
    nameSaveAndLoad(saveButton_, loadButton_);

    chainTabOrder();

    // The fields' captions are not their buddies (several stand apart from
    // them), so screen readers get the names here.
    opacityBar_->setAccessibleName(tr("Opacity"));
    intervalEdit_->setAccessibleName(tr("Refresh interval, seconds"));
    leftEdit_->setAccessibleName(tr("Position X"));
    topEdit_->setAccessibleName(tr("Position Y"));
    edits_.reset(shownFields());
}

void SettingsDialog::buildColourLabels(const QColor& panel)
{
    const QFont bold16 = dialogFont(16, true);

    // Each label previews its colour field.
    const auto previews = [this](OptionField field, QLabel* label) {
        colourLabels_[size_t(colourIndex(field))] = label;
        return label;
    };
    weekdayColourLabel_ =
        previews(OptionField::WeekdayColour,
                 makeLabel(this, "Label1", tr("Weekday"), {23, 14, 112, 20}, bold16, QColor(192, 192, 192)));
    outlineColourLabel_ = previews(OptionField::OutlineColour,
                                   makeLabel(this, "Label7", tr("Outline"), {23, 47, 120, 20}, bold16, panel));
    weekColourLabel_ =
        previews(OptionField::WeekColour, makeLabel(this, "Label11", tr("Week No."), {24, 81, 88, 20}, bold16, panel));
    headingColourLabel_ = previews(OptionField::HeadingColour,
                                   makeLabel(this, "Label2", tr("Today/tomorrow"), {23, 113, 137, 20}, bold16, panel));
    lessonsColourLabel_ = previews(OptionField::LessonsColour,
                                   makeLabel(this, "Label10", tr("Timetable"), {24, 147, 100, 20}, bold16, panel));
    progressColourLabel_ =
        previews(OptionField::ProgressColour, makeLabel(this, "Label3", tr("\"Until the end...\""), {23, 179, 127, 16},
                                                        dialogFont(13, true), panel));
    for (size_t i = 0; i < colourLabels_.size(); ++i) {
        colourLabels_[i]->setCursor(Qt::PointingHandCursor);
        colourLabels_[i]->installEventFilter(this);
        // Buttons for the keyboard and screen readers too: Space or Enter opens the chooser.
        LabelButton::attach(colourLabels_[i]);
        setColourValue(int(i), kWindowTextColor);
    }
}

void SettingsDialog::buildFields(const QColor& panel)
{
    const QFont font11 = dialogFont(11);
    opacityCaption_ = makeLabel(this, "Label12", tr("Opacity"), {21, 213, 72, 13}, font11, panel);

    opacityBar_ = new QScrollBar(Qt::Horizontal, this);
    opacityBar_->setObjectName("ScrollBar1");
    opacityBar_->setGeometry(21, 231, 145, 17);
    opacityBar_->setRange(optionRow(OptionField::Opacity).min, optionRow(OptionField::Opacity).max);
    opacityBar_->setSingleStep(1);
    opacityBar_->setPageStep(1);
    opacityBar_->setFocusPolicy(Qt::StrongFocus);

    weekendGroup_ = makeGroup(this, "RadioGroup2", tr("Show on weekends"), {tr("Yes"), tr("No")}, {21, 255, 150, 52},
                              kScrollBarColor);
    weekGroup_ =
        makeGroup(this, "RadioGroup1", tr("Week"), {tr("First"), tr("Second")}, {21, 315, 81, 61}, kScrollBarColor);
    // Choosing a week changes nothing outside the dialog: the widget reads the
    // week from the file, so it follows a save.

    intervalCaption_ = makeLabel(this, "Label8",
                                 //: Shown only until the settings are read; the letters mean nothing.
                                 tr("kkk"), {103, 308, 0, 0}, font11, panel);
    intervalCaption_->adjustSize();

    intervalEdit_ = makeEdit(this, "Edit3", "100", {106, 354, 39, 21});
    secondsCaption_ = makeLabel(this, "Label9", tr("Sec."), {147, 360, 22, 13}, font11, panel);
    positionCaption_ = makeLabel(this, "Label4", tr("Position"), {69, 384, 44, 13}, font11, panel);
    leftCaption_ = makeLabel(this, "Label5", "X", {45, 392, 11, 20}, dialogFont(16), panel);
    topCaption_ = makeLabel(this, "Label6", "Y", {125, 392, 11, 20}, dialogFont(16), panel);
    // The captions sit on the panel as well, in dark text.
    for (QLabel* l : {opacityCaption_, intervalCaption_, secondsCaption_, positionCaption_, leftCaption_, topCaption_})
        setLabelColors(l, art::panelTextColor(), panel);

    leftEdit_ = makeEdit(this, "Edit1", "0", {29, 418, 33, 21});
    // The arrows reach the whole desktop, a monitor left of or above the
    // first one too; each opening takes the screens as they are then.
    leftArrows_ = new UpDownArrows(Qt::Horizontal, leftEdit_, 0, 2000, this);
    leftArrows_->setObjectName("UpDown2");
    leftArrows_->setGeometry(62, 418, 32, 21);
    topEdit_ = makeEdit(this, "Edit2", "0", {101, 418, 33, 21});
    topArrows_ = new UpDownArrows(Qt::Vertical, topEdit_, 0, 2000, this);
    topArrows_->setObjectName("UpDown1");
    topArrows_->setGeometry(134, 418, 24, 21);
    // A position is checked when it is saved, not while it is typed.

    autostartGroup_ =
        makeGroup(this, "RadioGroup3", tr("Autostart"), {tr("Yes"), tr("No")}, {24, 444, 147, 52}, kActiveBorderColor);
    // The autostart entry follows the saved choice: only a save writes or
    // removes it.
}

void SettingsDialog::chainTabOrder()
{
    // Top to bottom, left to right, as the controls stand on the panel.
    QWidget* chain[] = {weekdayColourLabel_,
                        outlineColourLabel_,
                        weekColourLabel_,
                        headingColourLabel_,
                        lessonsColourLabel_,
                        progressColourLabel_,
                        opacityBar_,
                        weekendGroup_->button(0),
                        weekendGroup_->button(1),
                        weekGroup_->button(0),
                        weekGroup_->button(1),
                        intervalEdit_,
                        leftEdit_,
                        topEdit_,
                        autostartGroup_->button(0),
                        autostartGroup_->button(1),
                        saveButton_,
                        loadButton_};
    for (size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void SettingsDialog::setColourValue(int i, qint32 value)
{
    colourValues_[size_t(i)] = value;
    QLabel* label = colourLabels_[size_t(i)];
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colorFromStored(value));
    label->setPalette(p);
}

Options SettingsDialog::shownOptions() const
{
    Options options;
    for (size_t i = 0; i < kColourFields.size(); ++i)
        options.*optionRow(kColourFields[i]).number = colourValues_[i];
    options.interval = intervalEdit_->text();
    options.weekParity = weekGroup_->itemIndex();
    options.opacity = opacityBar_->value();
    options.weekend = weekendGroup_->itemIndex();
    options.autostart = autostartGroup_->itemIndex();
    return options;
}

void SettingsDialog::showOption(const Options& options, OptionField field)
{
    switch (field) {
    case OptionField::Interval: intervalEdit_->setText(options.interval); break;
    case OptionField::WeekParity: weekGroup_->setItemIndex(options.weekParity); break;
    case OptionField::Opacity: opacityBar_->setValue(options.opacity); break;
    case OptionField::Weekend: weekendGroup_->setItemIndex(options.weekend); break;
    case OptionField::Autostart: autostartGroup_->setItemIndex(options.autostart); break;
    default: setColourValue(colourIndex(field), options.*optionRow(field).number);
    }
}

QStringList SettingsDialog::shownFields() const
{
    QStringList f;
    const Options shown = shownOptions();
    for (const OptionRow& option : kOptionTable)
        f << optionText(shown, option.field);
    f << leftEdit_->text() << topEdit_->text();
    return f;
}

StoredEdits::Stored SettingsDialog::storedFields() const
{
    StoredEdits::Stored f(kFields);
    try {
        Options read;
        readOptions(data_.file(files::kOptions), OptionField::Autostart, read, [&f, &read](OptionField field) {
            // Each value as the control that shows it would hold it, so that
            // an untouched value is saved as it is shown.
            keepInRange(read, field);
            f[at(field)] = optionText(read, field);
        });
    } catch (const Error&) {
        // The fields after the one that failed stay unknown.
    }
    try {
        readPosition(data_.file(files::kPosition),
                     [&f](PositionField field, qint32 value) { f[at(field)] = QString::number(value); });
    } catch (const Error&) {
    }
    if (QFileInfo::exists(data_.file(SchoolYearFile::kName))) {
        const std::optional<SchoolYear> anchor = readableAnchor(data_);
        f[at(OptionField::WeekParity)] =
            anchor ? std::optional<QString>(QString::number(anchor->weekOn(Clock::currentDateTime().date())))
                   : std::nullopt;
    }
    return f;
}

void SettingsDialog::showFields(const QStringList& f)
{
    filling_ = true;
    Options options;
    for (const OptionRow& option : kOptionTable) {
        setOptionText(options, option.field, f[at(option.field)]);
        showOption(options, option.field);
    }
    leftEdit_->setText(f[at(PositionField::Left)]);
    topEdit_->setText(f[at(PositionField::Top)]);
    filling_ = false;
    edits_.reset(shownFields());
}

void SettingsDialog::noteEdit(int field)
{
    if (!filling_)
        edits_.edited(field, storedFields());
}

bool SettingsDialog::hasUnsavedChanges() const
{
    return isVisible() && edits_.anyChanged(shownFields());
}

bool SettingsDialog::saveChanges()
{
    bool saved = false;
    guarded([this, &saved] {
        save();
        saved = true;
    });
    return saved;
}

void SettingsDialog::loadOnActivation()
{
    load();
}

void SettingsDialog::updatePositionRanges()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->virtualGeometry();
    leftArrows_->setRange(desktop.left(), desktop.right());
    topArrows_->setRange(desktop.top(), desktop.bottom());
}

void SettingsDialog::showIntervalCaption()
{
    intervalCaption_->setText(tr("Refresh\ninterval\n(advised >100)"));
    intervalCaption_->adjustSize();
    // Clear of the panel's rim and of the field below, whatever the fonts, in
    // whichever panel it stands (a low screen folds them).
    const int panel = narrowPanelLook(535).clientSize.width();
    const int rim = (intervalCaption_->x() / panel + 1) * panel - 9;
    fitText(intervalCaption_, {rim - intervalCaption_->x(), intervalEdit_->y() - 1 - intervalCaption_->y()});
}

void SettingsDialog::load()
{
    updatePositionRanges();
    // Whatever the load gets to is what the dialog shows unchanged; so also
    // when a file stops it half way.
    filling_ = true;
    struct Done {
        SettingsDialog* d;
        ~Done()
        {
            d->filling_ = false;
            d->edits_.reset(d->shownFields());
        }
    } done{this};
    Options read;
    readOptions(data_.file(files::kOptions), OptionField::Autostart, read, [this, &read](OptionField field) {
        showOption(read, field);
        // Reset once the colours are in, whether or not the rest can be read.
        if (field == OptionField::ProgressColour) {
            weekGroup_->setItemIndex(0);
            showIntervalCaption();
        }
    });
    readPosition(data_.file(files::kPosition), [this](PositionField field, qint32 value) {
        (field == PositionField::Left ? leftEdit_ : topEdit_)->setText(QString::number(value));
    });
    // Last, so a malformed week file hides nothing else from the student.
    if (const auto anchor = SchoolYearFile::read(data_.file(SchoolYearFile::kName)))
        weekGroup_->setItemIndex(anchor->weekOn(Clock::currentDateTime().date()));
}

Options SettingsDialog::optionsToSave(const StoredEdits::Merged& merged, bool weekFromDate) const
{
    Options options;
    for (const OptionRow& option : kOptionTable)
        setOptionText(options, option.field, merged.values[at(option.field)]);
    // While the week comes from the date, the options keep their own week
    // unless the student chose one here.
    if (weekFromDate && !merged.fromDialog.contains(at(OptionField::WeekParity))) {
        std::optional<qint32> ownWeek;
        try {
            ownWeek = readOptions(data_.file(files::kOptions), OptionField::WeekParity).weekParity;
        } catch (const Error&) {
        }
        options.weekParity = ownWeek.value_or(weekGroup_->itemIndex());
    }
    return options;
}

void SettingsDialog::save()
{
    const QStringList shown = shownFields();
    // Refused before anything is written.
    positionValue(shown[at(PositionField::Left)], "X");
    positionValue(shown[at(PositionField::Top)], "Y");

    const bool weekFromDate = QFileInfo::exists(data_.file(SchoolYearFile::kName));
    const StoredEdits::Stored stored = storedFields();
    const StoredEdits::Merged merged = edits_.merge(shown, stored);
    const QStringList& v = merged.values;
    const auto fromDialog = [&merged](int field) { return merged.fromDialog.contains(field); };
    const int left = at(PositionField::Left);
    const int top = at(PositionField::Top);
    const int week = at(OptionField::WeekParity);

    const Options options = optionsToSave(merged, weekFromDate);
    // Written for a place the student typed, or where the file gives none
    // (gone or unreadable): then the place the dialog loaded.
    const bool writePositionFile = fromDialog(left) || fromDialog(top) || !stored[left] || !stored[top];
    const qint32 x = positionValue(v[left], "X");
    const qint32 y = positionValue(v[top], "Y");

    // The entry follows the choice being saved; one that cannot be made
    // stops the save before any file is written.
    // A system without such a registration keeps the choice all the same
    // and says so once the rest is saved.
    const bool noAutostartHere = autostartLocation().isEmpty();
    switch (options.autostart) {
    case 0:
        if (!noAutostartHere)
            registerAutostart(data_.path());
        break;
    case 1: unregisterAutostart(); break;
    default: break;
    }
    // A failure here ends the save before the position is written.
    Change change(data_, tr("Settings: saved"));
    writeOptions(change, options);
    // Never from a stale edit: an untouched position stays as the widget saved it.
    if (writePositionFile)
        writePosition(change, x, y);
    // The week chosen here is this week's from now on, also in the weeks that follow.
    if (weekFromDate && fromDialog(week))
        SchoolYearFile::write(change, WeekAnchor(Clock::currentDateTime().date(), weekGroup_->itemIndex()));
    change.commit();

    // The dialog now shows what the files hold.
    QStringList now = v;
    now[left] = QString::number(x);
    now[top] = QString::number(y);
    if (weekFromDate && !fromDialog(week) && stored[week])
        now[week] = *stored[week];
    showFields(now);
    updateShape();
    if (options.autostart == 0 && noAutostartHere)
        ErrorReporter::inform(tr("Saved, but autostart is not available on this system."));
    if (!merged.stale.isEmpty()) {
        QStringList names;
        for (int field : merged.stale)
            names << fieldTitle(field);
        ErrorReporter::inform(tr("Saved. Kept as in the file, because it changed there after your edit: %1.")
                                  .arg(names.join(QStringLiteral(", "))));
    }
}

void SettingsDialog::chooseColour(int i)
{
    QColorDialog chooser(colorFromStored(colourValues_[size_t(i)]), this);
    chooser.setObjectName(QStringLiteral("ColorDialog%1").arg(i + 1));
    chooser.setWindowTitle(tr("Color"));
    if (chooser.exec() != QDialog::Accepted)
        return;
    setColourValue(i, storedFromColor(chooser.selectedColor()));
    noteEdit(at(kColourFields[size_t(i)]));
    updateShape();
}

void SettingsDialog::fitInto(const QSize& available)
{
    // The one panel is 535 high; on a lower screen the lower half of the
    // controls (from the week down to the buttons) stands in a second panel
    // beside the first, so that save and load stay reachable.
    constexpr int kSplit = 308; // the interval caption, the first control of the lower half
    constexpr int kRise = 311 - 14;
    constexpr int kFoldedHeight = 320;
    const int width = narrowPanelLook(535).clientSize.width();
    const bool fold = available.height() < 535 && available.width() >= 2 * width;
    if (fold == (panels() == 2))
        return;
    if (fold) {
        for (QObject* o : children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow() || w->objectName() == QLatin1String("Image1"))
                continue;
            unfolded_.insert(w, w->geometry());
            if (w->y() >= kSplit)
                w->move(w->x() + width, w->y() - kRise);
        }
        setPanels(2, kFoldedHeight);
    } else {
        for (auto it = unfolded_.cbegin(); it != unfolded_.cend(); ++it)
            it.key()->move(it.value().topLeft());
        unfolded_.clear();
        setPanels(1, 535);
    }
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        for (size_t i = 0; i < colourLabels_.size(); ++i) {
            // A press dragged off the label and let go elsewhere is no click.
            if (watched == colourLabels_[i] && colourLabels_[i]->rect().contains(at)) {
                guarded([this, i] { chooseColour(int(i)); });
                return true;
            }
        }
    }
    return SkinnedDialog::eventFilter(watched, event);
}

} // namespace dayloom
