// The settings page's protocol choice and its SFTP group: the login's key file and the
// trusted host key.
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "core/FieldRules.h"
#include "core/ProtocolFields.h"
#include "core/Text.h"
#include "scan/SftpClient.h"
#include "ui/controls/FieldName.h"
#include "ui/controls/FieldRuleEdit.h"
#include "ui/controls/FileDialog.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/TextEditMenu.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/main/SettingsPage.h"
#include "ui/main/SettingsPageFields.h"

namespace orlith {

// The items' order is what currentIndex reports. UpdateProtocolEnabling compares that index with
// prSftp, and HostFactText takes it as the protocol, so reordering the items changes both.
QWidget* TSettingsPage::BuildProtocol() {
    auto* choice = new QWidget(this);
    auto* row = new QHBoxLayout(choice);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("Protocol:"), choice);
    Protocol = new QComboBox(choice);
    Protocol->setObjectName(QStringLiteral("cbProtocol"));
    Protocol->addItems({tr("FTP"), tr("SFTP (SSH)")});
    const QString hint =
        tr("FTP, with or without TLS, or SFTP over SSH; a host that names no "
           "port is reached on 21 for FTP and 22 for SFTP");
    Protocol->setToolTip(hint);
    Protocol->setStatusTip(hint);
    NameByLabel(*label, *Protocol);
    row->addWidget(label);
    row->addWidget(Protocol);
    // Connected only after the items are added, so filling the combo neither marks the page dirty
    // nor runs the enabling logic.
    connect(Protocol, &QComboBox::currentIndexChanged, this, &TSettingsPage::ProtocolChosen);
    return choice;
}

// Lays out four grid rows: key file with its browse button, trusted host key spanning two columns,
// the refused-key caption, and the refused-key field beside the trust button. It stores the
// widgets in members that UpdateProtocolEnabling and RefreshPresentedHostKey later show, hide and
// recolour.
QWidget* TSettingsPage::BuildSsh() {
    auto* group = new QGroupBox(tr("Security (SFTP)"), this);
    Ssh = group;
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(4);

    // A label beside each field: the column of filters has no height to spare.
    auto* keyLabel = new QLabel(tr("Private key file:"), group);
    grid->addWidget(keyLabel, 0, 0);
    KeyFile = new TValidatorEdit(group);
    ApplyFieldRule(*KeyFile, TTextField::SSHKeyFile);
    KeyFile->setObjectName(QStringLiteral("edSSHKeyFile"));
    NameByLabel(*keyLabel, *KeyFile);
    KeyFile->setToolTip(
        tr("The private key the login offers; the connection's password opens one with a "
           "passphrase and is then not sent. Empty: the password, else the keys of the "
           "running ssh-agent."));
    KeyFile->setStatusTip(tr("The private key file an SFTP login offers"));
    UseTextEditMenu(*KeyFile);
    // The frame, not the edit, goes into the grid, and KeyFileFrame is kept so the border can be
    // recoloured with the protocol.
    KeyFileFrame = Framed(KeyFile, group);
    BrowseKey = new TImageButton(SmallButtonFaces(), {0, 1, 2, 1, 2},
                                 {tr("Browse for private key file")}, group);
    grid->addWidget(KeyFileFrame, 0, 1);
    grid->addWidget(BrowseKey, 0, 2);

    auto* hostKeyLabel = new QLabel(tr("Trusted host key:"), group);
    grid->addWidget(hostKeyLabel, 1, 0);
    HostKey = new TValidatorEdit(group);
    ApplyFieldRule(*HostKey, TTextField::SSHFingerprint);
    HostKey->setObjectName(QStringLiteral("edSSHFingerprint"));
    NameByLabel(*hostKeyLabel, *HostKey);
    HostKey->setToolTip(tr(
        "A host key that ~/.ssh/known_hosts does not hold is accepted when it has exactly "
        "this SHA-256 fingerprint, as ssh-keygen -l prints it (SHA256:...). A refused check names "
        "the fingerprint; make sure it is the server's before you trust it."));
    HostKey->setStatusTip(
        tr("The SHA-256 fingerprint of the one host key trusted beyond known_hosts"));
    UseTextEditMenu(*HostKey);
    HostKeyFrame = Framed(HostKey, group);
    // Spans columns 1 and 2 because this row has no browse button, so the field lines up with the
    // key file field plus its button.
    grid->addWidget(HostKeyFrame, 1, 1, 1, 2);
    PresentedKey = NewPresentedLabel("lbPresentedHostKey", group);
    // One short line: a wrapped label asks the scrolled page for the height of its
    // narrowest width.
    PresentedKey->setWordWrap(false);
    PresentedKey->setText(tr("The last check refused this host key:"));
    grid->addWidget(PresentedKey, 2, 0, 1, 3);
    // A field rather than the label: the fingerprint is one long word the column cannot fit.
    PresentedKeyText = new QLineEdit(group);
    PresentedKeyText->setObjectName(QStringLiteral("edPresentedHostKey"));
    PresentedKeyText->setReadOnly(true);
    PresentedKeyText->setAccessibleName(tr("Refused host key"));
    PresentedKeyText->hide();
    TrustKey = NewTrustButton(
        tr("Trust this key: its fingerprint goes into the field, and Apply stores it"),
        "btnTrustHostKey", group);
    // The button beside the key, not under it: the column's last group has no row to spare.
    auto* refused = new QHBoxLayout;
    refused->addWidget(PresentedKeyText, 1);
    refused->addWidget(TrustKey);
    grid->addLayout(refused, 3, 0, 1, 3);
    // Only the field column takes extra width; the caption and button columns keep their natural
    // size.
    grid->setColumnStretch(1, 1);

    connect(KeyFile, &TValidatorEdit::Changed, this, [this] { MarkDirty(); });
    connect(BrowseKey, &TImageButton::clicked, this, &TSettingsPage::BrowseForKey);
    // Besides marking the page dirty, an edit here re-runs RefreshPresentedCertificate for the
    // connection selected in the engine's table.
    connect(HostKey, &TValidatorEdit::Changed, this, [this] {
        MarkDirty();
        RefreshPresentedCertificate(Engine.Table().SelectedConnection);
    });
    // Copies the fingerprint RefreshPresentedHostKey last stored, not the text shown in the
    // read-only field.
    connect(TrustKey, &TImageButton::clicked, this,
            [this] { HostKey->setText(PresentedKeyFingerprint); });
    return group;
}

void TSettingsPage::ProtocolChosen() {
    MarkDirty();
    UpdateProtocolEnabling();
}

// FTP-only controls are enabled only when SFTP is not chosen, and the SFTP group only when it is.
// The frames are recoloured in step because their style sheet ignores the enabled state. The
// listing method also needs ShownRecursive. The host fact is rewritten because the default port
// depends on the protocol.
void TSettingsPage::UpdateProtocolEnabling() {
    const bool sftp = Protocol->currentIndex() == prSftp;
    Security->setEnabled(!sftp);
    SetFrameEnabled(*TlsFingerprintFrame, !sftp);
    // An SFTP check walks the tree: there is no recursive listing to choose.
    ListingMethod->setEnabled(ShownRecursive && !sftp);
    Ssh->setEnabled(sftp);
    BrowseKey->setEnabled(sftp);
    for (QFrame* frame : {KeyFileFrame, HostKeyFrame}) SetFrameEnabled(*frame, sftp);
    // The combo index is passed straight on as the protocol number, so a host without a port shows
    // a different port for each choice.
    const QString fact = HostFactText(static_cast<std::uint8_t>(Protocol->currentIndex()));
    Facts[0]->setText(fact);
    Facts[0]->setStatusTip(fact);
    Facts[0]->setToolTip(fact);
}

// The port the check will use: the host's own, or the protocol's default.
QString TSettingsPage::HostFactText(std::uint8_t protocol) const {
    std::string host;
    std::int32_t port = 0;
    SplitHostPort(ShownHost, host, port, DefaultPort(protocol));
    return tr("Host: %1, port %2").arg(QString::fromStdString(host)).arg(port);
}

void TSettingsPage::BrowseForKey() {
    // Does nothing while the button is disabled, that is, whenever FTP is chosen.
    if (!BrowseKey->isEnabled()) return;
    const QString current = KeyFile->text();
    // An empty field starts the dialog in the user's ~/.ssh directory; otherwise it starts at the
    // current path.
    const QString start = current.isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh") : current;
    const QString picked =
        AskOpenFile(this, tr("Select Private Key File"), start, tr("All files (*)"));
    // A cancelled dialog returns an empty string, which leaves the field unchanged.
    if (!picked.isEmpty()) KeyFile->setText(picked);
}

// A null db clears the stored fingerprint. Otherwise the fingerprint is taken from the
// connection's error text. The caption, field and button show only when a fingerprint exists and
// differs from the trusted key field, so after Trust the row hides the next time this runs.
void TSettingsPage::RefreshPresentedHostKey(const TDb* db) {
    PresentedKeyFingerprint =
        db ? QString::fromStdString(RefusedHostKeyFingerprint(db->ErrorText)) : QString();
    const bool shown =
        !PresentedKeyFingerprint.isEmpty() && PresentedKeyFingerprint != HostKey->text();
    PresentedKeyText->setText(PresentedKeyFingerprint);
    // Moves the cursor back so the start of the fingerprint, not its end, shows in the narrow
    // field.
    PresentedKeyText->setCursorPosition(0);
    // The column rarely fits the whole fingerprint.
    PresentedKeyText->setToolTip(PresentedKeyFingerprint);
    PresentedKey->setVisible(shown);
    PresentedKeyText->setVisible(shown);
    TrustKey->setVisible(shown);
}

}  // namespace orlith
