#include "dialogs/SettingsDialog.h"

#include "art/Pictures.h"
#include "data/DataFiles.h"
#include "data/OptionsFile.h"
#include "data/ValueReader.h"
#include "data/WeekAnchorFile.h"
#include "dialogs/DialogParts.h"
#include "dialogs/RadioGroup.h"
#include "dialogs/UpDownArrows.h"
#include "platform/Platform.h"
#include "ui/Colors.h"
#include "ui/ErrorReporter.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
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

} // namespace

SettingsDialog::SettingsDialog(QTimer* widgetTimer, std::function<void()> refresh, QWidget* parent)
    : SkinnedDialog(narrowPanelLook(535), widgetTimer, std::move(refresh), parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Настройки"));
}

void SettingsDialog::buildControls()
{
    const QFont bold16 = dialogFont(16, true);

    // The colour labels preview colours meant for text on the desktop, often
    // white or yellow: they take the panel's own mid-tone, on which light and
    // dark colours both read. The first keeps its silver.
    const QColor panel = art::panelColor();
    weekdayColourLabel_ = makeLabel(this, "Label1", "День недели", {23, 14, 112, 20}, bold16, QColor(192, 192, 192));
    outlineColourLabel_ = makeLabel(this, "Label7", "Цвет обводки", {23, 47, 120, 20}, bold16, panel);
    weekColourLabel_ = makeLabel(this, "Label11", "№ Недели", {24, 81, 88, 20}, bold16, panel);
    headingColourLabel_ = makeLabel(this, "Label2", "Сегодня/завтра", {23, 113, 137, 20}, bold16, panel);
    lessonsColourLabel_ = makeLabel(this, "Label10", "Расписание", {24, 147, 100, 20}, bold16, panel);
    progressColourLabel_ =
        makeLabel(this, "Label3", "\"До окончания...\"", {23, 179, 127, 16}, dialogFont(13, true), panel);
    colourLabels_ = {weekdayColourLabel_, outlineColourLabel_, weekColourLabel_,
                     headingColourLabel_, lessonsColourLabel_, progressColourLabel_};
    for (size_t i = 0; i < colourLabels_.size(); ++i) {
        colourLabels_[i]->setCursor(Qt::PointingHandCursor);
        colourLabels_[i]->installEventFilter(this);
        setColourValue(int(i), kWindowTextColor);
    }

    const QFont font11 = dialogFont(11);
    opacityCaption_ = makeLabel(this, "Label12", "Прозрачность", {21, 213, 72, 13}, font11, panel);

    opacityBar_ = new QScrollBar(Qt::Horizontal, this);
    opacityBar_->setObjectName("ScrollBar1");
    opacityBar_->setGeometry(21, 231, 145, 17);
    opacityBar_->setRange(0, 255);
    opacityBar_->setSingleStep(1);
    opacityBar_->setPageStep(1);
    opacityBar_->setFocusPolicy(Qt::StrongFocus);

    weekendGroup_ =
        makeGroup(this, "RadioGroup2", "Отображать на выходных", {"Да", "Нет"}, {21, 255, 150, 52}, kScrollBarColor);
    weekGroup_ = makeGroup(this, "RadioGroup1", "Неделя", {"Первая", "Вторая"}, {21, 315, 81, 61}, kScrollBarColor);
    // Choosing a week changes nothing outside the dialog: the widget reads the
    // week from the file, so it follows a save.

    intervalCaption_ = makeLabel(this, "Label8", "ккк", {103, 308, 0, 0}, font11, panel);
    intervalCaption_->adjustSize();

    intervalEdit_ = makeEdit(this, "Edit3", "100", {106, 354, 39, 21});
    secondsCaption_ = makeLabel(this, "Label9", "Сек.", {147, 360, 22, 13}, font11, panel);
    positionCaption_ = makeLabel(this, "Label4", "Позиция", {69, 384, 44, 13}, font11, panel);
    leftCaption_ = makeLabel(this, "Label5", "X", {45, 392, 11, 20}, dialogFont(16), panel);
    topCaption_ = makeLabel(this, "Label6", "Y", {125, 392, 11, 20}, dialogFont(16), panel);
    // The captions sit on the panel as well, in dark text.
    for (QLabel* l : {opacityCaption_, intervalCaption_, secondsCaption_, positionCaption_, leftCaption_, topCaption_})
        setLabelColors(l, art::panelTextColor(), panel);

    leftEdit_ = makeEdit(this, "Edit1", "0", {29, 418, 33, 21});
    leftArrows_ = new UpDownArrows(Qt::Horizontal, leftEdit_, 0, 2000, this);
    leftArrows_->setObjectName("UpDown2");
    leftArrows_->setGeometry(62, 418, 32, 21);
    topEdit_ = makeEdit(this, "Edit2", "0", {101, 418, 33, 21});
    topArrows_ = new UpDownArrows(Qt::Vertical, topEdit_, 0, 2000, this);
    topArrows_->setObjectName("UpDown1");
    topArrows_->setGeometry(134, 418, 24, 21);
    connect(leftEdit_, &QLineEdit::textChanged, this, [this] { guarded([this] { checkLeftEdit(); }); });
    connect(topEdit_, &QLineEdit::textChanged, this, [this] { guarded([this] { checkTopEdit(); }); });

    autostartGroup_ =
        makeGroup(this, "RadioGroup3", "Автозапуск", {"Да", "Нет"}, {24, 444, 147, 52}, kActiveBorderColor);
    connect(autostartGroup_, &RadioGroup::clicked, this, [this] {
        if (!autostartFailure_) {
            guarded([this] { applyAutostartChoice(); });
            return;
        }
        try {
            applyAutostartChoice();
        } catch (...) {
            *autostartFailure_ = std::current_exception();
        }
    });

    saveButton_ = makeButton(this, "Button2", "save", {24, 499, 65, 25}, [this] { save(); });
    loadButton_ = makeButton(this, "Button3", "load", {96, 499, 67, 25}, [this] { load(); });

    QWidget* chain[] = {weekGroup_->button(0),
                        weekGroup_->button(1),
                        leftEdit_,
                        topEdit_,
                        intervalEdit_,
                        saveButton_,
                        loadButton_,
                        opacityBar_,
                        weekendGroup_->button(0),
                        weekendGroup_->button(1),
                        autostartGroup_->button(0),
                        autostartGroup_->button(1)};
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

void SettingsDialog::loadOnActivation()
{
    load();
}

void SettingsDialog::load()
{
    readOptions(QString::fromLatin1(files::kOptions), OptionField::Autostart, [this](OptionField field, qint32 value) {
        switch (field) {
        case OptionField::Interval: intervalEdit_->setText(QString::number(value)); break;
        case OptionField::WeekParity: weekGroup_->setItemIndex(value); break;
        case OptionField::Opacity: opacityBar_->setValue(value); break;
        case OptionField::Weekend: weekendGroup_->setItemIndex(value); break;
        case OptionField::Autostart: selectAutostartFromLoad(value); break;
        default: // the six colours
            setColourValue(int(field), value);
            if (field == OptionField::ProgressColour) {
                // Reset once the colours are in, whether or not the rest can be read.
                weekGroup_->setItemIndex(0);
                intervalCaption_->setText(QStringLiteral("Интервал\nобновления\n(Реком.>100)"));
                intervalCaption_->adjustSize();
                // Clear of the panel's rim and of the field below, whatever the fonts.
                fitText(intervalCaption_, {176 - intervalCaption_->x(), 353 - intervalCaption_->y()});
            }
        }
    });
    readPosition(QString::fromLatin1(files::kPosition), [this](PositionField field, qint32 value) {
        (field == PositionField::Left ? leftEdit_ : topEdit_)->setText(QString::number(value));
    });
    // Last, so a malformed week file hides nothing else from the student.
    if (const auto anchor = WeekAnchorFile::read(QString::fromLatin1(WeekAnchorFile::kName)))
        weekGroup_->setItemIndex(anchor->weekOn(now_().date()));
}

void SettingsDialog::selectAutostartFromLoad(int index)
{
    // The registration runs inside the load, as a click does; when it fails,
    // the load ends there and the position is not read.
    std::exception_ptr failure;
    autostartFailure_ = &failure;
    autostartGroup_->setItemIndex(index);
    autostartFailure_ = nullptr;
    if (failure)
        std::rethrow_exception(failure);
}

void SettingsDialog::save()
{
    OptionsText options;
    for (size_t i = 0; i < colourValues_.size(); ++i)
        options.colours[i] = colourValues_[i];
    options.interval = intervalEdit_->text();
    options.weekParity = weekGroup_->itemIndex();
    options.opacity = opacityBar_->value();
    options.weekend = weekendGroup_->itemIndex();
    options.autostart = autostartGroup_->itemIndex();
    // A failure here ends the save before the position is written.
    writeOptions(QString::fromLatin1(files::kOptions), options);
    writePosition(QString::fromLatin1(files::kPosition), leftEdit_->text(), topEdit_->text());
    // The week chosen here is this week's from now on, also in the weeks that follow.
    const QString weekFile = QString::fromLatin1(WeekAnchorFile::kName);
    if (QFileInfo::exists(weekFile))
        WeekAnchorFile::write(weekFile, WeekAnchor(now_().date(), weekGroup_->itemIndex()));
}

void SettingsDialog::chooseColour(int i)
{
    QColorDialog chooser(chooserColours_[size_t(i)], this);
    chooser.setObjectName(QStringLiteral("ColorDialog%1").arg(i + 1));
    chooser.setWindowTitle(QStringLiteral("Цвет"));
    if (chooser.exec() == QDialog::Accepted)
        chooserColours_[size_t(i)] = chooser.selectedColor();
    // Confirmed or not, the label previews the chooser's colour.
    setColourValue(i, storedFromColor(chooserColours_[size_t(i)]));
    updateShape();
}

void SettingsDialog::applyAutostartChoice()
{
    switch (autostartGroup_->itemIndex()) {
    case 0: registerAutostart(QCoreApplication::applicationDirPath()); break;
    case 1: unregisterAutostart(); break;
    default: break;
    }
}

void SettingsDialog::checkLeftEdit()
{
    strToInt(leftEdit_->text());
}

void SettingsDialog::checkTopEdit()
{
    strToInt(topEdit_->text());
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
