/*
 * Builds the program options dialog as two columns of captioned groups and moves a TProgramOptions
 * in and out of its controls. NewBox and NewField store each control in Boxes or Fields at its
 * TBox or TField index, and kBoxRows and kFieldRows map the same indices to TProgramOptions
 * members, so TypeIn and Typed copy every option with one loop each. Ask loads the preferences,
 * then either runs the dialog modally or takes the next scripted answer. Confirm passes the typed
 * options to ApplyProgramOptions and only sets Stored when they are accepted. Nearly every control
 * action, and every close, first stops the test sound.
 */
#include "ui/dialogs/ProgramOptionsDialog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "alerts/AlertSound.h"
#include "engine/Orlith.h"
#include "ui/controls/BitCheckBox.h"
#include "ui/controls/FieldName.h"
#include "ui/controls/FieldRuleEdit.h"
#include "ui/controls/FileDialog.h"
#include "ui/controls/FramedEdit.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/Palette.h"
#include "ui/controls/TextEditMenu.h"
#include "ui/controls/ValidatorEdit.h"

namespace orlith {
namespace {

// The designed client size; the constructor only ever enlarges it, to the layout's size hint.
constexpr QSize kClientSize{585, 322};
constexpr int kMargin = 10;
constexpr int kColumnGap = 12;
// Fixed width of the two minute fields.
constexpr int kIntervalFieldWidth = 44;
// The interval takes backspace and digits only.
const QString kIntervalKeys = QStringLiteral("\b0123456789");

// Each box and the option it edits, in the order of TBox.
struct TBoxRow {
    // Object name given to the check box, for lookup by name.
    const char* ObjectName;
    const char* Caption;
    // Tooltip and status text; empty for the proxy box, which gets no hint anyway.
    const char* Hint;
    // Pointer to the bool member this box reads and writes, used as options.*Option.
    bool TProgramOptions::*Option;
};
// Indexed by TBox value in NewBox, TypeIn and Typed, so the rows must stay in the enum's order.
constexpr std::array<TBoxRow, TProgramOptionsDialog::kBoxes> kBoxRows = {{
    {"ckbRunOnWinStartUp",
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Start Orlith when I log in"),
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Start Orlith when you log in"),
     &TProgramOptions::RunOnWindowsStartup},
    {"ckbStartMinimized",
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Start minimized to system tray"),
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Start Orlith minimized to system tray"),
     &TProgramOptions::StartMinimized},
    {"ckbCloseButtonMinimize",
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Minimize to system tray instead of exit"),
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Minimize to system tray instead of exit"),
     &TProgramOptions::CloseButtonMinimize},
    {"ckbUseColorRows",
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog",
                       "Use color rows in monitoring results table"),
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog",
                       "Use color rows in monitoring results table"),
     &TProgramOptions::UseColorRows},
    {"ckbConfirmationOnExit",
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Confirmation when exiting Orlith"),
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Confirmation when exiting Orlith"),
     &TProgramOptions::ConfirmationOnExit},
    {"ckbConfirmationOnDelete",
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Confirmation when deleting a connection"),
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Confirmation when deleting a connection"),
     &TProgramOptions::ConfirmationOnDelete},
    {"ckbConfirmationOnReset",
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Confirmation when resetting a connection"),
     QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Confirmation when resetting a connection"),
     &TProgramOptions::ConfirmationOnReset},
    {"ckbUseProxy", QT_TRANSLATE_NOOP("orlith::TProgramOptionsDialog", "Use Proxy"), "",
     &TProgramOptions::UseProxy},
}};

// Each field and the option it edits, in the order of TField.
struct TFieldRow {
    const char* ObjectName;
    // Pointer to the string member that the field's text is copied to and from.
    std::string TProgramOptions::*Option;
};
// Indexed by TField value, so the rows must follow the enum's order.
constexpr std::array<TFieldRow, TProgramOptionsDialog::kFields> kFieldRows = {{
    {"edScanInterval", &TProgramOptions::ScanInterval},
    {"edCheckTimeLimit", &TProgramOptions::CheckTimeLimit},
    {"edDefaultSoundFile", &TProgramOptions::DefaultSoundFile},
    {"edFTPAnonymousEmail", &TProgramOptions::FTPAnonymousEmail},
    {"edProxy", &TProgramOptions::ProxyServer},
}};

// A group is a captioned bar above its panel; the panel's layout is returned.
QVBoxLayout* AddGroup(QVBoxLayout& column, const QString& caption, QWidget* parent) {
    // Caption bar and panel go into the column one after the other, so the caption always sits
    // directly above its own panel.
    auto* bar = new QLabel(caption, parent);
    bar->setObjectName(QStringLiteral("GroupCaption"));
    // Set on the bar alone: a sheet on the dialog would take the fields' focus colour.
    bar->setStyleSheet(Styled(
        "background: @captionBar; color: @frame; font-weight: bold;"
        " border-top: 1px solid @frame; border-bottom: 1px solid @frame; padding: 2px 6px;"));
    column.addWidget(bar);
    auto* panel = new QVBoxLayout;
    panel->setContentsMargins(8, 4, 4, 6);
    panel->setSpacing(3);
    column.addLayout(panel);
    return panel;
}

// Checks for empty text first, so an empty name never reaches QFileInfo; a directory or a missing
// path also gives false.
bool IsFile(const QString& name) {
    return !name.isEmpty() && QFileInfo(name).isFile();
}

}  // namespace

// Both columns must be built before the connects below, because Boxes is only filled while the
// columns are built.
TProgramOptionsDialog::TProgramOptionsDialog(TOrlith& engine, TTestSound& testSound,
                                             TMessageDialog& messages, QWidget* parent)
    : TOkCancelDialog(messages, tr("Apply changes"), tr("Cancel changes"), parent),
      Engine(engine),
      TestSound(testSound) {
    setObjectName(QStringLiteral("FrmProgramOptions"));
    setWindowTitle(tr("Orlith Program Options"));
    auto* columns = new QHBoxLayout(this);
    // The left margin includes kLogoWidth, so the columns start to the right of the logo strip: 33
    // + 10 = 43 pixels.
    columns->setContentsMargins(kLogoWidth + kMargin, kMargin, kMargin, kMargin);
    columns->setSpacing(kColumnGap);
    // Equal stretch factors give the two columns equal widths.
    columns->addWidget(BuildLeftColumn(), 1);
    columns->addWidget(BuildRightColumn(), 1);
    // Wider than designed where the system font makes a caption longer; nothing is cut.
    setFixedSize(kClientSize.expandedTo(sizeHint()));
    // The proxy box also re-enables or disables the proxy label and field each time it is clicked.
    connect(Boxes[bxUseProxy], &TBitCheckBox::Clicked, this, [this] {
        StopTestSound();
        ApplyUseProxyRule();
    });
    // Every box except the proxy box only stops the test sound when clicked.
    for (TBox box : {bxRunOnStartup, bxStartMinimized, bxCloseButtonMinimize, bxUseColorRows,
                     bxConfirmationOnExit, bxConfirmationOnDelete, bxConfirmationOnReset})
        connect(Boxes[box], &TBitCheckBox::Clicked, this, &TProgramOptionsDialog::StopTestSound);
}

// Registers the box in Boxes under its enum value; TypeIn, Typed and Box later dereference that
// slot.
TBitCheckBox* TProgramOptionsDialog::NewBox(TBox box, const QString& caption, const QString& hint,
                                            QWidget* parent) {
    auto* check = new TBitCheckBox(parent);
    check->setObjectName(QString::fromLatin1(kBoxRows[box].ObjectName));
    check->SetCaption(caption);
    check->setToolTip(hint);
    check->setStatusTip(hint);
    Boxes[box] = check;
    return check;
}

// Registers the framed edit in Fields; Field(), TypeIn and Typed dereference that slot with no
// null check.
TFramedEdit* TProgramOptionsDialog::NewField(TField field, const QString& hint, QWidget* parent) {
    auto* framed = new TFramedEdit(parent);
    framed->setObjectName(QString::fromLatin1(kFieldRows[field].ObjectName));
    // The frame is two pixels taller than the edit's preferred height.
    framed->setFixedHeight(framed->Edit().sizeHint().height() + 2);
    TValidatorEdit& edit = framed->Edit();
    edit.setToolTip(hint);
    edit.setStatusTip(hint);
    UseTextEditMenu(edit);
    Fields[field] = framed;
    return framed;
}

// Valid only after construction, once NewField has filled every slot.
TValidatorEdit& TProgramOptionsDialog::Field(TField field) const {
    return Fields[field]->Edit();
}

QWidget* TProgramOptionsDialog::BuildLeftColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QVBoxLayout* monitoring = AddGroup(*layout, tr("Monitoring Interval"), column);
    // Captions are only marked for translation here; tr() translates them where the widgets are
    // made.
    const struct {
        TField Field;
        const char* Caption;
        const char* Name;
    } minuteRows[] = {
        {fdScanInterval, QT_TR_NOOP("Check for changes every:"),
         QT_TR_NOOP("Monitoring interval in minutes")},
        {fdCheckTimeLimit, QT_TR_NOOP("End a check after:"),
         QT_TR_NOOP("Check time limit in minutes")},
    };
    for (const auto& row : minuteRows) {
        auto* line = new QHBoxLayout;
        line->setSpacing(5);
        auto* caption = new QLabel(tr(row.Caption), column);
        line->addWidget(caption);
        TFramedEdit* minutes = NewField(row.Field, tr(row.Name), column);
        NameByLabel(*caption, minutes->Edit());
        // Keys are limited to kIntervalKeys, so only digits and backspace can be typed, and both
        // fields share the scan interval's maximum length.
        minutes->Edit().SetUseKeys(veUseKeysAllowed);
        minutes->Edit().SetKeys(kIntervalKeys);
        minutes->Edit().setMaxLength(static_cast<int>(kScanIntervalMaxLength));
        minutes->setFixedWidth(kIntervalFieldWidth);
        line->addWidget(minutes);
        line->addWidget(new QLabel(tr("minutes"), column));
        line->addStretch(1);
        monitoring->addLayout(line);
    }

    QVBoxLayout* common = AddGroup(*layout, tr("Common Settings"), column);
    // Both panels exist before the loop, so Common Settings always sits above Confirmations.
    QVBoxLayout* confirmations = AddGroup(*layout, tr("Confirmations"), column);
    for (TBox box : {bxRunOnStartup, bxStartMinimized, bxCloseButtonMinimize, bxUseColorRows,
                     bxConfirmationOnExit, bxConfirmationOnDelete, bxConfirmationOnReset}) {
        const TBoxRow& row = kBoxRows[box];
        // Depends on enum order: every box before bxConfirmationOnExit goes to Common Settings.
        // For example, bxUseColorRows (3) goes there and bxConfirmationOnDelete (5) goes to
        // Confirmations. The proxy box is not in this list because the right column builds it.
        QVBoxLayout* panel = box < bxConfirmationOnExit ? common : confirmations;
        panel->addWidget(NewBox(box, tr(row.Caption), tr(row.Hint), column));
    }
    // The stretch keeps the groups packed at the top of the column.
    layout->addStretch(1);
    return column;
}

QWidget* TProgramOptionsDialog::BuildSoundRow(QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    TFramedEdit* sound = NewField(fdDefaultSoundFile, tr("Default notification sound file"), row);
    // Applies the field rule for the sound file to this edit.
    ApplyFieldRule(sound->Edit(), TTextField::DefaultSoundFile);
    Browse = new TImageButton(SmallButtonFaces(), {0, 1, 2, 1, 2},
                              {tr("Browse for default notification sound file")}, row);
    Browse->setObjectName(QStringLiteral("ImgBtnBrowseDefaultSoundFile"));
    // Browse is always enabled; Play is enabled or disabled by SoundFieldChanged.
    Browse->setEnabled(true);
    // Play carries two hints, one for playing and one for stopping, to match its two faces.
    Play = new TImageButton(SmallButtonFaces(), {3, 4, 5, 6, 7},
                            {tr("Play default notification sound file"), tr("Stop")}, row);
    Play->setObjectName(QStringLiteral("ImgBtnPlayDefaultSound"));
    layout->addWidget(sound, 1);
    layout->addWidget(Browse);
    layout->addWidget(Play);
    // Every change to the path stops the sound and decides again whether Play is enabled.
    connect(&sound->Edit(), &TValidatorEdit::Changed, this,
            &TProgramOptionsDialog::SoundFieldChanged);
    connect(Browse, &TImageButton::clicked, this, &TProgramOptionsDialog::BrowseForSound);
    connect(Play, &TImageButton::clicked, this, &TProgramOptionsDialog::TogglePlay);
    return row;
}

QWidget* TProgramOptionsDialog::BuildRightColumn() {
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QVBoxLayout* sound = AddGroup(*layout, tr("Default Sound Notification File"), column);
    auto* soundCaption = new QLabel(tr("Default sound file for notification:"), column);
    sound->addWidget(soundCaption);
    sound->addWidget(BuildSoundRow(column));
    // The field exists only after BuildSoundRow has run, so it is named here and not beside its
    // label.
    NameByLabel(*soundCaption, Field(fdDefaultSoundFile));

    const QString emailCaption = tr("Email address for password for anonymous login:");
    QVBoxLayout* email = AddGroup(*layout, tr("Anonymous Email Address"), column);
    auto* emailLabel = new QLabel(emailCaption, column);
    email->addWidget(emailLabel);
    // The caption doubles as the field's hint.
    email->addWidget(NewField(fdAnonymousEmail, emailCaption, column));
    NameByLabel(*emailLabel, Field(fdAnonymousEmail));
    ApplyFieldRule(Field(fdAnonymousEmail), TTextField::FTPAnonymousEmail);

    QVBoxLayout* proxy = AddGroup(*layout, tr("Proxy Settings"), column);
    proxy->addWidget(NewBox(bxUseProxy, tr(kBoxRows[bxUseProxy].Caption), {}, column));
    // Kept in LbProxy so that ApplyUseProxyRule can enable and disable it.
    LbProxy = new QLabel(tr("Proxy Server [:Port]:"), column);
    LbProxy->setObjectName(QStringLiteral("lbProxy"));
    proxy->addWidget(LbProxy);
    proxy->addWidget(NewField(fdProxyServer, tr("Proxy server host name or IP address"), column));
    ApplyFieldRule(Field(fdProxyServer), TTextField::ProxyServer);
    NameByLabel(*LbProxy, Field(fdProxyServer));
    layout->addStretch(1);

    // OK and Cancel come from the base dialog and are placed at the bottom right, below the
    // stretch.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(&OkButton());
    buttons->addWidget(&CancelButton());
    layout->addLayout(buttons);
    return column;
}

bool TProgramOptionsDialog::Ask() {
    // A test sound of the settings page ends first, and its page hears of it; while the
    // dialog is open its own Play button hears of the end too.
    TestSound.Stop();
    // The connection is held so it can be dropped at the end of Ask; PlaybackEnded only hears of
    // the player while the dialog is in use.
    const QMetaObject::Connection ended = connect(&TestSound, &TTestSound::PlaybackEnded, this,
                                                  &TProgramOptionsDialog::PlaybackEnded);
    // Both flags are reset, so a cancelled Ask returns false and RowColoursChanged reports only on
    // this Ask.
    Stored = false;
    ColoursChanged = false;
    TypeIn(LoadProgramOptions(Engine.Preferences()));
    if (Scripted.empty()) {
        exec();
    } else {
        // The answer is copied before it is popped, because pop_front destroys the front element.
        const std::optional<TProgramOptions> script = Scripted.front();
        Scripted.pop_front();
        // A nullopt answer does nothing and leaves Stored false, so it reads as Cancel.
        if (script) {
            TypeIn(*script);
            // A refused answer returns early inside Confirm and Stored stays false; an accepted
            // one sets Stored and calls accept().
            Confirm();
        }
        // Stops the sound on the scripted path, including the cases where done() is never reached.
        StopTestSound();
    }
    disconnect(ended);
    return Stored;
}

void TProgramOptionsDialog::ScriptAnswer(std::optional<TProgramOptions> answer) {
    // Answers are used first in, first out: one per later Ask.
    Scripted.push_back(std::move(answer));
}

// The controls are filled from the two tables, then SoundFieldChanged and ApplyUseProxyRule bring
// Play and the proxy controls in line with the new text and check state.
void TProgramOptionsDialog::TypeIn(const TProgramOptions& options) {
    for (std::size_t field = 0; field < Fields.size(); ++field)
        Fields[field]->Edit().setText(QString::fromStdString(options.*kFieldRows[field].Option));
    for (std::size_t box = 0; box < Boxes.size(); ++box)
        Boxes[box]->SetChecked(options.*kBoxRows[box].Option);
    SoundFieldChanged();
    ApplyUseProxyRule();
}

TProgramOptions TProgramOptionsDialog::Typed() const {
    // Starts from a default-constructed TProgramOptions, so only the members listed in the two
    // tables carry typed values.
    TProgramOptions options;
    for (std::size_t field = 0; field < Fields.size(); ++field)
        options.*kFieldRows[field].Option = Fields[field]->Edit().text().toStdString();
    for (std::size_t box = 0; box < Boxes.size(); ++box)
        options.*kBoxRows[box].Option = Boxes[box]->Checked();
    return options;
}

// The engine trims what it checks; the fields show that, refused or not.
void TProgramOptionsDialog::Confirm() {
    StopTestSound();
    TProgramOptions options = Typed();
    // Read before ApplyProgramOptions, which can change the stored preferences; the comparison
    // further down depends on this order.
    const bool coloursBefore = Engine.Preferences().UseColorRows;
    const TOptionsOutcome outcome = ApplyProgramOptions(Engine, options);
    // The fields are written back whether the options were accepted or refused.
    for (std::size_t field = 0; field < Fields.size(); ++field)
        Fields[field]->Edit().setText(QString::fromStdString(options.*kFieldRows[field].Option));
    // Each refusal focuses the control it names and returns, leaving the dialog open and Stored
    // false.
    switch (outcome) {
        case TOptionsOutcome::ScanIntervalRefused:
            Field(fdScanInterval).setFocus();
            return;
        case TOptionsOutcome::CheckTimeLimitRefused:
            Field(fdCheckTimeLimit).setFocus();
            return;
        case TOptionsOutcome::DefaultSoundFileRefused:
            Field(fdDefaultSoundFile).setFocus();
            return;
        case TOptionsOutcome::ProxyServerRefused:
            Field(fdProxyServer).setFocus();
            return;
        case TOptionsOutcome::RunOnStartupRefused:
            Boxes[bxRunOnStartup]->setFocus();
            return;
        case TOptionsOutcome::Accepted:
            break;
    }
    Stored = true;
    // For example, off before and on after gives true, so the caller redraws the results.
    ColoursChanged = coloursBefore != Engine.Preferences().UseColorRows;
    // accept() goes through done(), which stops the test sound again.
    accept();
}

// Each way of closing, OK, Cancel or Escape, passes through here, so no test sound outlives the
// dialog.
void TProgramOptionsDialog::done(int result) {
    StopTestSound();
    TOkCancelDialog::done(result);
}

// The proxy field keeps its text while it is off.
void TProgramOptionsDialog::ApplyUseProxyRule() {
    const bool useProxy = Boxes[bxUseProxy]->Checked();
    LbProxy->setEnabled(useProxy);
    Fields[fdProxyServer]->setEnabled(useProxy);
    // While the proxy is off, the field's frame is drawn in the DisabledFrame colour; while on, in
    // the Frame colour.
    Fields[fdProxyServer]->SetFrameColour(useProxy ? Colours().Frame : Colours().DisabledFrame);
}

void TProgramOptionsDialog::SoundFieldChanged() {
    StopTestSound();
    // Play is enabled only when the text names an existing regular file; empty text or a directory
    // disables it.
    Play->setEnabled(IsFile(Field(fdDefaultSoundFile).text()));
}

void TProgramOptionsDialog::BrowseForSound() {
    StopTestSound();
    // Events already queued are handled before the modal file dialog opens.
    QCoreApplication::processEvents();
    const QString picked = AskOpenFile(this, tr("Select Audio File for Default Notification Sound"),
                                       Field(fdDefaultSoundFile).text(),
                                       tr("Audio File (*.mid *.rmi *.mp3 *.wav *.snd *.au *.aif)"));
    // An empty result, as on cancel, keeps the current path.
    if (!picked.isEmpty()) Field(fdDefaultSoundFile).setText(picked);
}

// The file itself plays, with no default behind it.
void TProgramOptionsDialog::TogglePlay() {
    // Returns at once while Play is disabled.
    if (!Play->isEnabled()) return;
    // When Toggle returns true the face flips between Play and Stop; otherwise PlaybackEnded puts
    // the Play face back.
    if (TestSound.Toggle(Field(fdDefaultSoundFile).text().toStdString(), {})) {
        Play->ToggleFace();
    } else {
        PlaybackEnded();
    }
}

void TProgramOptionsDialog::StopTestSound() {
    TestSound.Stop();
}

// The button shows Play again, whether the sound ended or was stopped.
void TProgramOptionsDialog::PlaybackEnded() {
    // Flips the face only when it shows Stop, so a second call has no effect.
    if (Play->ShowsSecondFace()) Play->ToggleFace();
}

}  // namespace orlith
