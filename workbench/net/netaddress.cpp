/*
 * Turns outside text into the two ends of a connection: the environment's port setting into a
 * checked port number, and the masked address field into an IPv4 address or its shown form.
 */
#include "workbench/net/netaddress.h"

#include <QStringList>

#include "core/run/prompter.h"
#include "platform/numbertext.h"
#include "workbench/widgets/qtext.h"

namespace varno {

std::uint16_t serverport() {
    const QByteArray text = qgetenv("VARNO_PORT");
    if (text.isEmpty()) return kServerport;
    const std::optional<std::int32_t> port = parseint(text.toStdString());
    if (port && *port >= 1 && *port <= 65535) return static_cast<std::uint16_t>(*port);
    // The flag lasts as long as the process, so later calls with the same bad value fall back
    // silently.
    static bool told = false;
    if (!told) {
        told = true;
        prompter().message("VARNO_PORT \"" + text.toStdString() + "\" is no port from 1 to 65535; port " +
                           formatint(kServerport) + " is used.");
    }
    return kServerport;
}

std::optional<QHostAddress> connectaddress(const QString& text) {
    const QStringList groups = text.split(u'.');
    if (groups.size() != 4) return std::nullopt;
    quint32 address = 0;
    for (QString group : groups) {
        group.remove(u'_');
        group = group.trimmed();
        // Three digits at most also keep toInt far from overflow.
        if (group.isEmpty() || group.size() > 3) return std::nullopt;
        for (QChar c : group)
            if (c < u'0' || c > u'9') return std::nullopt;
        const int value = group.toInt();
        if (value > 255) return std::nullopt;
        address = (address << 8) | static_cast<quint32>(value);
    }
    return QHostAddress(address);
}

QString connecttoshown(const QString& text) {
    const std::optional<QHostAddress> address = connectaddress(text);
    return address ? address->toString() : text;
}

}  // namespace varno
