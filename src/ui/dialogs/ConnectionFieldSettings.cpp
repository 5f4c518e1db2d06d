/*
 * Sets up a line edit as one of the new-connection fields. Only the password field echoes
 * asterisks, every field takes its rule from ApplyFieldRule, and each field's hint serves as both
 * its tool tip and its status tip.
 */
#include "ui/dialogs/ConnectionFieldSettings.h"

#include "ui/controls/FieldRuleEdit.h"
#include "ui/controls/PasswordCharacterStyle.h"
#include "ui/controls/ValidatorEdit.h"

namespace orlith {
namespace {

QString HintOf(TTextField field) {
    switch (field) {
        case TTextField::ConnectionName:
            return QObject::tr("Connection name");
        case TTextField::FTPHost:
            return QObject::tr("Server host name or IP address");
        case TTextField::FTPUsername:
            return QObject::tr("Username for the FTP Server");
        case TTextField::FTPPassword:
            return QObject::tr("Password for the FTP Server");
        case TTextField::RemoteDirectory:
            return QObject::tr("Remote Directory for monitoring");
        case TTextField::TLSFingerprint:
            return QObject::tr(
                "SHA-256 fingerprint of the one server certificate trusted beyond the system's "
                "authorities; empty trusts none");
        case TTextField::SSHFingerprint:
            return QObject::tr(
                "SHA-256 fingerprint of the one host key trusted beyond ~/.ssh/known_hosts, as "
                "ssh-keygen -l prints it (SHA256:...); empty trusts none");
        // Fields without a hint get an empty one, which clears any tip left from an earlier use of
        // the edit.
        default:
            return {};
    }
}

}  // namespace

void ApplyConnectionFieldSettings(TValidatorEdit& edit, TTextField field) {
    const bool password = field == TTextField::FTPPassword;
    if (password) UseAsteriskPasswordCharacter(edit);
    // The echo mode is set either way, so an edit that once served as the password field shows its
    // text again.
    edit.setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    ApplyFieldRule(edit, field);
    const QString hint = HintOf(field);
    edit.setToolTip(hint);
    edit.setStatusTip(hint);
}

}  // namespace orlith
