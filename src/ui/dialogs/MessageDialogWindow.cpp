/*
 * One reusable window shows every message. Prepare fills its text, picks the kind's icon and
 * buttons, sizes the window to the text, and centres both the window and the buttons.
 * ShowMessageDialog runs it modally, or returns the next scripted answer without showing it.
 * Buttons and keys both end it through done with Answer, which each Prepare resets to Cancel. Keys
 * go through TDialogKeys, which presses a button on key down and answers on key up.
 */
#include "ui/dialogs/MessageDialogWindow.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSvgWidget>
#include <algorithm>

#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"
#include "ui/dialogs/Help.h"

namespace orlith {
namespace {

constexpr int kTextLeft = 96;
constexpr int kTextTop = 40;
constexpr int kIconLeft = 44;
constexpr int kIconTop = 36;
constexpr int kButtonGap = 16;
constexpr int kMinimumWidth = 250;
constexpr int kMaximumHeight = 500;

// Indexed by TButton, as are kFaces, Captions and Buttons, so a button's position maps straight to
// its result.
constexpr std::array<TModalResult, 4> kResults = {mrOk, mrYes, mrNo, mrCancel};
// Normal and pressed faces of OK, Yes, No and Cancel; never disabled.
constexpr std::array<std::array<std::uint8_t, 2>, 4> kFaces = {{{6, 7}, {8, 9}, {10, 11}, {4, 5}}};
// What the faces show, for those who do not see them.
std::array<QString, 4> Captions() {
    return {TMessageDialogWindow::tr("OK"), TMessageDialogWindow::tr("Yes"),
            TMessageDialogWindow::tr("No"), TMessageDialogWindow::tr("Cancel")};
}
constexpr std::array<const char*, 4> kIconFiles = {
    ":/icons/dialog-warning.svg", ":/icons/dialog-error.svg", ":/icons/dialog-information.svg",
    ":/icons/dialog-confirm.svg"};

// Which icon and which of OK, Yes, No, Cancel each kind shows.
struct TKindLook {
    int Icon;
    std::array<bool, 4> Shown;
};
// Icon indexes kIconFiles; Shown lines up with kResults, so mkConfirmCancel shows Yes, No and
// Cancel.
TKindLook LookOf(TMessageKind kind) {
    switch (kind) {
        case mkWarning:
            return {0, {true, false, false, false}};
        case mkError:
            return {1, {true, false, false, false}};
        case mkConfirm:
            return {3, {false, true, true, false}};
        case mkConfirmCancel:
            return {3, {false, true, true, true}};
        case mkProgress:
            return {2, {false, false, false, true}};
        case mkInformation:
        default:
            return {2, {true, false, false, false}};
    }
}

// The engine's fixed texts in the user's language; a composed text finds no translation and
// stays as it is.
QString Translated(const std::string& text) {
    return QCoreApplication::translate("orlith::TMessageDialog", text.c_str());
}

QString LinesOf(const std::string& text) {
    QString lines = Translated(text);
    // Windows line ends are replaced first, so "a\r\nb" becomes one break rather than two; only
    // then is a lone \r a break of its own.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

}  // namespace

TMessageDialogWindow::TMessageDialogWindow(QWidget* parent)
    : TLogoDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("MessageDialog"));
    setFocusPolicy(Qt::StrongFocus);

    Text = new QLabel(this);
    Text->setTextFormat(Qt::PlainText);
    Text->setWordWrap(false);
    Text->move(kTextLeft, kTextTop);
    for (std::size_t i = 0; i < Icons.size(); ++i) {
        Icons[i] = new QSvgWidget(QString::fromLatin1(kIconFiles[i]), this);
        Icons[i]->setGeometry(kIconLeft, kIconTop, 36, 36);
    }
    for (std::size_t i = 0; i < Buttons.size(); ++i) {
        const auto [normal, pressed] = kFaces[i];
        Buttons[i] = new TImageButton(WideButtonFaces(), {normal, normal, pressed, normal, pressed},
                                      {}, this);
        Buttons[i]->setText(Captions()[i]);
        Buttons[i]->setEnabled(true);
        connect(Buttons[i], &TImageButton::clicked, this,
                [this, i] { Choose(static_cast<TButton>(i)); });
    }
    // TDialogKeys skips hidden buttons, so Escape and C answer only where Cancel is shown, and Y
    // and N only on confirmations.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_O}) Keys.Bind(key, *Buttons[btOk]);
    Keys.Bind(Qt::Key_Y, *Buttons[btYes]);
    Keys.Bind(Qt::Key_N, *Buttons[btNo]);
    for (const int key : {Qt::Key_Escape, Qt::Key_C}) Keys.Bind(key, *Buttons[btCancel]);
}

QSize TMessageDialogWindow::ScreenSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1280, 800);
}

void TMessageDialogWindow::Prepare(const std::string& caption, const std::string& text,
                                   TMessageKind kind, QSize screen) {
    setWindowTitle(Translated(caption));
    Text->setText(LinesOf(text));
    Text->adjustSize();
    const TKindLook look = LookOf(kind);
    for (std::size_t i = 0; i < Icons.size(); ++i)
        Icons[i]->setVisible(static_cast<int>(i) == look.Icon);
    for (std::size_t i = 0; i < Buttons.size(); ++i) Buttons[i]->setVisible(look.Shown[i]);

    // Reset on each show, so an answer left from the last message never carries over.
    Answer = mrCancel;
    Keys.Reset();
    // The width takes the widest of the text plus margins, 250 and the title's need, capped 40
    // short of the screen: text 300 wide gives 96+300+25 = 421, which stays 421 on a 1280-wide
    // screen.
    const int width =
        std::min(std::max({kTextLeft + Text->width() + 25, kMinimumWidth, TitleWidth()}),
                 screen.width() - 40);
    const int height = std::clamp(kTextTop + Text->height() + 74, kLogoHeight + 5, kMaximumHeight);
    setFixedSize(width, height);

    // Free is the width right of the logo strip less each shown button, with a gap counted for
    // every shown button but OK; half of it sets where the first shown button starts.
    int free = width - kLogoWidth;
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        if (look.Shown[i]) free -= Buttons[i]->width() + (i == btOk ? 0 : kButtonGap);
    int left = kLogoWidth + free / 2;
    for (auto* button : Buttons) {
        if (!button->isVisibleTo(this)) continue;
        button->move(left, height - 42);
        left += button->width() + kButtonGap;
    }
    move((screen.width() - frameGeometry().width()) / 2,
         (screen.height() - frameGeometry().height()) / 2);
}

void TMessageDialogWindow::ScriptAnswers(std::initializer_list<TModalResult> answers) {
    Scripted.insert(Scripted.end(), answers);
}

TModalResult TMessageDialogWindow::ShowMessageDialog(const std::string& caption,
                                                     const std::string& text, TMessageKind kind) {
    // Hiding first lets a modeless message that is still showing be replaced and run modally.
    if (isVisible()) hide();
    Prepare(caption, text, kind, ScreenSize());
    // A scripted answer comes after Prepare but without showing, so the window's size and button
    // places can still be read.
    if (!Scripted.empty()) {
        Answer = Scripted.front();
        Scripted.pop_front();
        return Answer;
    }
    // Exec's own result is ignored; Answer holds what the button or key chose.
    exec();
    return Answer;
}

void TMessageDialogWindow::ShowMessageDialogModeless(const std::string& caption,
                                                     const std::string& text, TMessageKind kind) {
    if (isVisible()) hide();
    Prepare(caption, text, kind, ScreenSize());
    show();
}

std::array<QRect, 4> TMessageDialogWindow::ButtonPlaces() const {
    std::array<QRect, 4> places;
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i]->isVisibleTo(this)) places[i] = Buttons[i]->geometry();
    return places;
}

void TMessageDialogWindow::Choose(TButton button) {
    Answer = kResults[button];
    done(Answer);
}

// A key shows its button pressed; the answer is given on its release, so a held key
// that repeats answers once.
void TMessageDialogWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // F1 alone asks help for this window's object name, which matches no entry, so the overview
    // opens.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OpenHelp(HelpPageFor(objectName()), *this);
        return;
    }
    const TImageButton* pressed = Keys.Press(*event);
    if (pressed == nullptr) return;
    const auto button = static_cast<std::size_t>(
        std::find(Buttons.begin(), Buttons.end(), pressed) - Buttons.begin());
    // The answer is chosen on the press but given on the release; OK answers on the press itself
    // while StartupComplete() is false.
    Answer = kResults[button];
    if (button == btOk && !StartupComplete()) done(Answer);
}

void TMessageDialogWindow::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // Release returns a button only for the key that pressed it, so the answer given is the one
    // that press chose.
    if (Keys.Release(*event) != nullptr) done(Answer);
}

}  // namespace orlith
