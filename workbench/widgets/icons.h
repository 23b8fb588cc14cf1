#pragma once
// Icons from the desktop's theme, with the style's own icon where the theme
// has none, so every button shows an image on any desktop.
#include <QIcon>
#include <QStyle>

namespace varno {

QIcon themeicon(const char* name, QStyle::StandardPixmap fallback);

}  // namespace varno
