#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <optional>

// A colour as the tags see it: an RGB value, the default colour, no colour,
// or a system colour that is taken at its current RGB when it is used.
class ColorValue
{
public:
    enum class Kind { Rgb, Default, None, System };

    ColorValue() = default; // the default colour
    ColorValue(const QColor &rgb) : m_kind(Kind::Rgb), m_rgb(rgb) { }
    static ColorValue defaultColor() { return ColorValue(); }
    static ColorValue none();
    static ColorValue system(QPalette::ColorRole role);

    Kind kind() const { return m_kind; }
    QPalette::ColorRole role() const { return m_role; }
    QColor rgb() const { return m_rgb; }

    friend bool operator==(const ColorValue &a, const ColorValue &b)
    {
        return a.m_kind == b.m_kind && (a.m_kind != Kind::Rgb || a.m_rgb.rgb() == b.m_rgb.rgb())
                && (a.m_kind != Kind::System || a.m_role == b.m_role);
    }
    friend bool operator!=(const ColorValue &a, const ColorValue &b) { return !(a == b); }

private:
    Kind m_kind = Kind::Default;
    QColor m_rgb;
    QPalette::ColorRole m_role = QPalette::NoRole;
};

namespace ColorCode {

// The RGB a colour stands for now: black for the default colour, white for no colour.
QColor rgb(const ColorValue &color);

// Six upper-case hexadecimal digits, red first, no '#': the default colour
// gives "000000", no colour "FFFFFF", a system colour its current RGB.
QString html(const ColorValue &color);

// True for text in the form html() writes.
bool isHtml(QStringView text);

// The reverse: exactly six characters, three two-digit hexadecimal numbers in either case.
std::optional<QColor> fromHtml(const QString &code);

} // namespace ColorCode
