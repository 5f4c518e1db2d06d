#pragma once

#include <QWidget>
#include <array>

#include "engine/ConnectionSettings.h"
#include "engine/Orlith.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QFrame;
class QScrollArea;
class QVBoxLayout;

namespace orlith {

class TBitCheckBox;
class TImageButton;
class TTestSound;
class TValidatorEdit;

// The settings page: the selected connection's fixed data, and its protocol, alert,
// notification, TLS, SSH and filter options edited in the page and written to the
// connection only by Apply.
// While it holds unapplied edits the rest of the window waits (DirtyChanged).
class TSettingsPage : public QWidget {
    Q_OBJECT

public:
    // The page hears the test sound's end for as long as it lives.
    TSettingsPage(TOrlith& engine, TTestSound& testSound, QWidget* parent = nullptr);

    // Fills the page from connection index and leaves it clean.
    void ShowConnectionSettings(std::int32_t index);
    void RefreshSettingsTitle(std::int32_t index);
    // Validates, stores and saves; false (after its message, with the focus on the field
    // at fault) leaves the page edited.
    bool ApplyConnectionChanges();
    // Back to the stored values, when there are edits.
    void CancelConnectionChanges();
    // The default sound may have changed: the play button is judged again, the page stays
    // as clean or edited as it was.
    void UpdateSoundEnabling();
    bool Dirty() const { return SettingsDirty; }
    // The page's controls as they stand.
    TConnectionSettings Settings() const;
    QString TitleText() const;
    // After a check refused an untrusted certificate or host key: its fingerprint, in full,
    // with a button that puts it into the trusted-fingerprint field; hidden otherwise.
    void RefreshPresentedCertificate(std::int32_t index);
    QLabel& PresentedCertificate() const { return *Presented; }
    TImageButton& TrustPresentedButton() const { return *TrustPresented; }
    QLineEdit& PresentedHostKey() const { return *PresentedKeyText; }
    TImageButton& TrustHostKeyButton() const { return *TrustKey; }

    enum TBox {
        bxDeletion,
        bxModification,
        bxAddition,
        bxErrorRaising,
        bxErrorFixing,
        bxPopup,
        bxPlaySound,
        bxLaunchApp,
        bxModeAllExcept,
        bxModeOnly,
        bxFilterDirItems,
        bxFilterLinkItems,
        bxTlsOff,
        bxTlsExplicit,
        bxTlsImplicit,
        kBoxes
    };
    TBitCheckBox& Box(TBox box) const { return *Boxes[box]; }
    TValidatorEdit& SoundField() const { return *SoundFile; }
    TValidatorEdit& LaunchField() const { return *LaunchApp; }
    TValidatorEdit& FingerprintField() const { return *Fingerprint; }
    QPlainTextEdit& FileTypes() const { return *FileTypesMemo; }
    QPlainTextEdit& IgnoredDirectories() const { return *IgnoreMemo; }
    TImageButton& ApplyButton() const { return *Apply; }
    TImageButton& CancelButton() const { return *Cancel; }
    TImageButton& PlayButton() const { return *Play; }
    TImageButton& BrowseSoundButton() const { return *BrowseSound; }
    TImageButton& BrowseProgramButton() const { return *BrowseProgram; }
    // Items in TListingMethod's order; enabled for an FTP connection that watches
    // subdirectories.
    QComboBox& ListingMethodBox() const { return *ListingMethod; }
    // Items in TProtocol's order.
    QComboBox& ProtocolBox() const { return *Protocol; }
    QLabel& HostFact() const { return *Facts[0]; }
    TValidatorEdit& KeyFileField() const { return *KeyFile; }
    TValidatorEdit& HostKeyField() const { return *HostKey; }
    TImageButton& BrowseKeyButton() const { return *BrowseKey; }

signals:
    void DirtyChanged(bool dirty);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* BuildAlertEvents();
    QWidget* BuildNotification();
    QWidget* BuildFilters();
    QWidget* BuildListing();
    QWidget* BuildSecurity();
    QWidget* BuildProtocol();
    QWidget* BuildSsh();
    void ProtocolChosen();
    // The controls of the protocol not chosen grey; the host shows the port the check uses.
    void UpdateProtocolEnabling();
    void BrowseForKey();
    QString HostFactText(std::uint8_t protocol) const;
    void RefreshPresentedHostKey(const TDb* db);
    void SetTlsMode(std::uint8_t mode);
    // The focus on a field Apply refused, scrolled into view.
    void FocusRefused(QWidget& field);
    TBitCheckBox* NewBox(TBox box, const QString& caption, const QString& hint);
    void MarkDirty();
    void ClearDirty();
    void AlertBoxClicked();
    void UpdateNotificationEnabling();
    void PlaySoundClicked(bool byUser);
    void LaunchAppClicked(bool byUser);
    void SetFileFilterMode(int mode);
    void SoundFieldChanged();
    void ShowPlaceholderWhenEmpty();
    void BrowseForSound();
    void BrowseForProgram();
    void TogglePlay();
    void PlaybackEnded();
    bool PlayableSound() const;

    TOrlith& Engine;
    TTestSound& TestSound;
    bool SettingsDirty = false;
    bool Loading = false;
    // Set while the sound field's own focus handling changes its text.
    bool SoundFieldSelfEdit = false;
    QString LastSoundFolder;

    QLabel* Title = nullptr;
    QLabel* Presented = nullptr;
    TImageButton* TrustPresented = nullptr;
    QString PresentedFingerprint;
    QLabel* PresentedKey = nullptr;
    QLineEdit* PresentedKeyText = nullptr;
    TImageButton* TrustKey = nullptr;
    QString PresentedKeyFingerprint;
    // The stored host, which the page shows with the port of the chosen protocol.
    std::string ShownHost;
    bool ShownRecursive = false;
    QScrollArea* Scroller = nullptr;
    QBoxLayout* Columns = nullptr;
    QVBoxLayout* LeftColumn = nullptr;
    QWidget* RightColumn = nullptr;
    std::array<QLabel*, 4> Facts{};
    QLabel* OnAlert = nullptr;
    std::array<TBitCheckBox*, kBoxes> Boxes{};
    TValidatorEdit* SoundFile = nullptr;
    TValidatorEdit* LaunchApp = nullptr;
    TValidatorEdit* Fingerprint = nullptr;
    QFrame* SoundFrame = nullptr;
    QFrame* LaunchFrame = nullptr;
    QPlainTextEdit* FileTypesMemo = nullptr;
    QPlainTextEdit* IgnoreMemo = nullptr;
    QComboBox* ListingMethod = nullptr;
    QComboBox* Protocol = nullptr;
    QWidget* Security = nullptr;
    QFrame* TlsFingerprintFrame = nullptr;
    QWidget* Ssh = nullptr;
    TValidatorEdit* KeyFile = nullptr;
    TValidatorEdit* HostKey = nullptr;
    QFrame* KeyFileFrame = nullptr;
    QFrame* HostKeyFrame = nullptr;
    TImageButton* BrowseKey = nullptr;
    TImageButton* BrowseSound = nullptr;
    TImageButton* Play = nullptr;
    TImageButton* BrowseProgram = nullptr;
    TImageButton* Apply = nullptr;
    TImageButton* Cancel = nullptr;
};

}  // namespace orlith
