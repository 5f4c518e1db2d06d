#include "ui/dialogs/NewConnectionDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QShowEvent>
#include <algorithm>

#include "ui/controls/BitCheckBox.h"
#include "ui/controls/FramedEdit.h"
#include "ui/controls/Palette.h"
#include "ui/controls/TextEditMenu.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/dialogs/ConnectionFieldSettings.h"

namespace orlith {
namespace {

constexpr QSize kClientSize{365, 283};
constexpr int kLabelLeft = 45;
constexpr int kFieldLeft = 160;
constexpr int kFieldWidth = 190;
constexpr int kTop = 10;
constexpr int kRowPitch = 20;
constexpr int kRowHeight = 19;
constexpr int kGlyphWidth = 13;
constexpr int kAnonymousRow = 2;
constexpr int kRecursiveRow = 6;
constexpr int kListingRow = 7;
constexpr int kInitialAddRow = 8;
constexpr int kTlsRow = 9;
constexpr int kFingerprintRow = 10;
constexpr int kTlsBoxWidth = 64;

struct TEditRow {
    const char* ObjectName;
    const char* Label;
    TTextField Field;
    int Row;
};
// One row each, top to bottom; the check boxes' rows lie between.
constexpr std::array<TEditRow, 5> kEditRows = {{
    {"edConnectionName", "Connection Name:", TTextField::ConnectionName, 0},
    {"edFTPServer", "FTP Host [:Port]:", TTextField::FTPHost, 1},
    {"edFTPUsername", "FTP Username:", TTextField::FTPUsername, 3},
    {"edFTPPassword", "FTP Password:", TTextField::FTPPassword, 4},
    {"edFTPDirectory", "Remote Directory:", TTextField::RemoteDirectory, 5},
}};

int RowTop(int row) {
    return kTop + row * kRowPitch;
}

QString Text(const TFramedEdit& edit) {
    return edit.Edit().text();
}

// A check box named like a field: its caption in the label column, its glyph at the
// left edge of the field column.
TBitCheckBox* LabelledCheckBox(QWidget* parent, const char* name, const QString& caption,
                               const QString& hint, int row) {
    auto* box = new TBitCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->SetCaption(caption);
    box->SetGlyphSide(TGlyphSide::Right);
    box->setToolTip(hint);
    // The box draws its caption one pixel in; this lines it up with the labels.
    box->setGeometry(kLabelLeft - 1, RowTop(row), kFieldLeft - kLabelLeft + 1 + kGlyphWidth,
                     kRowHeight);
    return box;
}

}  // namespace

TNewConnectionDialog::TNewConnectionDialog(TOrlith& engine, TImageButtonRegistry& registry,
                                           QWidget* parent)
    : TOkCancelDialog(registry, QStringLiteral("Create new connection"),
                      QStringLiteral("Cancel new connection"), parent),
      Engine(engine) {
    setObjectName(QStringLiteral("FrmNewServer"));
    setWindowTitle(QStringLiteral("Enter new conection FTP server settings"));
    setFixedSize(kClientSize);

    // Created in the order the Tab key walks.
    for (const TEditRow& row : kEditRows) {
        auto* label = new QLabel(QString::fromLatin1(row.Label), this);
        label->setGeometry(kLabelLeft, RowTop(row.Row), kFieldLeft - kLabelLeft, kRowHeight);
        if (row.Field == TTextField::FTPUsername) {
            Anonymous = LabelledCheckBox(
                this, "ckbFTPAnonymous", QStringLiteral("Anonymous:"),
                QStringLiteral("Login as anonymous user and use the default email adress as "
                               "password"),
                kAnonymousRow);
            connect(Anonymous, &TBitCheckBox::Clicked, this, [this] { ApplyAnonymousRule(true); });
        }
        auto* edit = new TFramedEdit(this);
        edit->setObjectName(QString::fromLatin1(row.ObjectName));
        edit->setGeometry(kFieldLeft, RowTop(row.Row), kFieldWidth, kRowHeight);
        ApplyConnectionFieldSettings(edit->Edit(), row.Field);
        UseTextEditMenu(edit->Edit());
        Edits[static_cast<std::size_t>(row.Field)] = edit;
    }
    Recursive = new TBitCheckBox(this);
    Recursive->setObjectName(QStringLiteral("ckbFTPRecursive"));
    Recursive->SetCaption(QStringLiteral("Recursive"));
    Recursive->setToolTip(QStringLiteral("Monitor remote directory recursively"));
    Recursive->setGeometry(kFieldLeft, RowTop(kRecursiveRow), kFieldWidth, kRowHeight);
    auto* listingLabel = new QLabel(QStringLiteral("Subdirectories:"), this);
    listingLabel->setGeometry(kLabelLeft, RowTop(kListingRow), kFieldLeft - kLabelLeft, kRowHeight);
    Listing = new QComboBox(this);
    Listing->setObjectName(QStringLiteral("cbListingMethod"));
    Listing->addItems({QStringLiteral("Automatic"), QStringLiteral("One recursive listing"),
                       QStringLiteral("Each directory on its own")});
    Listing->setToolTip(
        QStringLiteral("Automatic: one recursive listing, each directory on its own where the "
                       "server refuses, ignores or cuts short the recursive one"));
    Listing->setGeometry(kFieldLeft, RowTop(kListingRow), kFieldWidth, kRowHeight);
    listingLabel->setBuddy(Listing);
    connect(Recursive, &TBitCheckBox::Clicked, this,
            [this] { Listing->setEnabled(Recursive->Checked()); });
    InitialAdd = LabelledCheckBox(this, "ckbInitialAdd", QStringLiteral("Get initial content:"),
                                  QStringLiteral("Get initial directory content on first check "
                                                 "and assume all existing directory items as "
                                                 "\"Added\""),
                                  kInitialAddRow);
    InitialAdd->SetChecked(true);

    auto* tls = new QLabel(QStringLiteral("FTP over TLS:"), this);
    tls->setGeometry(kLabelLeft, RowTop(kTlsRow), kFieldLeft - kLabelLeft, kRowHeight);
    const struct {
        const char* Name;
        const char* Caption;
        const char* Hint;
    } modes[] = {
        {"ckbTlsOff", "Off", "Plain FTP: the password and the listings cross the network in clear"},
        {"ckbTlsExplicit", "Explicit",
         "AUTH TLS after the greeting, on the usual port; a server without TLS fails the check"},
        {"ckbTlsImplicit", "Implicit", "TLS from the first byte, usually on port 990"},
    };
    for (std::size_t i = 0; i < TlsModes.size(); ++i) {
        auto* box = new TBitCheckBox(this);
        box->setObjectName(QString::fromLatin1(modes[i].Name));
        box->SetCaption(QString::fromLatin1(modes[i].Caption));
        box->setToolTip(QString::fromLatin1(modes[i].Hint));
        box->setGeometry(kFieldLeft + static_cast<int>(i) * kTlsBoxWidth, RowTop(kTlsRow),
                         kTlsBoxWidth, kRowHeight);
        connect(box, &TBitCheckBox::Clicked, this,
                [this, i] { SetTlsMode(static_cast<std::uint8_t>(i)); });
        TlsModes[i] = box;
    }
    SetTlsMode(tmOff);
    auto* trusted = new QLabel(QStringLiteral("Fingerprint:"), this);
    trusted->setGeometry(kLabelLeft, RowTop(kFingerprintRow), kFieldLeft - kLabelLeft, kRowHeight);
    Fingerprint = new TFramedEdit(this);
    Fingerprint->setObjectName(QStringLiteral("edTLSFingerprint"));
    Fingerprint->setGeometry(kFieldLeft, RowTop(kFingerprintRow), kFieldWidth, kRowHeight);
    ApplyConnectionFieldSettings(Fingerprint->Edit(), TTextField::TLSFingerprint);
    UseTextEditMenu(Fingerprint->Edit());
    PlaceButtons(kClientSize.height() - 42);
}

void TNewConnectionDialog::SetTlsMode(std::uint8_t mode) {
    for (std::size_t i = 0; i < TlsModes.size(); ++i) TlsModes[i]->SetChecked(i == mode);
}

TFramedEdit& TNewConnectionDialog::FieldOf(TTextField field) const {
    if (field == TTextField::TLSFingerprint) return *Fingerprint;
    return *Edits[static_cast<std::size_t>(field)];
}

std::optional<TNewConnectionFields> TNewConnectionDialog::Ask() {
    if (Scripted.empty()) {
        exec();
        return Answer;
    }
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
    if (!event->spontaneous()) Reset();
    TOkCancelDialog::showEvent(event);
}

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
    Listing->setEnabled(false);
    SetTlsMode(tmOff);
    Fingerprint->Edit().clear();
    FieldOf(TTextField::ConnectionName).Edit().setFocus();
}

// An anonymous login sends "anonymous" and the e-mail address of the program options.
void TNewConnectionDialog::ApplyAnonymousRule(bool clearTexts) {
    const bool anonymous = Anonymous->Checked();
    TValidatorEdit& username = FieldOf(TTextField::FTPUsername).Edit();
    TValidatorEdit& password = FieldOf(TTextField::FTPPassword).Edit();
    for (TTextField field : {TTextField::FTPUsername, TTextField::FTPPassword}) {
        FieldOf(field).setEnabled(!anonymous);
        FieldOf(field).SetFrameColour(anonymous ? kDisabledFrameColour : kFrameColour);
    }
    if (anonymous) {
        username.setText(QStringLiteral("anonymous"));
        password.setText(QString::fromStdString(Engine.Preferences().AnonymousPassword()));
    } else if (clearTexts) {
        username.clear();
        password.clear();
    }
}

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
    Listing->setEnabled(fields.ScanRecursive);
    InitialAdd->SetChecked(fields.InitialAdd);
    SetTlsMode(fields.TLSMode);
    Fingerprint->Edit().setText(QString::fromStdString(fields.TLSFingerprint));
}

TNewConnectionFields TNewConnectionDialog::Typed() const {
    TNewConnectionFields fields;
    fields.ConnectionName = Text(FieldOf(TTextField::ConnectionName)).toStdString();
    fields.FTPHost = Text(FieldOf(TTextField::FTPHost)).toStdString();
    fields.Anonymous = Anonymous->Checked();
    fields.FTPUsername = Text(FieldOf(TTextField::FTPUsername)).toStdString();
    fields.FTPPassword = Text(FieldOf(TTextField::FTPPassword)).toStdString();
    fields.RemoteDirectory = Text(FieldOf(TTextField::RemoteDirectory)).toStdString();
    fields.ScanRecursive = Recursive->Checked();
    fields.ListingMethod = static_cast<TListingMethod>(
        std::clamp(Listing->currentIndex(), 0, static_cast<int>(kLastListingMethod)));
    fields.InitialAdd = InitialAdd->Checked();
    fields.TLSMode = TlsModes[tmImplicit]->Checked()   ? tmImplicit
                     : TlsModes[tmExplicit]->Checked() ? tmExplicit
                                                       : tmOff;
    fields.TLSFingerprint = Text(*Fingerprint).toStdString();
    return fields;
}

// The engine trims and normalises what it checks; the fields show that, refused or not.
void TNewConnectionDialog::Confirm() {
    TNewConnectionFields fields = Typed();
    TTextField refused = TTextField::ConnectionName;
    const bool accepted = Engine.AcceptNewConnectionFields(fields, &refused);
    const std::pair<TTextField, const std::string*> shown[] = {
        {TTextField::ConnectionName, &fields.ConnectionName},
        {TTextField::FTPHost, &fields.FTPHost},
        {TTextField::FTPUsername, &fields.FTPUsername},
        {TTextField::RemoteDirectory, &fields.RemoteDirectory},
        {TTextField::TLSFingerprint, &fields.TLSFingerprint},
    };
    for (const auto& [field, text] : shown)
        FieldOf(field).Edit().setText(QString::fromStdString(*text));
    if (!accepted) {
        FieldOf(refused).Edit().setFocus();
        return;
    }
    Answer = fields;
    accept();
}

}  // namespace orlith
