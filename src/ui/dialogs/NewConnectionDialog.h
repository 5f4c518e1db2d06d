#pragma once

#include <array>
#include <deque>
#include <optional>

#include "core/FieldRules.h"
#include "engine/Orlith.h"
#include "ui/dialogs/OkCancelDialog.h"

class QComboBox;
class QFormLayout;

namespace orlith {

class TBitCheckBox;
class TFramedEdit;
class TImageButton;

// Asks for the essentials of a new connection: name, protocol, host with optional port,
// login (with a key file for SFTP), remote directory, whether subdirectories count and how
// they are listed, whether the first check reports what is already there, the TLS mode and
// a trusted certificate's fingerprint. OK holds the fields to the engine's checks; a refusal keeps
// the dialog open with the focus in the offending field. "Get initial content:" keeps the user's
// last choice; everything else starts empty on every show.
class TNewConnectionDialog : public TOkCancelDialog {
    Q_OBJECT

public:
    TNewConnectionDialog(TOrlith& engine, TMessageDialog& messages, QWidget* parent = nullptr);

    // Shows the dialog modally: the fields as the engine accepted them, nothing on Cancel.
    // The caller then creates the connection with TOrlith::NewConnection.
    std::optional<TNewConnectionFields> Ask();
    // Answers for the next Asks, taken in order instead of waiting: the fields are typed
    // in and OK is pressed, so a refusal shows and then reads as Cancel. Nothing is Cancel.
    void ScriptAnswer(std::optional<TNewConnectionFields> answer);

    // What the last OK accepted; empty until then and on every show.
    const std::optional<TNewConnectionFields>& Accepted() const { return Answer; }

protected:
    void Confirm() override;
    void showEvent(QShowEvent* event) override;

private:
    TFramedEdit* AddEditRow(QFormLayout& form, const char* name, const QString& label);
    QWidget* NewTlsModes();
    void AddKeyFileRow(QFormLayout& form);
    // A host typed with the other protocol's default port is given this one's.
    void ProposePort();
    // The other protocol's controls grey.
    void UpdateProtocolEnabling();
    void BrowseForKey();
    bool Sftp() const;
    void Reset();
    void ApplyAnonymousRule(bool clearTexts);
    void SetTlsMode(std::uint8_t mode);
    void TypeIn(const TNewConnectionFields& fields);
    TNewConnectionFields Typed() const;
    TFramedEdit& FieldOf(TTextField field) const;

    TOrlith& Engine;
    // The edits in the order of TTextField: name, host, user name, password, directory.
    std::array<TFramedEdit*, 5> Edits{};
    TBitCheckBox* Anonymous = nullptr;
    TBitCheckBox* Recursive = nullptr;
    // Items in TListingMethod's order; enabled while Recursive is checked.
    QComboBox* Listing = nullptr;
    TBitCheckBox* InitialAdd = nullptr;
    // Off, explicit, implicit: one of them checked.
    std::array<TBitCheckBox*, 3> TlsModes{};
    TFramedEdit* Fingerprint = nullptr;
    // Items in TProtocol's order.
    QComboBox* Protocol = nullptr;
    TFramedEdit* KeyFile = nullptr;
    TFramedEdit* HostKey = nullptr;
    TImageButton* BrowseKey = nullptr;
    std::optional<TNewConnectionFields> Answer;
    std::deque<std::optional<TNewConnectionFields>> Scripted;
};

}  // namespace orlith
