#include "dialogs/AboutBox.h"

#include "version.h"

#include "art/Pictures.h"
#include "dialogs/DialogParts.h"
#include "ui/ErrorReporter.h"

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

AboutBox::AboutBox(QWidget* parent) : SkinnedDialog(aboutLook(), nullptr, {}, parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(tr("About"));
}

void AboutBox::buildControls()
{
    // The labels lie on the painted panel; light boxes of the button face
    // there look like holes in it, so they take the panel's own colour.
    const QColor panel = art::panelColor();
    const QColor text = art::panelTextColor();
    titleLabel_ = makeLabel(this, "Label1", tr("Timetable"), {41, 16, 100, 20}, dialogFont(16, true), panel);
    versionLabel_ = makeLabel(this, "Label2", "v" DAYLOOM_WIDGET_VERSION, {8, 40, 34, 16}, dialogFont(13), panel);
    creditLabel_ =
        makeLabel(this, "Label3", tr("Made with care for students"), {3, 64, 184, 13}, dialogFont(11), panel);
    for (QLabel* label : {titleLabel_, versionLabel_, creditLabel_})
        setLabelColors(label, text, panel);
}

} // namespace dayloom
