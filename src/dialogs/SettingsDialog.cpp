#include "dialogs/SettingsDialog.h"

#include "platform/Autostart.h"
#include "platform/Colors.h"
#include "data/DataFiles.h"
#include "dialogs/DialogParts.h"
#include "platform/ErrorReporter.h"
#include "data/OptionsFile.h"
#include "dialogs/RadioGroup.h"
#include "dialogs/UpDownArrows.h"
#include "data/ValueReader.h"
#include "art.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace dayloom {

namespace {

DialogLook settingsLook()
{
    DialogLook look;
    look.clientSize = QSize(185, 535);
    look.topPicture = QStringLiteral("fon2up");
    look.middlePicture = QStringLiteral("fon2");
    look.bottomPicture = QStringLiteral("fon2down");
    look.closeBox = QRect(163, -1, 27, 29);
    look.toolTip = QStringLiteral("Закрыть");
    return look;
}

void setBaseColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    p.setColor(QPalette::Button, c);
    w->setPalette(p);
}

QLineEdit* makeEdit(QWidget* parent, const QString& name, const QString& text, const QRect& rect)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(rect);
    edit->setTextMargins(0, 0, 0, 0);
    setBaseColor(edit, colorFromStored(kScrollBarColor));
    // Its text is written into a one-line file.
    keepOnOneLine(edit);
    return edit;
}

RadioGroup* makeGroup(QWidget* parent, const QString& name, const QString& title,
                      const QStringList& items, const QRect& rect, qint32 colour)
{
    auto* group = new RadioGroup(title, items, parent);
    group->setObjectName(name);
    group->setGeometry(rect);
    group->setAutoFillBackground(true);
    setBaseColor(group, colorFromStored(colour));
    group->setItemIndex(0);
    return group;
}

} // namespace

SettingsDialog::SettingsDialog(QTimer* widgetTimer, std::function<void()> refresh, QWidget* parent)
    : SkinnedDialog(settingsLook(), widgetTimer, std::move(refresh), parent)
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
    QColor panel(128, 127, 153);
    guarded([&] {
        const QImage body = art::skin(QStringLiteral("fon2"));
        if (!body.isNull())
            panel = body.pixelColor(40, 0);
    });
    Label1 = makeLabel(this, "Label1", "День недели", {23, 14, 112, 20}, bold16, QColor(192, 192, 192));
    Label7 = makeLabel(this, "Label7", "Цвет обводки", {23, 47, 120, 20}, bold16, panel);
    Label11 = makeLabel(this, "Label11", "№ Недели", {24, 81, 88, 20}, bold16, panel);
    Label2 = makeLabel(this, "Label2", "Сегодня/завтра", {23, 113, 137, 20}, bold16, panel);
    Label10 = makeLabel(this, "Label10", "Расписание", {24, 147, 100, 20}, bold16, panel);
    Label3 = makeLabel(this, "Label3", "\"До окончания...\"", {23, 179, 127, 16}, dialogFont(13, true), panel);
    colourLabels_ = {Label1, Label7, Label11, Label2, Label10, Label3};
    for (size_t i = 0; i < colourLabels_.size(); ++i) {
        colourLabels_[i]->setCursor(Qt::PointingHandCursor);
        colourLabels_[i]->installEventFilter(this);
        setColourValue(int(i), kWindowTextColor);
    }

    const QFont font11 = dialogFont(11);
    Label12 = makeLabel(this, "Label12", "Прозрачность", {21, 213, 72, 13}, font11, panel);

    ScrollBar1 = new QScrollBar(Qt::Horizontal, this);
    ScrollBar1->setObjectName("ScrollBar1");
    ScrollBar1->setGeometry(21, 231, 145, 17);
    ScrollBar1->setRange(0, 255);
    ScrollBar1->setSingleStep(1);
    ScrollBar1->setPageStep(1);
    ScrollBar1->setFocusPolicy(Qt::StrongFocus);

    RadioGroup2 = makeGroup(this, "RadioGroup2", "Отображать на выходных", {"Да", "Нет"},
                            {21, 255, 150, 52}, kScrollBarColor);
    RadioGroup1 = makeGroup(this, "RadioGroup1", "Неделя", {"Первая", "Вторая"},
                            {21, 315, 81, 61}, kScrollBarColor);
    // Choosing a week changes nothing outside the dialog: the widget reads the
    // week from the file, so it follows a save.

    Label8 = makeLabel(this, "Label8", "ккк", {103, 311, 0, 0}, font11, panel);
    Label8->adjustSize();

    Edit3 = makeEdit(this, "Edit3", "100", {106, 354, 39, 21});
    Label9 = makeLabel(this, "Label9", "Сек.", {147, 360, 22, 13}, font11, panel);
    Label4 = makeLabel(this, "Label4", "Позиция", {69, 384, 44, 13}, font11, panel);
    Label5 = makeLabel(this, "Label5", "X", {45, 392, 11, 20}, dialogFont(16), panel);
    Label6 = makeLabel(this, "Label6", "Y", {125, 392, 11, 20}, dialogFont(16), panel);
    // The captions sit on the panel as well, in dark text.
    for (QLabel* l : {Label12, Label8, Label9, Label4, Label5, Label6})
        setLabelColors(l, QColor(24, 22, 40), panel);

    Edit1 = makeEdit(this, "Edit1", "0", {29, 418, 33, 21});
    UpDown2 = new UpDownArrows(Qt::Horizontal, Edit1, 0, 2000, this);
    UpDown2->setObjectName("UpDown2");
    UpDown2->setGeometry(62, 418, 32, 21);
    Edit2 = makeEdit(this, "Edit2", "0", {101, 418, 33, 21});
    UpDown1 = new UpDownArrows(Qt::Vertical, Edit2, 0, 2000, this);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setGeometry(134, 418, 24, 21);
    connect(Edit1, &QLineEdit::textChanged, this, [this] { guarded([this] { Edit1Change(); }); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { guarded([this] { Edit2Change(); }); });

    RadioGroup3 = makeGroup(this, "RadioGroup3", "Автозапуск", {"Да", "Нет"},
                            {24, 444, 147, 52}, kActiveBorderColor);
    connect(RadioGroup3, &RadioGroup::clicked, this, [this] {
        if (!autostartFailure_) {
            guarded([this] { RadioGroup3Click(); });
            return;
        }
        try {
            RadioGroup3Click();
        } catch (...) {
            *autostartFailure_ = std::current_exception();
        }
    });

    Button2 = new QPushButton("save", this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(24, 499, 65, 25);
    Button3 = new QPushButton("load", this);
    Button3->setObjectName("Button3");
    Button3->setGeometry(96, 499, 67, 25);
    for (QPushButton* b : {Button2, Button3})
        b->setAutoDefault(false);
    connect(Button2, &QPushButton::clicked, this, [this] { guarded([this] { Button2Click(); }); });
    connect(Button3, &QPushButton::clicked, this, [this] { guarded([this] { Button3Click(); }); });

    QWidget* chain[] = {RadioGroup1->button(0), RadioGroup1->button(1), Edit1, Edit2, Edit3,
                        Button2, Button3, ScrollBar1, RadioGroup2->button(0), RadioGroup2->button(1),
                        RadioGroup3->button(0), RadioGroup3->button(1)};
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
    Button3Click();
}

void SettingsDialog::Button3Click()
{
    {
        ValueReader options = ValueReader::open(QString::fromLatin1(files::kOptions));
        for (int i = 0; i < 6; ++i)
            setColourValue(i, options.next());
        RadioGroup1->setItemIndex(0);
        Label8->setText(QStringLiteral("Интервал\nобновления\n(Реком.>100)"));
        Label8->adjustSize();
        Edit3->setText(QString::number(options.next()));
        RadioGroup1->setItemIndex(options.next());
        ScrollBar1->setValue(options.next());
        RadioGroup2->setItemIndex(options.next());
        selectAutostartFromLoad(options.next());
    }
    ValueReader position = ValueReader::open(QString::fromLatin1(files::kPosition));
    Edit1->setText(QString::number(position.next()));
    Edit2->setText(QString::number(position.next()));
}

void SettingsDialog::selectAutostartFromLoad(int index)
{
    // The registration runs inside the load, as a click does; when it fails,
    // the load ends there and the position is not read.
    std::exception_ptr failure;
    autostartFailure_ = &failure;
    RadioGroup3->setItemIndex(index);
    autostartFailure_ = nullptr;
    if (failure)
        std::rethrow_exception(failure);
}

void SettingsDialog::Button2Click()
{
    OptionsText options;
    for (size_t i = 0; i < colourValues_.size(); ++i)
        options.colours[i] = colourValues_[i];
    options.interval = Edit3->text();
    options.weekParity = RadioGroup1->itemIndex();
    options.opacity = ScrollBar1->value();
    options.weekend = RadioGroup2->itemIndex();
    options.autostart = RadioGroup3->itemIndex();
    // A failure here ends the save before the position is written.
    writeOptions(QString::fromLatin1(files::kOptions), options);
    writePosition(QString::fromLatin1(files::kPosition), Edit1->text(), Edit2->text());
}

void SettingsDialog::colourLabelClick(int i)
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

void SettingsDialog::RadioGroup3Click()
{
    switch (RadioGroup3->itemIndex()) {
    case 0:
        registerAutostart(QCoreApplication::applicationDirPath());
        break;
    case 1:
        unregisterAutostart();
        break;
    default:
        break;
    }
}

void SettingsDialog::Edit1Change()
{
    strToInt(Edit1->text());
}

void SettingsDialog::Edit2Change()
{
    strToInt(Edit2->text());
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        for (size_t i = 0; i < colourLabels_.size(); ++i) {
            // A press dragged off the label and let go elsewhere is no click.
            if (watched == colourLabels_[i] && colourLabels_[i]->rect().contains(at)) {
                guarded([this, i] { colourLabelClick(int(i)); });
                return true;
            }
        }
    }
    return SkinnedDialog::eventFilter(watched, event);
}

} // namespace dayloom
