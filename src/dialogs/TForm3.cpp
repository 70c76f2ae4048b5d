/*
 * The about box: a SkinnedDialog of one picture, 191 by 91, with the close box at its top right.
 * It is built without timer or refresh, so opening it leaves the widget running.
 */
#include "TForm3.h"

#include "Colors.h"
#include "DialogParts.h"

#include <QLabel>

namespace dayloom {

namespace {

DialogLook aboutLook()
{
    DialogLook look;
    look.clientSize = QSize(191, 91);
    look.wholePicture = QStringLiteral("fon1");
    look.closeBox = QRect(165, 0, 26, 31);
    return look;
}

} // namespace

TForm3::TForm3(QWidget* parent)
    : SkinnedDialog(aboutLook(), nullptr, {}, parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("О программе"));
}

// Three labels in the button face colour, made at the first showing.
void TForm3::buildControls()
{
    const QColor face = colorFromStored(kButtonFaceColor);
    Label1 = makeLabel(this, "Label1", "Расписание", {41, 16, 100, 20}, dialogFont(16, true), face);
    Label2 = makeLabel(this, "Label2", "v1.9.0", {8, 40, 34, 16}, dialogFont(13), face);
    Label3 = makeLabel(this, "Label3", "Сделано с заботой об учениках", {3, 64, 184, 13},
                       dialogFont(11), face);
}

} // namespace dayloom
