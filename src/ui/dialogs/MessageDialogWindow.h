#pragma once

#include <array>
#include <deque>
#include <functional>

#include "core/MessageDialog.h"
#include "ui/dialogs/DialogKeys.h"
#include "ui/dialogs/LogoDialog.h"

class QLabel;
class QSvgWidget;

namespace orlith {

class TImageButton;

// The one window every message and question of the program goes through: the logo strip
// at its left, an icon, the text as written (a carriage return starts a line, nothing
// wraps) and a row of OK, Yes, No and Cancel as the kind asks. Nothing in it takes the
// focus; the window itself answers keys: Enter or O, Y, N, C or Escape.
class TMessageDialogWindow : public TLogoDialog, public TMessageDialog {
    Q_OBJECT

public:
    explicit TMessageDialogWindow(QWidget* parent = nullptr);

    TModalResult ShowMessageDialog(const std::string& caption, const std::string& text,
                                   TMessageKind kind) override;
    // Shows the same window and returns at once; the caller finds it hidden after Cancel.
    void ShowMessageDialogModeless(const std::string& caption, const std::string& text,
                                   TMessageKind kind);
    void CloseMessageDialog() { hide(); }

    // Start-up is not complete yet: a pressed OK closes at once, on key down.
    void SetStartupComplete(std::function<bool()> complete) {
        StartupComplete = std::move(complete);
    }
    // Answers for the next questions, taken in order instead of waiting for the user; each
    // still fills and lays out the window. Tests and scripted runs answer this way.
    void ScriptAnswers(std::initializer_list<TModalResult> answers);

    // Fills the window for a message and lays it out on a screen of this size.
    void Prepare(const std::string& caption, const std::string& text, TMessageKind kind,
                 QSize screen);
    TModalResult Result() const { return Answer; }
    QSize ClientSize() const { return size(); }
    // The visible buttons' places, OK, Yes, No, Cancel (hidden ones empty).
    std::array<QRect, 4> ButtonPlaces() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    enum TButton { btOk, btYes, btNo, btCancel };
    void Choose(TButton button);
    QSize ScreenSize() const;

    QLabel* Text;
    std::array<QSvgWidget*, 4> Icons{};
    std::array<TImageButton*, 4> Buttons{};
    TModalResult Answer = mrCancel;
    TDialogKeys Keys;
    std::function<bool()> StartupComplete = [] { return true; };
    std::deque<TModalResult> Scripted;
};

}  // namespace orlith
