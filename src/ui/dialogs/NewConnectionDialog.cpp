/*
 * Builds and runs the dialog for a new connection: a form of edits, check boxes and combo boxes
 * whose enabling follows the chosen protocol, the Anonymous box and the Recursive box. Ask either
 * runs the dialog modally or, while scripted answers are queued, resets the controls, types the
 * script in and confirms it. Confirm gathers the controls into a TNewConnectionFields through
 * Typed, lets the engine check them, writes the checked texts back into the edits, then accepts or
 * moves the focus to the refused field. Reset runs on each show by the program and on each
 * scripted Ask; UpdateProtocolEnabling and ApplyAnonymousRule keep the greyed controls and their
 * texts in step after each change.
 */
#include "ui/dialogs/NewConnectionDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "core/ProtocolFields.h"
#include "ui/controls/BitCheckBox.h"
#include "ui/controls/FieldName.h"
#include "ui/controls/FileDialog.h"
#include "ui/controls/FramedEdit.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/Palette.h"
#include "ui/controls/TextEditMenu.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/dialogs/ConnectionFieldSettings.h"

namespace orlith {
namespace {

// Lower bounds only: the constructor widens the width to the title's width and grows both to the
// layout's minimum size hint.
constexpr int kClientWidth = 365;
constexpr int kLeastClientHeight = 223;
// Pixel gaps between label and field column, between rows, around the page (the left margin is
// added after the logo strip) and above the button row.
constexpr int kLabelGap = 10;
constexpr int kRowGap = 3;
constexpr int kPageMargin = 12;
constexpr int kButtonsGap = 10;
// The listing choices stay whole in the open list; the closed box may shorten them.
constexpr int kListingShownCharacters = 12;

// One plain text row: the object name given to its edit, the label marked for translation under
// the dialog's context, and the TTextField slot the edit fills in Edits.
struct TEditRow {
    const char* ObjectName;
    const char* Label;
    TTextField Field;
};
// The five text rows in TTextField order; the constructor puts Protocol before the host, Anonymous
// before the user name and the key file row after the password.
constexpr std::array<TEditRow, 5> kEditRows = {{
    {"edConnectionName", QT_TRANSLATE_NOOP("orlith::TNewConnectionDialog", "Connection Name:"),
     TTextField::ConnectionName},
    {"edFTPServer", QT_TRANSLATE_NOOP("orlith::TNewConnectionDialog", "FTP Host [:Port]:"),
     TTextField::FTPHost},
    {"edFTPUsername", QT_TRANSLATE_NOOP("orlith::TNewConnectionDialog", "FTP Username:"),
     TTextField::FTPUsername},
    {"edFTPPassword", QT_TRANSLATE_NOOP("orlith::TNewConnectionDialog", "FTP Password:"),
     TTextField::FTPPassword},
    {"edFTPDirectory", QT_TRANSLATE_NOOP("orlith::TNewConnectionDialog", "Remote Directory:"),
     TTextField::RemoteDirectory},
}};

QString Text(const TFramedEdit& edit) {
    return edit.Edit().text();
}

// An empty caption leaves the naming to a label in front, as AddCheckBoxRow does.
TBitCheckBox* NewCheckBox(QWidget* parent, const char* name, const QString& caption,
                          const QString& hint) {
    auto* box = new TBitCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->SetCaption(caption);
    box->setToolTip(hint);
    return box;
}

// A check box named by the label in front of it: the glyph stands in the field column.
TBitCheckBox* AddCheckBoxRow(QFormLayout& form, const char* name, const QString& label,
                             const QString& hint) {
    QWidget* parent = form.parentWidget();
    TBitCheckBox* box = NewCheckBox(parent, name, {}, hint);
    auto* caption = new QLabel(label, parent);
    NameByLabel(*caption, *box);
    form.addRow(caption, box);
    return box;
}

}  // namespace

TNewConnectionDialog::TNewConnectionDialog(TOrlith& engine, TMessageDialog& messages,
                                           QWidget* parent)
    : TOkCancelDialog(messages, tr("Create new connection"), tr("Cancel new connection"), parent),
      Engine(engine) {
    setObjectName(QStringLiteral("FrmNewServer"));
    setWindowTitle(tr("Enter new connection FTP server settings"));
    // The stretch below the form takes any height beyond the rows, so the button row stays at the
    // bottom of the fixed-size window.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kLogoWidth + kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setHorizontalSpacing(kLabelGap);
    form->setVerticalSpacing(kRowGap);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    page->addLayout(form);
    page->addStretch(1);
    page->addSpacing(kButtonsGap);
    page->addLayout(NewButtonRow());

    // Rows in the order the Tab key walks.
    for (const TEditRow& row : kEditRows) {
        // Its click runs the rule with clearing, so unchecking empties the user name and password
        // it filled.
        if (row.Field == TTextField::FTPUsername) {
            Anonymous =
                AddCheckBoxRow(*form, "ckbFTPAnonymous", tr("Anonymous:"),
                               tr("Login as anonymous user and use the default email adress as "
                                  "password"));
            connect(Anonymous, &TBitCheckBox::Clicked, this, [this] { ApplyAnonymousRule(true); });
        }
        if (row.Field == TTextField::FTPHost) {
            Protocol = new QComboBox(this);
            Protocol->setObjectName(QStringLiteral("cbProtocol"));
            Protocol->addItems({tr("FTP"), tr("SFTP (SSH)")});
            Protocol->setToolTip(tr("FTP, with or without TLS, or SFTP over SSH"));
            auto* caption = new QLabel(tr("Protocol:"), this);
            NameByLabel(*caption, *Protocol);
            form->addRow(caption, Protocol);
            // This signal also fires when Reset or TypeIn set the index, so every change greys the
            // other protocol's controls.
            connect(Protocol, &QComboBox::currentIndexChanged, this,
                    &TNewConnectionDialog::UpdateProtocolEnabling);
            // Only a person's choice proposes a port: a scripted host stays as written.
            connect(Protocol, &QComboBox::activated, this, &TNewConnectionDialog::ProposePort);
        }
        // tr looks the label up under this class's context, the same context it was marked with in
        // kEditRows.
        TFramedEdit* edit = AddEditRow(*form, row.ObjectName, tr(row.Label));
        ApplyConnectionFieldSettings(edit->Edit(), row.Field);
        // Indexed by the TTextField value, the same cast FieldOf uses to find these five.
        Edits[static_cast<std::size_t>(row.Field)] = edit;
        // Added inside the loop so the key file row, and the Tab order, follow the password
        // directly.
        if (row.Field == TTextField::FTPPassword) AddKeyFileRow(*form);
    }
    Recursive = NewCheckBox(this, "ckbFTPRecursive", tr("Recursive"),
                            tr("Monitor remote directory recursively"));
    form->addRow(QString(), Recursive);
    Listing = new QComboBox(this);
    Listing->setObjectName(QStringLiteral("cbListingMethod"));
    Listing->addItems(
        {tr("Automatic"), tr("One recursive listing"), tr("Each directory on its own")});
    Listing->setToolTip(
        tr("Automatic: one recursive listing, each directory on its own where the "
           "server refuses, ignores or cuts short the recursive one"));
    Listing->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Listing->setMinimumContentsLength(kListingShownCharacters);
    form->addRow(tr("Subdirectories:"), Listing);
    // Recursive decides whether Listing is enabled, together with the protocol, in
    // UpdateProtocolEnabling.
    connect(Recursive, &TBitCheckBox::Clicked, this, &TNewConnectionDialog::UpdateProtocolEnabling);
    InitialAdd = AddCheckBoxRow(*form, "ckbInitialAdd", tr("Get initial content:"),
                                tr("Get initial directory content on first check "
                                   "and assume all existing directory items as "
                                   "\"Added\""));
    // Checked here once; Reset leaves it alone, so the user's last choice carries over to the next
    // show.
    InitialAdd->SetChecked(true);
    form->addRow(tr("FTP over TLS:"), NewTlsModes());
    Fingerprint = AddEditRow(*form, "edTLSFingerprint", tr("Fingerprint:"));
    ApplyConnectionFieldSettings(Fingerprint->Edit(), TTextField::TLSFingerprint);
    HostKey = AddEditRow(*form, "edSSHFingerprint", tr("SSH Host Key:"));
    ApplyConnectionFieldSettings(HostKey->Edit(), TTextField::SSHFingerprint);
    // For example, a title wider than kClientWidth makes the window that wide; a form taller than
    // kLeastClientHeight makes it that tall.
    setFixedSize(QSize(std::max(kClientWidth, TitleWidth()), kLeastClientHeight)
                     .expandedTo(minimumSizeHint()));
}

TFramedEdit* TNewConnectionDialog::AddEditRow(QFormLayout& form, const char* name,
                                              const QString& label) {
    auto* edit = new TFramedEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    // The framed edit is fixed at its inner edit's preferred height plus two pixels, so the form
    // never stretches it vertically.
    edit->setFixedHeight(edit->Edit().sizeHint().height() + 2);
    UseTextEditMenu(edit->Edit());
    auto* caption = new QLabel(label, this);
    NameByLabel(*caption, edit->Edit());
    form.addRow(caption, edit);
    return edit;
}

// Three check boxes that behave as one choice: each click hands its index to SetTlsMode, which
// checks only that box. The captions follow the Off, explicit, implicit order that Typed reads
// through TlsModes[tmExplicit] and TlsModes[tmImplicit].
QWidget* TNewConnectionDialog::NewTlsModes() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* Name;
        const char* Caption;
        const char* Hint;
    } modes[] = {
        {"ckbTlsOff", QT_TR_NOOP("Off"),
         QT_TR_NOOP("Plain FTP: the password and the listings cross the network in clear")},
        {"ckbTlsExplicit", QT_TR_NOOP("Explicit"),
         QT_TR_NOOP("AUTH TLS after the greeting, on the usual port; a server without TLS fails "
                    "the check")},
        {"ckbTlsImplicit", QT_TR_NOOP("Implicit"),
         QT_TR_NOOP("TLS from the first byte, usually on port 990")},
    };
    for (std::size_t i = 0; i < TlsModes.size(); ++i) {
        TBitCheckBox* box =
            NewCheckBox(row, modes[i].Name, tr(modes[i].Caption), tr(modes[i].Hint));
        // Three in a row fit the field column only at their captions' width.
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        layout->addWidget(box);
        connect(box, &TBitCheckBox::Clicked, this,
                [this, i] { SetTlsMode(static_cast<std::uint8_t>(i)); });
        TlsModes[i] = box;
    }
    layout->addStretch(1);
    // The row starts with Off checked.
    SetTlsMode(tmOff);
    return row;
}

// Checks the box at mode and clears the others, so clicking an already checked box leaves it
// checked. A mode of 3 or more clears all three, which Typed then reads as Off.
void TNewConnectionDialog::SetTlsMode(std::uint8_t mode) {
    for (std::size_t i = 0; i < TlsModes.size(); ++i) TlsModes[i]->SetChecked(i == mode);
}

// The three fields outside kEditRows have their own members; any other field indexes Edits and
// must be one of the five row fields.
TFramedEdit& TNewConnectionDialog::FieldOf(TTextField field) const {
    if (field == TTextField::TLSFingerprint) return *Fingerprint;
    if (field == TTextField::SSHKeyFile) return *KeyFile;
    if (field == TTextField::SSHFingerprint) return *HostKey;
    return *Edits[static_cast<std::size_t>(field)];
}

// Without a script, exec runs modally; Answer then holds what Confirm accepted, or stays empty
// after Cancel because the show's Reset cleared it. With a script, the front entry is used up: an
// empty entry returns empty, and a filled one is typed in and confirmed, so a refused one also
// returns empty.
std::optional<TNewConnectionFields> TNewConnectionDialog::Ask() {
    if (Scripted.empty()) {
        exec();
        return Answer;
    }
    // Copied out before pop_front destroys the front element.
    const std::optional<TNewConnectionFields> script = Scripted.front();
    Scripted.pop_front();
    Reset();
    if (script) {
        TypeIn(*script);
        Confirm();
    }
    return Answer;
}

void TNewConnectionDialog::ScriptAnswer(std::optional<TNewConnectionFields> answer) {
    Scripted.push_back(std::move(answer));
}

void TNewConnectionDialog::showEvent(QShowEvent* event) {
    // A show sent by the window system, such as restoring a minimised window, keeps what was
    // typed; only a show by the program starts afresh.
    if (!event->spontaneous()) Reset();
    TOkCancelDialog::showEvent(event);
}

// Anonymous is unchecked and its rule applied before the user name and password are cleared, and
// Protocol is set before the enabling is updated.
void TNewConnectionDialog::Reset() {
    Answer.reset();
    FieldOf(TTextField::ConnectionName).Edit().clear();
    FieldOf(TTextField::FTPHost).Edit().clear();
    Anonymous->SetChecked(false);
    ApplyAnonymousRule(false);
    FieldOf(TTextField::FTPUsername).Edit().clear();
    FieldOf(TTextField::FTPPassword).Edit().clear();
    FieldOf(TTextField::RemoteDirectory).Edit().clear();
    Recursive->SetChecked(false);
    Listing->setCurrentIndex(static_cast<int>(TListingMethod::Automatic));
    SetTlsMode(tmOff);
    Fingerprint->Edit().clear();
    Protocol->setCurrentIndex(prFtp);
    KeyFile->Edit().clear();
    HostKey->Edit().clear();
    // Needed even after setting the index: setCurrentIndex emits nothing when FTP was already
    // chosen, and Listing must still follow the unchecked Recursive.
    UpdateProtocolEnabling();
    FieldOf(TTextField::ConnectionName).Edit().setFocus();
}

// An anonymous login sends "anonymous" and the e-mail address of the program options.
void TNewConnectionDialog::ApplyAnonymousRule(bool clearTexts) {
    const bool anonymous = Anonymous->Checked() && !Sftp();
    TValidatorEdit& username = FieldOf(TTextField::FTPUsername).Edit();
    TValidatorEdit& password = FieldOf(TTextField::FTPPassword).Edit();
    for (TTextField field : {TTextField::FTPUsername, TTextField::FTPPassword}) {
        FieldOf(field).setEnabled(!anonymous);
        FieldOf(field).SetFrameColour(anonymous ? Colours().DisabledFrame : Colours().Frame);
    }
    if (anonymous) {
        username.setText(QStringLiteral("anonymous"));
        password.setText(QString::fromStdString(Engine.Preferences().AnonymousPassword()));
    } else if (clearTexts) {
        username.clear();
        password.clear();
    }
}

// Anonymous is set and its rule applied before the credentials, which are typed only for a
// non-anonymous login, so the rule's filled texts stand.
void TNewConnectionDialog::TypeIn(const TNewConnectionFields& fields) {
    FieldOf(TTextField::ConnectionName)
        .Edit()
        .setText(QString::fromStdString(fields.ConnectionName));
    FieldOf(TTextField::FTPHost).Edit().setText(QString::fromStdString(fields.FTPHost));
    Anonymous->SetChecked(fields.Anonymous);
    ApplyAnonymousRule(true);
    if (!fields.Anonymous) {
        FieldOf(TTextField::FTPUsername).Edit().setText(QString::fromStdString(fields.FTPUsername));
        FieldOf(TTextField::FTPPassword).Edit().setText(QString::fromStdString(fields.FTPPassword));
    }
    FieldOf(TTextField::RemoteDirectory)
        .Edit()
        .setText(QString::fromStdString(fields.RemoteDirectory));
    Recursive->SetChecked(fields.ScanRecursive);
    Listing->setCurrentIndex(static_cast<int>(fields.ListingMethod));
    InitialAdd->SetChecked(fields.InitialAdd);
    SetTlsMode(fields.TLSMode);
    Fingerprint->Edit().setText(QString::fromStdString(fields.TLSFingerprint));
    // Capped at kLastProtocol, so a stored value of 7 picks the last protocol. The index change
    // may already grey controls before the key file and host key are typed; the final call below
    // runs in any case.
    Protocol->setCurrentIndex(std::min<int>(fields.Protocol, kLastProtocol));
    KeyFile->Edit().setText(QString::fromStdString(fields.SSHKeyFile));
    HostKey->Edit().setText(QString::fromStdString(fields.SSHFingerprint));
    UpdateProtocolEnabling();
}

// Reads every control, then blanks what belongs to the protocol not chosen.
TNewConnectionFields TNewConnectionDialog::Typed() const {
    TNewConnectionFields fields;
    fields.ConnectionName = Text(FieldOf(TTextField::ConnectionName)).toStdString();
    fields.FTPHost = Text(FieldOf(TTextField::FTPHost)).toStdString();
    fields.Anonymous = Anonymous->Checked();
    fields.FTPUsername = Text(FieldOf(TTextField::FTPUsername)).toStdString();
    fields.FTPPassword = Text(FieldOf(TTextField::FTPPassword)).toStdString();
    fields.RemoteDirectory = Text(FieldOf(TTextField::RemoteDirectory)).toStdString();
    fields.ScanRecursive = Recursive->Checked();
    // Clamped, so an empty box's index of -1 reads as index 0.
    fields.ListingMethod = static_cast<TListingMethod>(
        std::clamp(Listing->currentIndex(), 0, static_cast<int>(kLastListingMethod)));
    fields.InitialAdd = InitialAdd->Checked();
    // Implicit is tested first, then explicit; with none checked the mode reads as Off.
    fields.TLSMode = TlsModes[tmImplicit]->Checked()   ? tmImplicit
                     : TlsModes[tmExplicit]->Checked() ? tmExplicit
                                                       : tmOff;
    fields.TLSFingerprint = Text(*Fingerprint).toStdString();
    fields.Protocol = static_cast<std::uint8_t>(Protocol->currentIndex());
    fields.SSHKeyFile = Text(*KeyFile).toStdString();
    fields.SSHFingerprint = Text(*HostKey).toStdString();
    // The greyed controls keep what was typed in them, but speak for the other protocol.
    if (Sftp()) {
        fields.Anonymous = false;
        fields.TLSMode = tmOff;
        fields.TLSFingerprint.clear();
    } else {
        fields.SSHKeyFile.clear();
        fields.SSHFingerprint.clear();
    }
    return fields;
}

// The engine trims and normalises what it checks; the fields show that, refused or not.
void TNewConnectionDialog::Confirm() {
    TNewConnectionFields fields = Typed();
    // If the engine names no field, the focus falls on the connection name.
    TTextField refused = TTextField::ConnectionName;
    const bool accepted = Engine.AcceptNewConnectionFields(fields, &refused);
    // Every text except the password is written back as the engine left it, whether or not it
    // accepted.
    const std::pair<TTextField, const std::string*> shown[] = {
        {TTextField::ConnectionName, &fields.ConnectionName},
        {TTextField::FTPHost, &fields.FTPHost},
        {TTextField::FTPUsername, &fields.FTPUsername},
        {TTextField::RemoteDirectory, &fields.RemoteDirectory},
        {TTextField::TLSFingerprint, &fields.TLSFingerprint},
        {TTextField::SSHKeyFile, &fields.SSHKeyFile},
        {TTextField::SSHFingerprint, &fields.SSHFingerprint},
    };
    for (const auto& [field, text] : shown)
        FieldOf(field).Edit().setText(QString::fromStdString(*text));
    if (!accepted) {
        FieldOf(refused).Edit().setFocus();
        return;
    }
    // Answer is set only on acceptance; accept ends exec, and a scripted Ask returns it.
    Answer = fields;
    accept();
}

// Built like AddEditRow, but inside a row widget so the browse button sits right of the edit,
// which takes all spare width.
void TNewConnectionDialog::AddKeyFileRow(QFormLayout& form) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kRowGap);
    KeyFile = new TFramedEdit(row);
    KeyFile->setObjectName(QStringLiteral("edSSHKeyFile"));
    KeyFile->setFixedHeight(KeyFile->Edit().sizeHint().height() + 2);
    ApplyConnectionFieldSettings(KeyFile->Edit(), TTextField::SSHKeyFile);
    UseTextEditMenu(KeyFile->Edit());
    BrowseKey = new TImageButton(SmallButtonFaces(), {0, 1, 2, 1, 2},
                                 {tr("Browse for private key file")}, row);
    layout->addWidget(KeyFile, 1);
    layout->addWidget(BrowseKey);
    auto* caption = new QLabel(tr("Key File:"), this);
    NameByLabel(*caption, KeyFile->Edit());
    form.addRow(caption, row);
    connect(BrowseKey, &TImageButton::clicked, this, &TNewConnectionDialog::BrowseForKey);
}

bool TNewConnectionDialog::Sftp() const {
    return Protocol->currentIndex() == prSftp;
}

// Only the activated signal calls this, so a port is proposed after the user picks a protocol and
// never after Reset or TypeIn.
void TNewConnectionDialog::ProposePort() {
    TValidatorEdit& host = FieldOf(TTextField::FTPHost).Edit();
    const auto protocol = static_cast<std::uint8_t>(Protocol->currentIndex());
    host.setText(QString::fromStdString(HostForProtocol(host.text().toStdString(), protocol)));
}

// Under SFTP a checked Anonymous is unchecked and its rule applied with clearing, so the filled
// anonymous login goes.
void TNewConnectionDialog::UpdateProtocolEnabling() {
    const bool sftp = Sftp();
    Anonymous->setEnabled(!sftp);
    if (sftp && Anonymous->Checked()) {
        Anonymous->SetChecked(false);
        ApplyAnonymousRule(true);
    }
    for (TBitCheckBox* box : TlsModes) box->setEnabled(!sftp);
    for (TFramedEdit* edit : {Fingerprint, KeyFile, HostKey}) {
        // (edit != Fingerprint) == sftp: for Fingerprint under FTP it is false == false, true; for
        // KeyFile and HostKey under SFTP it is true == true, true; every other case is false.
        const bool enabled = (edit != Fingerprint) == sftp;
        edit->setEnabled(enabled);
        edit->SetFrameColour(enabled ? Colours().Frame : Colours().DisabledFrame);
    }
    BrowseKey->setEnabled(sftp);
    // An SFTP check walks the tree: there is no recursive listing to choose.
    Listing->setEnabled(Recursive->Checked() && !sftp);
}

// Returns at once while the button is greyed.
void TNewConnectionDialog::BrowseForKey() {
    if (!BrowseKey->isEnabled()) return;
    const QString current = Text(*KeyFile);
    // An empty key file starts the browse in the .ssh folder of the home directory; otherwise it
    // starts at the typed path.
    const QString start = current.isEmpty() ? QDir::homePath() + QStringLiteral("/.ssh") : current;
    const QString picked =
        AskOpenFile(this, tr("Select Private Key File"), start, tr("All files (*)"));
    // A cancelled pick comes back empty and leaves the edit as it was.
    if (!picked.isEmpty()) KeyFile->Edit().setText(picked);
}

}  // namespace orlith
