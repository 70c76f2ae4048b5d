// Opens one dialog with sample data files, for looking at it on a desktop:
//   dialog_preview settings|about|lessons|moods [--open-selector]
// Works in a fresh temporary folder and never touches the user's files. The
// sample lessons are the student's data: Russian in either language.

#include "data/LessonTable.h"
#include "data/MoodMarks.h"
#include "data/OptionsFile.h"
#include "dialogs/AboutBox.h"
#include "dialogs/LessonEditor.h"
#include "dialogs/MoodComboBox.h"
#include "dialogs/MoodEditor.h"
#include "dialogs/SettingsDialog.h"
#include "i18n/Translations.h"

#include "ui/ColorKey.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

using namespace dayloom;

namespace {

void writeSamples()
{
    // A fresh install's options with an interval of 100 seconds.
    Options options = Options::fresh();
    options.interval = QStringLiteral("100");
    options.weekParity = 1;
    writeOptions(QStringLiteral("opt.dat"), options);
    writePosition(QStringLiteral("poz.cfg"), QStringLiteral("737"), QStringLiteral("335"));

    LessonTableContent t;
    const QStringList week1[6] = {
        {"Математика", "Русский язык", "История", "Физкультура"},        // not interface text
        {"Физика", "Литература", "Английский язык", "Информатика"},      // not interface text
        {"Химия", "Алгебра", "Геометрия", "Биология"},                   // not interface text
        {"География", "Обществознание и право", "Музыка", "Технология"}, // not interface text
        {"Английский язык", "Физика", "Литература", ""},                 // not interface text
        {"ОБЖ", "Черчение", "", ""},                                     // not interface text
    };
    for (int d = 0; d < 5; ++d) {
        t.days[size_t(d)] = week1[d];
        t.days[size_t(d + 5)] = week1[(d + 1) % 5];
    }
    t.days[10] = week1[5];
    t.days[11] = {"Классный час", "ОБЖ"};         // not interface text
    t.caption1 = QStringLiteral("Первая неделя"); // not interface text
    t.caption2 = QStringLiteral("Вторая неделя"); // not interface text
    writeLessonTable(QStringLiteral("urok.dat"), t);

    MoodMarks marks;
    for (int k = 0; k < 24; ++k)
        marks[size_t(k)] = k % 13 == 12 ? -1 : k % 12;
    writeMoodMarks(QStringLiteral("smile.dat"), marks);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // In the language of the environment, as the widget program is.
    i18n::installTranslations();
    QApplication::setApplicationDisplayName(QCoreApplication::translate("dialog_preview", "Timetable"));
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    qputenv("XDG_CONFIG_HOME", QDir(dir.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    writeSamples();

    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("settings");
    const bool openSelector = argc > 2 && QByteArray(argv[2]) == "--open-selector";
    QTimer widgetTimer;
    MoodMarks marks{};
    const auto refresh = [] {};
    SkinnedDialog* dialog = nullptr;
    if (which == QLatin1String("about"))
        dialog = new AboutBox;
    else if (which == QLatin1String("lessons"))
        dialog = new LessonEditor(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, refresh);
    else if (which == QLatin1String("moods"))
        dialog = new MoodEditor(dayloom::DataFolder(QDir::currentPath()), marks, &widgetTimer, refresh);
    else
        dialog = new SettingsDialog(dayloom::DataFolder(QDir::currentPath()), &widgetTimer, refresh);

    if (auto* moods = qobject_cast<MoodEditor*>(dialog); moods && openSelector)
        QTimer::singleShot(800, moods, [moods] { moods->selector(14)->showPopup(); });
    setOpacity255(dialog, 255);
    dialog->exec();
    delete dialog;
    return 0;
}
