/*
 * Decodes bytes as UTF-8 and, after a decoding error, decodes the whole text again as Latin-1, so
 * one text never mixes the two.
 */
#include "workbench/widgets/qtext.h"

#include <QByteArray>
#include <QStringDecoder>

namespace varno {

QString qtext(std::string_view bytes) {
    const QByteArrayView view(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(view);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(view);
}

std::string bytes(const QString& text) { return text.toStdString(); }

}  // namespace varno
