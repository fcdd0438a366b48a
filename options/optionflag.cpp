/*
 * Converts a browser option between its stored text and a flag; missing or non-numeric text gives
 * the caller's default.
 */
#include "optionflag.h"

namespace OptionFlag {

bool read(const std::optional<QString> &text, bool byDefault)
{
    if (!text)
        return byDefault;
    bool ok = false;
    const int n = text->toInt(&ok, 10);
    return ok ? n != 0 : byDefault;
}

QString text(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace OptionFlag
