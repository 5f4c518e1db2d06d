#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "core/FieldRules.h"
#include "ui/dialogs/OkCancelDialog.h"

class QLabel;

namespace orlith {

class TFramedEdit;

// Asks for one line of text, such as a connection's new name or password. The field is
// set up as the new-connection dialog's field of the same kind; OK hands the text to a
// callback, which shows its own refusal and returns false to keep the dialog open.
class TTextEntryDialog : public TOkCancelDialog {
    Q_OBJECT

public:
    using TAccept = std::function<bool(const std::string&)>;

    TTextEntryDialog(TMessageDialog& messages, QWidget* parent = nullptr);

    // Shows the dialog modally; true when accept took the text.
    bool Ask(const QString& caption, const QString& prompt, const QString& text, TTextField field,
             TAccept accept);
    // Answers for the next Asks, taken in order instead of waiting: the text is typed in
    // and OK is pressed, so a refusal shows and then reads as Cancel. Nothing is Cancel.
    void ScriptAnswer(std::optional<QString> text);

    // Fills the dialog for a question without showing it.
    void Prepare(const QString& caption, const QString& prompt, const QString& text,
                 TTextField field, TAccept accept);

protected:
    void Confirm() override;

private:
    void FitToPrompt();

    QLabel* Prompt;
    TFramedEdit* Field;
    TAccept Accept;
    std::deque<std::optional<QString>> Scripted;
};

}  // namespace orlith
