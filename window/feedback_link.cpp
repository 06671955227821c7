#include "window/feedback_link.h"

#include <QUrl>

namespace brimvale {

namespace {

QString encodeField(const QString& value) {
    // "!" is a digit of the flags code and harmless in a query.
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "!"));
}

}  // namespace

QString feedbackLink(const QString& formAddress, const QString& seed, const QString& flags) {
    return formAddress + QStringLiteral("?entry.208169724&entry.797876205&entry.1838480000=") + encodeField(seed) +
           QStringLiteral("&entry.1506550796=") + encodeField(flags) + QStringLiteral("&entry.204646212");
}

}  // namespace brimvale
