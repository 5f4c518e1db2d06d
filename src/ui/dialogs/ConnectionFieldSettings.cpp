#include "ui/dialogs/ConnectionFieldSettings.h"

namespace orlith {
namespace {

QString HintOf(TTextField field) {
    switch (field) {
        case TTextField::ConnectionName:
            return QStringLiteral("Connection name");
        case TTextField::FTPHost:
            return QStringLiteral("Server host name or IP address");
        case TTextField::FTPUsername:
            return QStringLiteral("Username for the FTP Server");
        case TTextField::FTPPassword:
            return QStringLiteral("Password for the FTP Server");
        case TTextField::RemoteDirectory:
            return QStringLiteral("Remote Directory for monitoring");
        default:
            return {};
    }
}

}  // namespace

TFieldSettings ConnectionFieldSettings(TTextField field) {
    const TFieldRule& rule = FieldRule(field);
    return {field == TTextField::FTPPassword ? QChar(u'*') : QChar(),
            QString::fromUtf8(rule.Keys.data(), static_cast<qsizetype>(rule.Keys.size())),
            rule.Mode == TKeyMode::Allowed ? veUseKeysAllowed : veUseKeysForbidden,
            static_cast<int>(rule.MaxLength), HintOf(field)};
}

void ApplyFieldSettings(TValidatorEdit& edit, const TFieldSettings& settings) {
    if (settings.PasswordChar.isNull()) {
        edit.setEchoMode(QLineEdit::Normal);
        edit.setStyleSheet({});
    } else {
        edit.setEchoMode(QLineEdit::Password);
        edit.setStyleSheet(
            QStringLiteral("lineedit-password-character: %1").arg(settings.PasswordChar.unicode()));
    }
    edit.SetKeys(settings.Keys, settings.UseKeys);
    edit.setMaxLength(settings.MaxLength);
    edit.setToolTip(settings.Hint);
    edit.setStatusTip(settings.Hint);
}

}  // namespace orlith
