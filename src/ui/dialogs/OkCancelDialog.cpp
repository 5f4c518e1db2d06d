#include "ui/dialogs/OkCancelDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>

#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageButtonRegistry.h"
#include "ui/controls/ImageList.h"

namespace orlith {
namespace {

constexpr int kButtonGap = 16;
// Faces of the wide buttons: OK 6 and 7, Cancel 4 and 5; never disabled.
constexpr TButtonFaces kOkFaces{6, 6, 7, 6, 7};
constexpr TButtonFaces kCancelFaces{4, 4, 5, 4, 5};

}  // namespace

TOkCancelDialog::TOkCancelDialog(TImageButtonRegistry& registry, const QString& okHint,
                                 const QString& cancelHint, QWidget* parent)
    : TLogoDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      Registry(registry),
      Ok(new TImageButton(WideButtonFaces(), registry, this)),
      Cancel(new TImageButton(WideButtonFaces(), registry, this)),
      Keys(registry) {
    // A click on the page takes the focus from the fields, so the keys reach the window.
    setFocusPolicy(Qt::ClickFocus);
    Ok->setObjectName(QStringLiteral("ImgBtnOk"));
    Cancel->setObjectName(QStringLiteral("ImgBtnCancel"));
    Registry.Register(*Ok, kOkFaces, okHint);
    Registry.Register(*Cancel, kCancelFaces, cancelHint);
    Registry.SetEnabled(*Ok, true);
    Registry.SetEnabled(*Cancel, true);
    connect(Ok, &TImageButton::Clicked, this, [this] { Confirm(); });
    connect(Cancel, &TImageButton::Clicked, this, &QDialog::reject);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_O}) Keys.Bind(key, *Ok);
    for (const int key : {Qt::Key_Escape, Qt::Key_C}) Keys.Bind(key, *Cancel);
}

void TOkCancelDialog::PlaceButtons(int top) {
    const int free = width() - kLogoWidth - Ok->width() - Cancel->width() - kButtonGap;
    Ok->move(kLogoWidth + free / 2, top);
    Cancel->move(Ok->geometry().right() + 1 + kButtonGap, top);
}

void TOkCancelDialog::showEvent(QShowEvent* event) {
    TLogoDialog::showEvent(event);
    if (event->spontaneous()) return;
    Keys.Reset();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
}

// Keys a field passes on (Enter, Escape) belong to the field: nothing happens.
void TOkCancelDialog::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (qobject_cast<QLineEdit*>(focusWidget()) == nullptr) Keys.Press(*event);
}

void TOkCancelDialog::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    const TImageButton* button = Keys.Release(*event);
    if (button == Ok)
        Confirm();
    else if (button == Cancel)
        reject();
}

}  // namespace orlith
