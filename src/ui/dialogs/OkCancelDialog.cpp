#include "ui/dialogs/OkCancelDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScreen>

#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"
#include "ui/dialogs/Help.h"

namespace orlith {
namespace {

constexpr int kButtonGap = 16;
// Faces of the wide buttons: OK 6 and 7, Cancel 4 and 5; never disabled.
constexpr TButtonFaces kOkFaces{6, 6, 7, 6, 7};
constexpr TButtonFaces kCancelFaces{4, 4, 5, 4, 5};

bool IsLetter(int key) {
    return key >= Qt::Key_A && key <= Qt::Key_Z;
}

}  // namespace

TOkCancelDialog::TOkCancelDialog(TMessageDialog& messages, const QString& okHint,
                                 const QString& cancelHint, QWidget* parent)
    : TLogoDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      Messages(messages),
      Ok(new TImageButton(WideButtonFaces(), kOkFaces, {okHint}, this)),
      Cancel(new TImageButton(WideButtonFaces(), kCancelFaces, {cancelHint}, this)) {
    // A click on the page takes the focus from the fields, so the keys reach the window.
    setFocusPolicy(Qt::ClickFocus);
    Ok->setObjectName(QStringLiteral("ImgBtnOk"));
    Cancel->setObjectName(QStringLiteral("ImgBtnCancel"));
    Ok->setText(tr("OK"));
    Cancel->setText(tr("Cancel"));
    Ok->setEnabled(true);
    Cancel->setEnabled(true);
    connect(Ok, &TImageButton::clicked, this, [this] { Confirm(); });
    connect(Cancel, &TImageButton::clicked, this, &QDialog::reject);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_O}) Keys.Bind(key, *Ok);
    for (const int key : {Qt::Key_Escape, Qt::Key_C}) Keys.Bind(key, *Cancel);
}

void TOkCancelDialog::PlaceButtons(int top) {
    const int free = width() - kLogoWidth - Ok->width() - Cancel->width() - kButtonGap;
    Ok->move(kLogoWidth + free / 2, top);
    Cancel->move(Ok->geometry().right() + 1 + kButtonGap, top);
}

QHBoxLayout* TOkCancelDialog::NewButtonRow() {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(Ok);
    row->addSpacing(kButtonGap);
    row->addWidget(Cancel);
    row->addStretch(1);
    return row;
}

void TOkCancelDialog::showEvent(QShowEvent* event) {
    TLogoDialog::showEvent(event);
    if (event->spontaneous()) return;
    qApp->removeEventFilter(this);
    Keys.Reset();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
}

// A letter on a check box or a list is the user's typing, not an answer.
bool TOkCancelDialog::LettersAnswer() const {
    const QWidget* focused = focusWidget();
    return focused == nullptr || focused == this ||
           qobject_cast<const TImageButton*>(focused) != nullptr;
}

// Fields pass on the keys they have no use for (Enter, Escape), which arrive here.
void TOkCancelDialog::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OpenHelp(HelpPageFor(objectName()), Messages);
        return;
    }
    if (IsLetter(event->key()) && !LettersAnswer()) return;
    // The release may go to whichever control has the focus by then, or be kept by it;
    // it is caught on its way, so no button stays pressed with the keys dead.
    if (Keys.Press(*event) != nullptr) qApp->installEventFilter(this);
}

void TOkCancelDialog::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    Answer(Keys.Release(*event));
}

bool TOkCancelDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyRelease) return TLogoDialog::eventFilter(watched, event);
    const TImageButton* released = Keys.Release(*static_cast<QKeyEvent*>(event));
    if (released == nullptr) return false;
    Answer(released);
    return true;
}

void TOkCancelDialog::Answer(const TImageButton* button) {
    if (button == nullptr) return;
    qApp->removeEventFilter(this);
    if (button == Ok)
        Confirm();
    else
        reject();
}

}  // namespace orlith
