/*
 * Builds the settings form for the selected connection and moves its values between the controls
 * and the connection store. ShowConnectionSettings fills the controls under the Loading flag and
 * ends clean. Every edit calls MarkDirty, which enables Apply and Cancel and emits DirtyChanged.
 * ApplyConnectionChanges gathers the controls through Settings and passes them to the store, then
 * writes the stored texts back and focuses any refused field; Cancel reloads the selected
 * connection. The kBoxSettings table lets loading and gathering handle the flag check boxes alike.
 * The sound field shows a placeholder, kept by the event filter and the SoundFieldSelfEdit flag,
 * and the Play button follows the test sound's playback.
 */
#include "ui/main/SettingsPage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "alerts/AlertSound.h"
#include "core/FieldRules.h"
#include "scan/FtpTls.h"
#include "ui/controls/BitCheckBox.h"
#include "ui/controls/FieldName.h"
#include "ui/controls/FieldRuleEdit.h"
#include "ui/controls/FileDialog.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/Palette.h"
#include "ui/controls/TextEditMenu.h"
#include "ui/controls/ValidatorEdit.h"
#include "ui/main/SettingsPageFields.h"

namespace orlith {
namespace {

// Between the groups of a column: the page's groups just fit the window's default size.
constexpr int kGroupSpacing = 5;

// The sound field shows this text in place of an empty value. Settings passes it on unchanged as
// NotifySound, and PlayableSound and BrowseForSound treat it like an empty field.
const QString kPlaceholder = QString::fromLatin1(kUseDefaultSound);

// The two overloads convert both ways through UTF-8, as QString's std::string conversions do.
std::string Text(const QString& text) {
    return text.toStdString();
}

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

// The empty name is rejected before any file lookup; isFile is false for a directory as well as
// for a missing path.
bool FileExists(const QString& name) {
    return !name.isEmpty() && QFileInfo(name).isFile();
}

// Builds one of the two list memos: no wrapping, a scroll bar always shown, the page's text menu,
// and the length cap below.
QPlainTextEdit* Memo(const QString& hint, QWidget* parent) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Three lines at least, so that both memos and the SFTP group fit the default window.
    memo->setMinimumHeight(memo->fontMetrics().lineSpacing() * 3 + 2 * memo->frameWidth() +
                           2 * static_cast<int>(memo->document()->documentMargin()));
    // Tab moves on, as from every other field: the stored lists hold no tabs.
    memo->setTabChangesFocus(true);
    memo->setToolTip(hint);
    memo->setStatusTip(hint);
    UseTextEditMenu(*memo);
    // The stored text has a length limit; a longer paste is cut at it.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo] {
        const QString text = memo->toPlainText();
        // Cutting the text calls setPlainText, which fires textChanged once more; that second text
        // fits, so the handler stops there. For example, a limit of N and a paste of N+10
        // characters leaves N characters after one extra round. setPlainText also clears the
        // memo's undo history.
        if (text.size() > static_cast<qsizetype>(kFilterTextMaxLength))
            memo->setPlainText(text.left(static_cast<qsizetype>(kFilterTextMaxLength)));
    });
    return memo;
}

// Every group box on the page is made here, with the given caption and parent.
QGroupBox* Group(const QString& caption, QWidget* parent) {
    auto* group = new QGroupBox(caption, parent);
    return group;
}

// Each check box that edits a flag setting alone, and that setting.
struct TBoxSetting {
    // The enum slot in Boxes that holds the check box.
    TSettingsPage::TBox Box;
    // The flag in TConnectionSettings that the box reads and writes.
    bool TConnectionSettings::*Member;
};
// ShowConnectionSettings and Settings both loop over this table, so a new plain flag box needs one
// row here. Boxes with linked behaviour (the TLS modes and the filter modes) are loaded and read
// by hand instead.
constexpr TBoxSetting kBoxSettings[] = {
    {TSettingsPage::bxDeletion, &TConnectionSettings::AlertOnDeleted},
    {TSettingsPage::bxModification, &TConnectionSettings::AlertOnModified},
    {TSettingsPage::bxAddition, &TConnectionSettings::AlertOnAdded},
    {TSettingsPage::bxErrorRaising, &TConnectionSettings::AlertOnErrorRaising},
    {TSettingsPage::bxErrorFixing, &TConnectionSettings::AlertOnErrorFixing},
    {TSettingsPage::bxFilterDirItems, &TConnectionSettings::FilterDirItems},
    {TSettingsPage::bxFilterLinkItems, &TConnectionSettings::FilterLinkItems},
    {TSettingsPage::bxPopup, &TConnectionSettings::NotifyPopupChecked},
    {TSettingsPage::bxPlaySound, &TConnectionSettings::NotifySoundChecked},
    {TSettingsPage::bxLaunchApp, &TConnectionSettings::NotifyLaunchAppChecked},
};

// The memo's lines as the store keeps them.
std::string MemoText(const QPlainTextEdit& memo) {
    // toPlainText joins the lines with newlines; those become the stored list text as is.
    return Text(memo.toPlainText());
}

}  // namespace

// Creates every control once and does no loading; the page stays clean until
// ShowConnectionSettings is given a valid index.
TSettingsPage::TSettingsPage(TOrlith& engine, TTestSound& testSound, QWidget* parent)
    : QWidget(parent), Engine(engine), TestSound(testSound) {
    setObjectName(QStringLiteral("SettingsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);
    Title = new QLabel(tr("Monitoring settings"), this);
    Title->setObjectName(QStringLiteral("PageTitle"));
    layout->addWidget(Title);
    auto* facts = new QGridLayout;
    facts->setHorizontalSpacing(16);
    facts->setVerticalSpacing(1);
    const std::array<QString, 4> unselected = {
        tr("FTP Host [:Port]: Connection not selected!"), tr("Username: Connection not selected!"),
        tr("Remote Directory: Connection not selected!"),
        tr("Get initial file content: Connection not selected!")};
    for (std::size_t i = 0; i < Facts.size(); ++i) {
        Facts[i] = new QLabel(unselected[i], this);
        Facts[i]->setMinimumWidth(40);
        // Lays the four facts out in two rows by two columns, leaving column 1 for the protocol
        // box. For i = 0..3 this gives (0,0) host, (1,0) username, (0,2) directory and (1,2)
        // initial content.
        facts->addWidget(Facts[i], static_cast<int>(i % 2), static_cast<int>(i / 2) * 2);
    }
    // Beside the host, whose port it decides.
    facts->addWidget(BuildProtocol(), 0, 1, 2, 1, Qt::AlignVCenter);
    facts->setColumnStretch(0, 1);
    facts->setColumnStretch(2, 1);
    layout->addLayout(facts);

    // The groups scroll, rather than squeeze, in a window made smaller than they need.
    Scroller = new QScrollArea(this);
    Scroller->setFrameShape(QFrame::NoFrame);
    Scroller->setWidgetResizable(true);
    Scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab passes over the area to its fields; it still scrolls them into view.
    Scroller->setFocusPolicy(Qt::NoFocus);
    auto* body = new QWidget(Scroller);
    // Kept as a QBoxLayout so that resizeEvent can switch it between side by side and stacked.
    Columns = new QBoxLayout(QBoxLayout::LeftToRight, body);
    Columns->setContentsMargins(0, 0, 0, 0);
    Columns->setSpacing(8);
    LeftColumn = new QVBoxLayout;
    LeftColumn->setSpacing(kGroupSpacing);
    LeftColumn->addWidget(BuildAlertEvents());
    LeftColumn->addWidget(BuildNotification());
    LeftColumn->addWidget(BuildListing());
    LeftColumn->addWidget(BuildSecurity());
    // The stretch keeps the left groups packed at the top when the column is taller than they
    // need.
    LeftColumn->addStretch(1);
    Columns->addLayout(LeftColumn, 1);
    // Kept as a widget so that resizeEvent can ask for its minimumSizeHint.
    RightColumn = BuildFilters();
    Columns->addWidget(RightColumn, 1);
    Scroller->setWidget(body);
    // The page's own background shows through.
    Scroller->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    layout->addWidget(Scroller, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Apply = new TImageButton(WideButtonFaces(), {0, 1, 2, 1, 2}, {tr("Apply changes")}, this);
    Cancel = new TImageButton(WideButtonFaces(), {3, 4, 5, 4, 5}, {tr("Cancel changes")}, this);
    // The bool outcome is dropped here; the focus on a refused field happens inside the method.
    connect(Apply, &TImageButton::clicked, this, [this] { ApplyConnectionChanges(); });
    // CancelConnectionChanges does nothing while the Cancel button is disabled.
    connect(Cancel, &TImageButton::clicked, this, &TSettingsPage::CancelConnectionChanges);
    buttons->addWidget(Apply);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);
    // Lets the Play button change back from Stop when playback ends by itself.
    connect(&TestSound, &TTestSound::PlaybackEnded, this, &TSettingsPage::PlaybackEnded);
    // Disables Apply and Cancel from the start. The signal is emitted before anyone outside can
    // have connected to it.
    ClearDirty();
}

void TSettingsPage::resizeEvent(QResizeEvent* event) {
    // Too narrow for the two columns side by side: the filters go below the alert options.
    const int sideBySide = LeftColumn->minimumSize().width() + Columns->spacing() +
                           RightColumn->minimumSizeHint().width() +
                           Scroller->verticalScrollBar()->sizeHint().width();
    // The page's own layout margins are the 10 pixels set in the constructor, on the left and
    // right.
    const QMargins margins = layout()->contentsMargins();
    const int available = event->size().width() - margins.left() - margins.right();
    // For example, a left column of 300, spacing of 8, a right column of 250 and a scroll bar of
    // 15 need 573. A width of 600 leaves 580 and keeps the columns side by side; a width of 570
    // leaves 550 and stacks them.
    Columns->setDirection(available >= sideBySide ? QBoxLayout::LeftToRight
                                                  : QBoxLayout::TopToBottom);
    // The direction is set before the base handler, so the new layout pass already uses it.
    QWidget::resizeEvent(event);
}

void TSettingsPage::FocusRefused(QWidget& field) {
    field.setFocus();
    Scroller->ensureWidgetVisible(&field);
}

// Boxes starts all null. Each TBox entry is filled here by one of the builders, and later code
// reaches into Boxes[box] without checking for null.
TBitCheckBox* TSettingsPage::NewBox(TBox box, const QString& caption, const QString& hint) {
    auto* check = new TBitCheckBox(this);
    check->SetCaption(caption);
    check->setToolTip(hint);
    check->setStatusTip(hint);
    Boxes[box] = check;
    return check;
}

QWidget* TSettingsPage::BuildAlertEvents() {
    auto* group = Group(tr("Alert Events"), this);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    grid->addWidget(new QLabel(tr("Alert on the following changes of the file structure:")), 0, 0,
                    1, 3);
    grid->addWidget(NewBox(bxDeletion, tr("Deletion"), tr("Alert on deletion of directory items")),
                    1, 0);
    grid->addWidget(
        NewBox(bxModification, tr("Modification"), tr("Alert on modification of directory items")),
        1, 1);
    grid->addWidget(NewBox(bxAddition, tr("Addition"), tr("Alert on addition of directory items")),
                    1, 2);
    grid->addWidget(new QLabel(tr("Alert on the following connection error events:")), 2, 0, 1, 3);
    grid->addWidget(NewBox(bxErrorRaising, tr("Error raising"), tr("Alert on error raising")), 3,
                    0);
    grid->addWidget(NewBox(bxErrorFixing, tr("Error fixing"), tr("Alert on error fixing")), 3, 1);
    // These four boxes decide whether notification can be turned on, so they also re-judge its
    // controls; error fixing only marks the page edited.
    for (TBox box : {bxDeletion, bxModification, bxAddition, bxErrorRaising})
        connect(Boxes[box], &TBitCheckBox::Clicked, this, &TSettingsPage::AlertBoxClicked);
    connect(Boxes[bxErrorFixing], &TBitCheckBox::Clicked, this, &TSettingsPage::MarkDirty);
    return group;
}

QWidget* TSettingsPage::BuildNotification() {
    auto* group = Group(tr("Notification"), this);
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(4);
    grid->setHorizontalSpacing(4);
    OnAlert = new QLabel(tr("On alert notify by following actions:"), group);
    grid->addWidget(OnAlert, 0, 0, 1, 4);
    grid->addWidget(
        NewBox(bxPopup, tr("Show a desktop notification"),
               tr("Show a desktop notification, beside the tray icon where there is one")),
        1, 0, 1, 4);
    connect(Boxes[bxPopup], &TBitCheckBox::Clicked, this, &TSettingsPage::MarkDirty);

    grid->addWidget(NewBox(bxPlaySound, tr("Play Sound:"), tr("Play sound file")), 2, 0, 1, 4);
    SoundFile = new TValidatorEdit(group);
    ApplyFieldRule(*SoundFile, TTextField::NotifySound);
    SoundFile->setToolTip(tr("Notification sound file"));
    SoundFile->setStatusTip(SoundFile->toolTip());
    SoundFile->setAccessibleName(SoundFile->toolTip());
    // eventFilter clears and restores the placeholder as the field gains and loses the focus.
    SoundFile->installEventFilter(this);
    UseTextEditMenu(*SoundFile);
    SoundFrame = Framed(SoundFile, group);
    BrowseSound = new TImageButton(SmallButtonFaces(), {0, 1, 2, 1, 2},
                                   {tr("Browse for notification sound file")}, group);
    Play = new TImageButton(SmallButtonFaces(), {3, 4, 5, 6, 7},
                            {tr("Play notification sound file"), tr("Stop")}, group);
    // The field spans columns 0 to 1, and column 1 stretches, so the field takes the width left
    // over by the two buttons.
    grid->addWidget(SoundFrame, 3, 0, 1, 2);
    grid->addWidget(BrowseSound, 3, 2);
    grid->addWidget(Play, 3, 3);
    // True marks the click as an edit; loading calls the same method with false.
    connect(Boxes[bxPlaySound], &TBitCheckBox::Clicked, this, [this] { PlaySoundClicked(true); });
    connect(SoundFile, &TValidatorEdit::Changed, this, &TSettingsPage::SoundFieldChanged);
    connect(BrowseSound, &TImageButton::clicked, this, &TSettingsPage::BrowseForSound);
    connect(Play, &TImageButton::clicked, this, &TSettingsPage::TogglePlay);

    grid->addWidget(NewBox(bxLaunchApp, tr("Launch Application:"), tr("Launch program file")), 4, 0,
                    1, 4);
    LaunchApp = new TValidatorEdit(group);
    ApplyFieldRule(*LaunchApp, TTextField::NotifyLaunchApp);
    LaunchApp->setToolTip(tr("Notification program file"));
    LaunchApp->setStatusTip(LaunchApp->toolTip());
    LaunchApp->setAccessibleName(LaunchApp->toolTip());
    UseTextEditMenu(*LaunchApp);
    LaunchFrame = Framed(LaunchApp, group);
    BrowseProgram = new TImageButton(SmallButtonFaces(), {0, 1, 2, 1, 2},
                                     {tr("Browse for program file")}, group);
    grid->addWidget(LaunchFrame, 5, 0, 1, 2);
    grid->addWidget(BrowseProgram, 5, 2);
    grid->setColumnStretch(1, 1);
    connect(Boxes[bxLaunchApp], &TBitCheckBox::Clicked, this, [this] { LaunchAppClicked(true); });
    connect(LaunchApp, &TValidatorEdit::Changed, this, [this] { MarkDirty(); });
    connect(BrowseProgram, &TImageButton::clicked, this, &TSettingsPage::BrowseForProgram);
    return group;
}

QWidget* TSettingsPage::BuildSecurity() {
    auto* group = Group(tr("Security (FTP over TLS)"), this);
    // Kept so that other member code can reach the group as a whole.
    Security = group;
    auto* grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    grid->setHorizontalSpacing(4);
    grid->addWidget(
        NewBox(bxTlsOff, tr("Off"),
               tr("Plain FTP: the password and the listings cross the network in clear")),
        0, 0);
    grid->addWidget(NewBox(bxTlsExplicit, tr("Explicit (AUTH TLS)"),
                           tr("TLS after the greeting, on the usual port; a server that does not "
                              "offer it fails the check")),
                    0, 1);
    grid->addWidget(
        NewBox(bxTlsImplicit, tr("Implicit"), tr("TLS from the first byte, usually on port 990")),
        0, 2);
    // Each box is bound to its mode, so the three boxes act as one choice.
    const std::pair<TBox, std::uint8_t> modes[] = {
        {bxTlsOff, tmOff}, {bxTlsExplicit, tmExplicit}, {bxTlsImplicit, tmImplicit}};
    for (const auto& entry : modes) {
        const std::uint8_t mode = entry.second;
        // SetTlsMode checks the clicked box and clears the other two, so exactly one stays checked
        // whatever the click did to it.
        connect(Boxes[entry.first], &TBitCheckBox::Clicked, this, [this, mode] {
            MarkDirty();
            SetTlsMode(mode);
        });
    }
    auto* label = new QLabel(tr("Trusted certificate (SHA-256 fingerprint):"), group);
    grid->addWidget(label, 1, 0, 1, 3);
    Fingerprint = new TValidatorEdit(group);
    ApplyFieldRule(*Fingerprint, TTextField::TLSFingerprint);
    Fingerprint->setObjectName(QStringLiteral("edTLSFingerprint"));
    NameByLabel(*label, *Fingerprint);
    Fingerprint->setToolTip(
        tr("A certificate the system does not trust, such as a self-signed one, is accepted when "
           "it has exactly this fingerprint. A refused check names the fingerprint; make sure it "
           "is the server's before you trust it."));
    Fingerprint->setStatusTip(
        tr("The SHA-256 fingerprint of the one server certificate trusted beyond the system's"));
    UseTextEditMenu(*Fingerprint);
    TlsFingerprintFrame = Framed(Fingerprint, group);
    grid->addWidget(TlsFingerprintFrame, 2, 0, 1, 3);
    Presented = NewPresentedLabel("lbPresentedFingerprint", group);
    grid->addWidget(Presented, 3, 0, 1, 3);
    TrustPresented = NewTrustButton(tr("Trust this certificate: its fingerprint goes into the "
                                       "field, and Apply stores it"),
                                    "btnTrustPresented", group);
    // Copies the presented fingerprint into the field. The refresh then finds the field equal to
    // the presented fingerprint and hides the notice and the button.
    connect(TrustPresented, &TImageButton::clicked, this, [this] {
        Fingerprint->setText(PresentedFingerprint);
        MarkDirty();
        RefreshPresentedCertificate(Engine.Table().SelectedConnection);
    });
    grid->addWidget(TrustPresented, 4, 0, 1, 3, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    // Typing the presented fingerprint by hand hides the notice too, and changing the field away
    // from it shows the notice again.
    connect(Fingerprint, &TValidatorEdit::Changed, this, [this] {
        MarkDirty();
        RefreshPresentedCertificate(Engine.Table().SelectedConnection);
    });
    return group;
}

// A mode other than the three leaves all three boxes clear, and Settings then reads that state as
// tmOff.
void TSettingsPage::SetTlsMode(std::uint8_t mode) {
    Boxes[bxTlsOff]->SetChecked(mode == tmOff);
    Boxes[bxTlsExplicit]->SetChecked(mode == tmExplicit);
    Boxes[bxTlsImplicit]->SetChecked(mode == tmImplicit);
}

QWidget* TSettingsPage::BuildFilters() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGroupSpacing);

    auto* extensions = Group(tr("File/Directory Extensions Filter"), column);
    auto* extensionLayout = new QVBoxLayout(extensions);
    extensionLayout->addWidget(
        NewBox(bxModeAllExcept, tr("Monitor ALL EXCEPT the following extensions"),
               tr("Monitor ALL EXCEPT the following file/directory extensions")));
    extensionLayout->addWidget(NewBox(bxModeOnly, tr("Monitor ONLY the following extensions"),
                                      tr("Monitor ONLY the following file/directory extensions")));
    FileTypesMemo = Memo(tr("Specify file/directory extensions, beginning with or without dot (.), "
                            "each on a separate line."),
                         extensions);
    extensionLayout->addWidget(FileTypesMemo);
    // Together with the next handler this makes the two mode boxes act as one choice: 0 for
    // All-except, 1 for Only.
    connect(Boxes[bxModeAllExcept], &TBitCheckBox::Clicked, this, [this] {
        MarkDirty();
        SetFileFilterMode(0);
    });
    connect(Boxes[bxModeOnly], &TBitCheckBox::Clicked, this, [this] {
        MarkDirty();
        SetFileFilterMode(1);
    });
    layout->addWidget(extensions, 1);

    auto* ignore = Group(tr("Directories Ignore Filter"), column);
    auto* ignoreLayout = new QVBoxLayout(ignore);
    auto* ignoreLabel = new QLabel(tr("Ignore the following directories:"), ignore);
    ignoreLabel->setStatusTip(tr("Ignore the following directories"));
    ignoreLayout->addWidget(ignoreLabel);
    IgnoreMemo = Memo(tr("Specify absolute directory paths, beginning with a slash (/), each on a "
                         "separate line."),
                      ignore);
    ignoreLayout->addWidget(IgnoreMemo);
    layout->addWidget(ignore, 1);
    // textChanged also fires on setPlainText while loading or writing back; Loading keeps those
    // calls from enabling the buttons.
    for (QPlainTextEdit* memo : {FileTypesMemo, IgnoreMemo})
        connect(memo, &QPlainTextEdit::textChanged, this, &TSettingsPage::MarkDirty);

    auto* items = Group(tr("Directories/Links Items Filter"), column);
    auto* itemsLayout = new QVBoxLayout(items);
    itemsLayout->addWidget(
        NewBox(bxFilterDirItems, tr("Ignore Directory Items"), tr("Ignore directory Items")));
    itemsLayout->addWidget(
        NewBox(bxFilterLinkItems, tr("Ignore Link Items"), tr("Ignore symbolic link Items")));
    for (TBox box : {bxFilterDirItems, bxFilterLinkItems})
        connect(Boxes[box], &TBitCheckBox::Clicked, this, &TSettingsPage::MarkDirty);
    layout->addWidget(items);
    // The SSH group goes at the bottom of the right column.
    layout->addWidget(BuildSsh());
    return column;
}

QWidget* TSettingsPage::BuildListing() {
    auto* group = Group(tr("Subdirectories"), this);
    auto* row = new QHBoxLayout(group);
    auto* label = new QLabel(tr("List them by:"), group);
    ListingMethod = new QComboBox(group);
    ListingMethod->setObjectName(QStringLiteral("cbListingMethod"));
    // Settings reads the combo index back as a TListingMethod, so these items must keep that
    // enum's order.
    ListingMethod->addItems(
        {tr("Automatic"), tr("One recursive listing"), tr("Each directory on its own")});
    const QString hint =
        tr("Automatic: one recursive listing, each directory on its own where the server "
           "refuses, ignores or cuts short the recursive one");
    ListingMethod->setToolTip(hint);
    ListingMethod->setStatusTip(hint);
    label->setBuddy(ListingMethod);
    row->addWidget(label);
    row->addWidget(ListingMethod, 1);
    // This also fires on setCurrentIndex during loading; the Loading flag covers that case.
    connect(ListingMethod, &QComboBox::currentIndexChanged, this, &TSettingsPage::MarkDirty);
    return group;
}

void TSettingsPage::ShowConnectionSettings(std::int32_t index) {
    // For an invalid index nothing changes, not even the edited state.
    if (!Engine.Table().IsValidIndex(index)) return;
    // Every control set below fires its change handlers; Loading keeps MarkDirty from enabling the
    // buttons until ClearDirty runs at the end.
    Loading = true;
    const TDb& db = Engine.Table().Dbs[static_cast<std::size_t>(index)];
    // Kept so that HostFactText can show this host with the chosen protocol's port.
    ShownHost = db.FTPHost;
    const std::array<QString, 4> facts = {
        HostFactText(db.Protocol), tr("Username: ") + Text(db.FTPUsername),
        (db.ScanRecursive ? tr("Directory (recursive): ") : tr("Directory (non-recursive): ")) +
            Text(db.RemoteDirectory),
        db.InitialAdd ? tr("Get initial file content: Yes") : tr("Get initial file content: No")};
    for (std::size_t i = 0; i < Facts.size(); ++i) {
        Facts[i]->setText(facts[i]);
        // The whole text shows in the hint line where the label cuts it off.
        Facts[i]->setStatusTip(facts[i]);
        Facts[i]->setToolTip(facts[i]);
    }
    // Changes the title only when this index is the selected connection.
    RefreshSettingsTitle(index);

    const TConnectionSettings settings = ConnectionSettingsOf(db);
    for (const auto& [box, member] : kBoxSettings) Boxes[box]->SetChecked(settings.*member);
    UpdateNotificationEnabling();
    // Set again after UpdateNotificationEnabling, which clears these boxes when no alert is on, so
    // the page shows the stored values.
    Boxes[bxPopup]->SetChecked(settings.NotifyPopupChecked);
    Boxes[bxPlaySound]->SetChecked(settings.NotifySoundChecked);
    // False: the field and its buttons follow the box without marking an edit.
    PlaySoundClicked(false);
    SoundFile->setText(Text(settings.NotifySound));
    ShowPlaceholderWhenEmpty();
    Boxes[bxLaunchApp]->SetChecked(settings.NotifyLaunchAppChecked);
    LaunchApp->setText(Text(settings.NotifyLaunchApp));
    LaunchAppClicked(false);
    SetFileFilterMode(settings.FileFilterMode);
    FileTypesMemo->setPlainText(Text(settings.FileFilter));
    IgnoreMemo->setPlainText(Text(settings.DirectoryFilter));
    // Shows the stored value as the combo index, in the order the combo's items were added.
    ListingMethod->setCurrentIndex(static_cast<int>(settings.ListingMethod));
    SetTlsMode(settings.TLSMode);
    Fingerprint->setText(Text(settings.TLSFingerprint));
    ShownRecursive = db.ScanRecursive;
    // A stored value above kLastProtocol shows as the last item; std::min caps it only from above.
    Protocol->setCurrentIndex(std::min<int>(settings.Protocol, kLastProtocol));
    KeyFile->setText(Text(settings.SSHKeyFile));
    HostKey->setText(Text(settings.SSHFingerprint));
    UpdateProtocolEnabling();
    // Run last, once the fingerprint field holds the stored value, because the notice compares
    // against the field.
    RefreshPresentedCertificate(index);
    // Resets the SettingsDirty flag that the handlers' MarkDirty calls set during loading.
    ClearDirty();
    Loading = false;
}

void TSettingsPage::RefreshSettingsTitle(std::int32_t index) {
    // A negative index, one that is not the selection, or one that is out of range leaves the
    // title as it was.
    if (index < 0 || index != Engine.Table().SelectedConnection ||
        !Engine.Table().IsValidIndex(index))
        return;
    const TDb& db = Engine.Table().Dbs[static_cast<std::size_t>(index)];
    // For example, a connection named "web" that is not monitored gets the title for "web"
    // followed by " (disabled)".
    Title->setText(tr("Monitoring settings for connection: ") + Text(db.ConnectionName) +
                   (db.MonitoredConnection ? QString() : tr(" (disabled)")));
}

void TSettingsPage::RefreshPresentedCertificate(std::int32_t index) {
    // Only the selected connection's error text is shown; refreshes for other indexes are ignored.
    if (index != Engine.Table().SelectedConnection) return;
    const bool valid = Engine.Table().IsValidIndex(index);
    // The fingerprint is taken from the last error text; an invalid index gives an empty one,
    // which hides the notice.
    PresentedFingerprint = valid
                               ? Text(RefusedCertificateFingerprint(
                                     Engine.Table().Dbs[static_cast<std::size_t>(index)].ErrorText))
                               : QString();
    // Shown only when there is a refused fingerprint that the field does not already hold.
    const bool shown =
        !PresentedFingerprint.isEmpty() && PresentedFingerprint != Fingerprint->text();
    // The text is set even when hidden, so the label is ready when it is next shown.
    Presented->setText(tr("The last check refused the certificate the server presented. Its "
                          "SHA-256 fingerprint is:\n") +
                       PresentedFingerprint);
    Presented->setVisible(shown);
    TrustPresented->setVisible(shown);
    // The host-key notice gets the same record, or null when the index is out of range.
    RefreshPresentedHostKey(valid ? &Engine.Table().Dbs[static_cast<std::size_t>(index)] : nullptr);
}

QString TSettingsPage::TitleText() const {
    return Title->text();
}

// SettingsDirty is set even while loading; the loader's closing ClearDirty resets it. Outside
// loading, each call emits DirtyChanged(true), even when the page is already edited.
void TSettingsPage::MarkDirty() {
    SettingsDirty = true;
    if (Loading) return;
    Apply->setEnabled(true);
    Cancel->setEnabled(true);
    emit DirtyChanged(true);
}

// Always emits DirtyChanged(false), even when the page was already clean.
void TSettingsPage::ClearDirty() {
    SettingsDirty = false;
    Apply->setEnabled(false);
    Cancel->setEnabled(false);
    emit DirtyChanged(false);
}

void TSettingsPage::AlertBoxClicked() {
    MarkDirty();
    UpdateNotificationEnabling();
}

// With no change alert and no error-raising alert on, there is nothing to notify of.
void TSettingsPage::UpdateNotificationEnabling() {
    const bool any = Boxes[bxModification]->Checked() || Boxes[bxDeletion]->Checked() ||
                     Boxes[bxAddition]->Checked() || Boxes[bxErrorRaising]->Checked();
    OnAlert->setEnabled(any);
    // Error fixing is greyed along with the notification boxes but keeps its check.
    for (TBox box : {bxPopup, bxPlaySound, bxLaunchApp, bxErrorFixing}) Boxes[box]->setEnabled(any);
    if (any) return;
    // These changes mark nothing: the caller either has already marked the page (a box click) or
    // is loading.
    for (TBox box : {bxPopup, bxPlaySound, bxLaunchApp}) Boxes[box]->SetChecked(false);
    // False for both: the fields and buttons follow the now-unchecked boxes, and any test sound
    // stops.
    PlaySoundClicked(false);
    LaunchAppClicked(false);
}

void TSettingsPage::PlaySoundClicked(bool byUser) {
    if (byUser) MarkDirty();
    const bool checked = Boxes[bxPlaySound]->Checked();
    // Unchecking ends any test sound, whose file the page would no longer use.
    if (!checked) TestSound.Stop();
    SoundFile->setEnabled(checked);
    SetFrameEnabled(*SoundFrame, checked);
    BrowseSound->setEnabled(checked);
    UpdateSoundEnabling();
}

void TSettingsPage::LaunchAppClicked(bool byUser) {
    if (byUser) MarkDirty();
    const bool checked = Boxes[bxLaunchApp]->Checked();
    LaunchApp->setEnabled(checked);
    SetFrameEnabled(*LaunchFrame, checked);
    BrowseProgram->setEnabled(checked);
}

void TSettingsPage::SetFileFilterMode(int mode) {
    // Any nonzero mode shows Only, and Settings saves it back as 1. For example, a stored 2 shows
    // Only and is saved as 1.
    Boxes[bxModeAllExcept]->SetChecked(mode == 0);
    Boxes[bxModeOnly]->SetChecked(mode != 0);
}

// A named file that exists plays; an empty field or the placeholder plays the default
// sound when that exists.
bool TSettingsPage::PlayableSound() const {
    const QString text = SoundFile->text();
    // A named file that does not exist does not fall back to the default; only an empty field or
    // the placeholder does.
    if (FileExists(text)) return true;
    const bool standsForDefault = text.isEmpty() || text == kPlaceholder;
    return standsForDefault && FileExists(Text(Engine.Preferences().DefaultSoundFile));
}

void TSettingsPage::UpdateSoundEnabling() {
    // While a sound plays the button keeps its state; PlaybackEnded calls here again once the
    // sound stops.
    const bool playing = TestSound.IsPlaying();
    // A playing sound keeps its Stop button whatever the field says.
    if (!playing) Play->setEnabled(Boxes[bxPlaySound]->Checked() && PlayableSound());
}

void TSettingsPage::ShowPlaceholderWhenEmpty() {
    // Not while focused: the event filter has just cleared the placeholder for typing.
    if (SoundFile->hasFocus() || !SoundFile->text().isEmpty()) return;
    // The flag tells SoundFieldChanged that this text is the page's own and not an edit.
    SoundFieldSelfEdit = true;
    SoundFile->setText(kPlaceholder);
    SoundFieldSelfEdit = false;
}

void TSettingsPage::SoundFieldChanged() {
    // Any text change stops the test sound, because it may be playing the old file.
    TestSound.Stop();
    // Only real edits can bring back the placeholder and mark the page edited.
    if (!SoundFieldSelfEdit) {
        ShowPlaceholderWhenEmpty();
        MarkDirty();
    }
    // The placeholder gets the placeholder colour; any other text gets the field colour, with its
    // own colour when disabled.
    SoundFile->setStyleSheet(SoundFile->text() == kPlaceholder
                                 ? Styled("QLineEdit { color: @placeholder; }")
                                 : Styled("QLineEdit { color: @fieldText; }"
                                          " QLineEdit:disabled { color: @disabledText; }"));
    UpdateSoundEnabling();
}

// The placeholder gives way while the field has the focus and comes back when it is left
// empty; neither counts as an edit.
bool TSettingsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched != SoundFile) return false;
    const bool entering = event->type() == QEvent::FocusIn;
    const bool leaving = event->type() == QEvent::FocusOut;
    if (!entering && !leaving) return false;
    SoundFieldSelfEdit = true;
    if (entering && SoundFile->text() == kPlaceholder) SoundFile->clear();
    if (leaving && SoundFile->text().isEmpty()) SoundFile->setText(kPlaceholder);
    SoundFieldSelfEdit = false;
    // False lets the field still handle the focus event itself.
    return false;
}

void TSettingsPage::BrowseForSound() {
    // Returns early while the button is disabled, that is, while Play Sound is unchecked.
    if (!BrowseSound->isEnabled()) return;
    TestSound.Stop();
    // Pending events are handled before the modal dialog opens.
    QCoreApplication::processEvents();
    const QString current = SoundFile->text();
    // The placeholder or an empty field starts in the last folder a sound was picked from.
    const QString start = current.isEmpty() || current == kPlaceholder ? LastSoundFolder : current;
    const QString picked =
        AskOpenFile(this, tr("Select Audio File for Notification Sound"), start,
                    tr("Audio File (*.mid *.rmi *.mp3 *.wav *.snd *.au *.aif *.ogg *.oga *.flac)"));
    // Cancelling the dialog leaves the field as it was.
    if (picked.isEmpty()) return;
    SoundFile->setText(picked);
    // The folder is remembered for this page's lifetime only.
    LastSoundFolder = QFileInfo(picked).absolutePath();
}

void TSettingsPage::BrowseForProgram() {
    if (!BrowseProgram->isEnabled()) return;
    const QString current = LaunchApp->text();
    // An empty field starts the dialog at the filesystem root.
    const QString start = current.isEmpty() ? QStringLiteral("/") : current;
    const QString picked = AskOpenFile(this, tr("Select Program File"), start, tr("Programs (*)"));
    if (!picked.isEmpty()) LaunchApp->setText(picked);
}

void TSettingsPage::TogglePlay() {
    if (!Play->isEnabled()) return;
    // The field text goes as it is, placeholder included, with the default file as the other
    // choice; the result tells whether playback started.
    const bool started =
        TestSound.Toggle(Text(SoundFile->text()), Engine.Preferences().DefaultSoundFile);
    if (started) {
        Play->ToggleFace();
    } else {
        // False covers both a stop and a failed start; either way the button shows Play again.
        PlaybackEnded();
    }
}

// The button shows Play again, whether the sound ended or was stopped.
void TSettingsPage::PlaybackEnded() {
    // The check keeps the button from flipping to Stop when it already shows Play.
    if (Play->ShowsSecondFace()) Play->ToggleFace();
    UpdateSoundEnabling();
}

TConnectionSettings TSettingsPage::Settings() const {
    TConnectionSettings settings;
    for (const auto& [box, member] : kBoxSettings) settings.*member = Boxes[box]->Checked();
    settings.NotifySound = Text(SoundFile->text());
    settings.NotifyLaunchApp = Text(LaunchApp->text());
    // All-except checked gives 0; otherwise 1, even when neither box is checked.
    settings.FileFilterMode = Boxes[bxModeAllExcept]->Checked() ? 0 : 1;
    settings.FileFilter = MemoText(*FileTypesMemo);
    settings.DirectoryFilter = MemoText(*IgnoreMemo);
    // The clamp maps -1 (no item) to 0 and caps any index past the last method.
    settings.ListingMethod = static_cast<TListingMethod>(
        std::clamp(ListingMethod->currentIndex(), 0, static_cast<int>(kLastListingMethod)));
    // Implicit wins when more than one box is checked; no box checked gives tmOff.
    settings.TLSMode = Boxes[bxTlsImplicit]->Checked()   ? tmImplicit
                       : Boxes[bxTlsExplicit]->Checked() ? tmExplicit
                                                         : tmOff;
    settings.TLSFingerprint = Text(Fingerprint->text());
    settings.Protocol = static_cast<std::uint8_t>(Protocol->currentIndex());
    settings.SSHKeyFile = Text(KeyFile->text());
    settings.SSHFingerprint = Text(HostKey->text());
    return settings;
}

bool TSettingsPage::ApplyConnectionChanges() {
    TConnectionSettings settings = Settings();
    // The store works on settings in place, so the texts read back below are the ones it kept.
    const TApplyOutcome outcome = orlith::ApplyConnectionChanges(Engine, settings);
    // The trimmed texts go back into the fields, also after a refusal.
    const bool wasLoading = Loading;
    Loading = true;
    SoundFile->setText(Text(settings.NotifySound));
    FileTypesMemo->setPlainText(Text(settings.FileFilter));
    IgnoreMemo->setPlainText(Text(settings.DirectoryFilter));
    Fingerprint->setText(Text(settings.TLSFingerprint));
    HostKey->setText(Text(settings.SSHFingerprint));
    Loading = wasLoading;
    // Only a stored result cleans the page. A refusal leaves it edited, with the focus on the
    // field at fault.
    switch (outcome) {
        case TApplyOutcome::Applied:
            ClearDirty();
            return true;
        case TApplyOutcome::SoundFileRefused:
            FocusRefused(*SoundFile);
            return false;
        case TApplyOutcome::FileTypesRefused:
            FocusRefused(*FileTypesMemo);
            return false;
        case TApplyOutcome::FingerprintRefused:
            FocusRefused(*Fingerprint);
            return false;
        case TApplyOutcome::HostKeyRefused:
            FocusRefused(*HostKey);
            return false;
        // No connection selected: nothing is focused and the page stays as it is.
        case TApplyOutcome::NothingSelected:
        default:
            return false;
    }
}

void TSettingsPage::CancelConnectionChanges() {
    // Returns early when the page has no edits.
    if (!Cancel->isEnabled()) return;
    // Reloads from the store; an invalid selection leaves the page untouched.
    ShowConnectionSettings(Engine.Table().SelectedConnection);
}

}  // namespace orlith
