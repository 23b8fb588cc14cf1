/*
 * Checks that the theme has the name before loading it, since a missing icon would otherwise come
 * back empty.
 */
#include "workbench/widgets/icons.h"

#include <QApplication>

namespace varno {

QIcon themeicon(const char* name, QStyle::StandardPixmap fallback) {
    const QString themed = QString::fromLatin1(name);
    if (QIcon::hasThemeIcon(themed)) return QIcon::fromTheme(themed);
    return QApplication::style()->standardIcon(fallback);
}

}  // namespace varno
