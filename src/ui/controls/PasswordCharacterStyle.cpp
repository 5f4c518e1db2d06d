/*
 * Installs on one line edit a proxy style that answers the password-character hint with an
 * asterisk and passes every other hint to the base style.
 */
#include "ui/controls/PasswordCharacterStyle.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace orlith {
namespace {

class TAsteriskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

void UseAsteriskPasswordCharacter(QLineEdit& edit) {
    // When the edit already has this style, a repeated call returns at once; the style is parented
    // to the edit and so is deleted with it.
    if (dynamic_cast<TAsteriskStyle*>(edit.style()) != nullptr) return;
    auto* style = new TAsteriskStyle;
    style->setParent(&edit);
    edit.setStyle(style);
}

}  // namespace orlith
