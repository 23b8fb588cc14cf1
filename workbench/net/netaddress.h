#pragma once
// Where the server listens and where a client connects: the port, which
// VARNO_PORT may override (tests, several servers on one machine), and the
// server's address as the Connect-to field holds it.
#include <QHostAddress>
#include <QString>
#include <cstdint>
#include <optional>

namespace varno {

inline constexpr std::uint16_t kServerport = 1024;

// VARNO_PORT when it is a whole number from 1 to 65535, else kServerport;
// a value that is no port is told once through the prompter.
std::uint16_t serverport();

// The address of four groups of up to three digits, each from 0 to 255,
// blanks and mask places around the digits ignored; none for any other text.
std::optional<QHostAddress> connectaddress(const QString& text);

// The Connect-to text as the boxes name the server: the address its groups
// make, "127.0.0.1" for a field showing "127.0  .0  .1  ", without the mask's
// blanks; any text that is no address as it stands.
QString connecttoshown(const QString& text);

}  // namespace varno
