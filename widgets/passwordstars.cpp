#include "passwordstars.h"

#include <QApplication>
#include <QLineEdit>
#include <QProxyStyle>

namespace {

// The desktop's style with one hint changed. A style sheet would do the same
// but brings the style sheet engine into every paint of the field.
class StarMaskStyle : public QProxyStyle
{
public:
    StarMaskStyle() : QProxyStyle(QApplication::style()->name()) { }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void showPasswordAsStars(QLineEdit *edit)
{
    auto style = new StarMaskStyle;
    style->setParent(edit);
    edit->setStyle(style);
}
