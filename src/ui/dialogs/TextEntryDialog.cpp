/*
 * Asks for one line of text in a small modal dialog. Prepare sets the title, the prompt, the
 * window width, the field's settings and its text, stores the accept callback, and resets the
 * result to Rejected. Ask then either runs the dialog modally or types in the next scripted answer
 * and presses OK. Confirm accepts only when the callback takes the text; otherwise focus returns
 * to the field.
 */
#include "ui/dialogs/TextEntryDialog.h"

#include <QLabel>
#include <algorithm>

#include "ui/controls/FieldName.h"
#include "ui/controls/FramedEdit.h"
#include "ui/controls/TextEditMenu.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/dialogs/ConnectionFieldSettings.h"

namespace orlith {
namespace {

constexpr QSize kClientSize{260, 138};
constexpr int kLeft = 45;
constexpr int kRightMargin = 18;
constexpr int kPromptTop = 14;
constexpr int kFieldTop = 38;
constexpr int kFieldHeight = 21;

}  // namespace

TTextEntryDialog::TTextEntryDialog(TMessageDialog& messages, QWidget* parent)
    : TOkCancelDialog(messages, tr("Apply changes"), tr("Cancel changes"), parent),
      Prompt(new QLabel(this)),
      Field(new TFramedEdit(this)) {
    setObjectName(QStringLiteral("FrmEditDialog"));
    Prompt->setObjectName(QStringLiteral("Label1"));
    Prompt->move(kLeft, kPromptTop);
    Field->setObjectName(QStringLiteral("edit1"));
    UseTextEditMenu(Field->Edit());
    FitToPrompt();
}

// The window widens for a prompt that the font makes longer than the design's line.
void TTextEntryDialog::FitToPrompt() {
    Prompt->adjustSize();
    const int width =
        std::max({kClientSize.width(), kLeft + Prompt->width() + kRightMargin, TitleWidth()});
    setFixedSize(width, kClientSize.height());
    Field->setGeometry(kLeft, kFieldTop, width - kLeft - kRightMargin, kFieldHeight);
    // The buttons go 42 pixels above the bottom: 138 - 42 = 96.
    PlaceButtons(kClientSize.height() - 42);
}

void TTextEntryDialog::Prepare(const QString& caption, const QString& prompt, const QString& text,
                               TTextField field, TAccept accept) {
    setWindowTitle(caption);
    Prompt->setText(prompt);
    NameByLabel(*Prompt, Field->Edit());
    FitToPrompt();
    // The settings first, so the text is held to these keys and not to the last ones.
    ApplyConnectionFieldSettings(Field->Edit(), field);
    Field->Edit().setText(text);
    Accept = std::move(accept);
    // Clears the result left by an earlier Ask, so a scripted refusal reads as Cancel when Ask
    // checks result().
    setResult(QDialog::Rejected);
    Field->Edit().setFocus();
}

bool TTextEntryDialog::Ask(const QString& caption, const QString& prompt, const QString& text,
                           TTextField field, TAccept accept) {
    Prepare(caption, prompt, text, field, std::move(accept));
    if (Scripted.empty()) return exec() == QDialog::Accepted;
    const std::optional<QString> script = Scripted.front();
    Scripted.pop_front();
    if (!script) return false;
    Field->Edit().setText(*script);
    Confirm();
    return result() == QDialog::Accepted;
}

void TTextEntryDialog::ScriptAnswer(std::optional<QString> text) {
    Scripted.push_back(std::move(text));
}

void TTextEntryDialog::Confirm() {
    // Without a callback the text is never accepted.
    if (Accept && Accept(Field->Edit().text().toStdString())) {
        accept();
        return;
    }
    Field->Edit().setFocus();
}

}  // namespace orlith
