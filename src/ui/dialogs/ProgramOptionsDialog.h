#pragma once

#include <array>
#include <deque>
#include <optional>

#include "engine/ProgramOptions.h"
#include "ui/dialogs/OkCancelDialog.h"

class QLabel;

namespace orlith {

class TBitCheckBox;
class TFramedEdit;
class TOrlith;
class TTestSound;
class TValidatorEdit;

// The program-wide options in one modal dialog: it edits a copy of the preferences, and
// only an OK that the engine's checks pass stores, applies and saves them, the
// start-at-login entry included. The default sound can be browsed for and test-played
// through the window's test player; whenever the dialog acts or closes, that sound stops.
class TProgramOptionsDialog : public TOkCancelDialog {
    Q_OBJECT

public:
    enum TField {
        fdScanInterval,
        fdCheckTimeLimit,
        fdDefaultSoundFile,
        fdAnonymousEmail,
        fdProxyServer,
        kFields
    };
    enum TBox {
        bxRunOnStartup,
        bxStartMinimized,
        bxCloseButtonMinimize,
        bxUseColorRows,
        bxConfirmationOnExit,
        bxConfirmationOnDelete,
        bxConfirmationOnReset,
        bxUseProxy,
        kBoxes
    };

    TProgramOptionsDialog(TOrlith& engine, TTestSound& testSound, TMessageDialog& messages,
                          QWidget* parent = nullptr);

    // Fills the dialog from the preferences and shows it modally. True when OK stored the
    // options; the caller then lets the settings page judge its sound controls again, and
    // redraws the results when RowColoursChanged.
    bool Ask();
    bool RowColoursChanged() const { return ColoursChanged; }
    // Answers for the next Asks, taken in order instead of waiting: the options are typed
    // in and OK is pressed, so a refusal shows its message and then reads as Cancel.
    // Nothing is Cancel.
    void ScriptAnswer(std::optional<TProgramOptions> answer);

    // The controls as they stand.
    TProgramOptions Typed() const;
    TValidatorEdit& Field(TField field) const;
    TBitCheckBox& Box(TBox box) const { return *Boxes[box]; }
    QLabel& ProxyLabel() const { return *LbProxy; }
    TImageButton& BrowseButton() const { return *Browse; }
    TImageButton& PlayButton() const { return *Play; }

protected:
    void Confirm() override;
    void done(int result) override;

private:
    QWidget* BuildLeftColumn();
    QWidget* BuildRightColumn();
    QWidget* BuildSoundRow(QWidget* parent);
    TBitCheckBox* NewBox(TBox box, const QString& caption, const QString& hint, QWidget* parent);
    TFramedEdit* NewField(TField field, const QString& hint, QWidget* parent);
    void TypeIn(const TProgramOptions& options);
    void ApplyUseProxyRule();
    void SoundFieldChanged();
    void BrowseForSound();
    void TogglePlay();
    void StopTestSound();
    void PlaybackEnded();

    TOrlith& Engine;
    TTestSound& TestSound;
    std::array<TFramedEdit*, kFields> Fields{};
    std::array<TBitCheckBox*, kBoxes> Boxes{};
    QLabel* LbProxy = nullptr;
    TImageButton* Browse = nullptr;
    TImageButton* Play = nullptr;
    bool Stored = false;
    bool ColoursChanged = false;
    std::deque<std::optional<TProgramOptions>> Scripted;
};

}  // namespace orlith
