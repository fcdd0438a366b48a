/*
 * Builds the special colour kinds and converts any colour to RGB, to six hexadecimal digits and
 * back. The default and no-colour kinds give fixed black and white. A system colour is read from
 * the application palette at each conversion, so its result follows palette changes.
 */
#include "colorcode.h"

#include "grammar.h"

#include <QGuiApplication>

ColorValue ColorValue::none()
{
    ColorValue c;
    c.m_kind = Kind::None;
    return c;
}

ColorValue ColorValue::system(QPalette::ColorRole role)
{
    ColorValue c;
    c.m_kind = Kind::System;
    c.m_role = role;
    return c;
}

namespace ColorCode {

QColor rgb(const ColorValue &color)
{
    switch (color.kind()) {
    case ColorValue::Kind::Default: return QColor(0, 0, 0);
    case ColorValue::Kind::None: return QColor(255, 255, 255);
    case ColorValue::Kind::System: return QGuiApplication::palette().color(color.role());
    case ColorValue::Kind::Rgb: break;
    }
    return color.rgb();
}

QString html(const ColorValue &color)
{
    const QColor c = rgb(color);
    // Each component is padded to two digits: red 10, green 255, blue 0 give "0AFF00".
    return QStringLiteral("%1%2%3")
            .arg(c.red(), 2, 16, QLatin1Char('0'))
            .arg(c.green(), 2, 16, QLatin1Char('0'))
            .arg(c.blue(), 2, 16, QLatin1Char('0'))
            .toUpper();
}

bool isHtml(QStringView text)
{
    return Grammar::isHtmlColor(text);
}

std::optional<QColor> fromHtml(const QString &code)
{
    // A leading '#' makes seven characters and is rejected.
    if (code.size() != 6)
        return std::nullopt;
    int value[6];
    for (int i = 0; i < 6; ++i) {
        const char16_t c = code.at(i).unicode();
        value[i] = c >= '0' && c <= '9' ? c - '0'
                : c >= 'a' && c <= 'f'  ? c - 'a' + 10
                : c >= 'A' && c <= 'F'  ? c - 'A' + 10
                                        : -1;
        if (value[i] < 0)
            return std::nullopt;
    }
    // "0aFF00" gives 0×16+10 = 10, 255 and 0.
    return QColor(value[0] * 16 + value[1], value[2] * 16 + value[3], value[4] * 16 + value[5]);
}

} // namespace ColorCode
