#pragma once
// Every picture of both programs, drawn by this project. The widget, the mood
// mark editor and the updater share this one set under the same numbers.
// Pictures shown on colour-keyed windows have hard edges: each pixel is fully
// opaque or fully transparent, so no pixel blends with the key colour.

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace dayloom::art {

// Mood picture n, 0..10 faces and small symbols, 11 empty; 28 x 28, drawing
// kept in the top 24 rows (the widget shows 28 x 24). Throws ResourceError
// for any other n.
QPixmap moodPicture(int n);
inline constexpr int kMoodPictureCount = 12;

// The program icon: tray and window icon, 16, 32 and 48 pixels.
QIcon appIcon();
// The updater's icon.
QIcon updaterIcon();

// The tray menu items, in menu order.
enum class MenuPicture { Settings, Move, Lessons, Moods, Bells, Refresh, Update, About, Close, History };
inline constexpr MenuPicture kMenuPictures[] = {
    MenuPicture::Settings, MenuPicture::Move,   MenuPicture::Lessons, MenuPicture::Moods, MenuPicture::Bells,
    MenuPicture::Refresh,  MenuPicture::Update, MenuPicture::About,   MenuPicture::Close, MenuPicture::History};

// 16 x 16 picture of a tray menu item. Throws ResourceError for a value
// outside the enumeration.
QPixmap menuPicture(MenuPicture item);

// The two move-mode pictures (16 x 16), shown on the move item once it was switched.
enum class MoveModePicture { On, Off };
// Throws ResourceError for a value outside the enumeration.
QPixmap moveModePicture(MoveModePicture state);

// The dialog skins, by name, magenta (255, 0, 255) where the window is see-through:
// "fon2up" 185x20, "fon2" 185x1, "fon2down" 185x20 (settings),
// "fon1" 191x91 (about box), "fo2up" 339x20, "fo2" 339x1, "fo2down" 339x20
// (mood mark editor), "upgrade" 186x151 (updater panel, fuchsia surround).
// Throws ResourceError for an unknown name.
QImage skin(const QString& name);

// The flat body colour of every dialog skin: opaque controls filled with it
// sit on the painted panel without a seam.
QColor panelColor();
// Dark text on that panel.
QColor panelTextColor();

// The close picture: a red cross, 25 x 25, transparent around the cross.
QPixmap closePicture();

// The lesson editor's tab pictures (16 x 16): 0 = Roman I, 1 = Roman II.
QPixmap tabPicture(int index);

} // namespace dayloom::art
