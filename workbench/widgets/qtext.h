#pragma once
// Texts between the system's byte strings and the window's texts. Files and
// names are bytes; they are shown as UTF-8 where they are valid UTF-8, else
// as Latin-1, and what the user types is kept as UTF-8.
#include <QString>
#include <string>
#include <string_view>

namespace varno {

QString qtext(std::string_view bytes);
std::string bytes(const QString& text);

}  // namespace varno
