/*
 * Lays out the about dialog at fixed positions: logo, version, two system lines, licence, an OK
 * button from the wide faces and an optional home page. Show fills the system and memory lines
 * from the running system through Prepare, which also fixes the size, resets the key bindings'
 * state and centres the dialog, and then runs it modally. F1 opens help; every other key goes to
 * Keys, and a release it reports as a bound button's accepts the dialog.
 */
#include "ui/dialogs/AboutDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QSvgWidget>

#include "core/ProgramVersion.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/Palette.h"
#include "ui/dialogs/AboutLines.h"
#include "ui/dialogs/Help.h"

namespace orlith {
namespace {

// One line taller than the classic box, for the licence.
constexpr QSize kClientSize{293, 256};
constexpr int kMargin = 11;
constexpr int kLineWidth = 270;
constexpr int kSeparatorTop = 122;
// Each number is an index into WideButtonFaces, where 6 and 7 are the normal and pressed OK faces.
constexpr TButtonFaces kOkFaces{6, 6, 7, 6, 7};

QLabel* Line(QWidget* parent, const char* name, QRect place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Plain text, so any markup in the version or system text is shown as written.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

TAboutDialog::TAboutDialog(TMessageDialog& messages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Messages(messages) {
    setObjectName(QStringLiteral("FrmAbout"));
    setWindowTitle(tr("About Orlith"));
    setAutoFillBackground(true);
    setPalette(PagePalette(palette()));

    auto* logo = new QSvgWidget(QStringLiteral(":/icons/about-logo.svg"), this);
    logo->setObjectName(QStringLiteral("ImgOrlith"));
    // The logo spans the page between the margins: 293 - 2 * 11 = 271 pixels.
    logo->setGeometry(kMargin, kMargin, kClientSize.width() - 2 * kMargin, 78);

    QLabel* version = Line(this, "lbVersion", {kMargin, 96, kLineWidth, 20});
    QFont bold = version->font();
    bold.setBold(true);
    version->setFont(bold);
    version->setText(VersionLine(GetProgramVersion()));
    // Long system names take a second line rather than being cut.
    SystemText = Line(this, "lbWinVer", {kMargin, 130, kLineWidth, 32});
    SystemText->setWordWrap(true);
    MemoryText = Line(this, "lbMem", {kMargin, 164, kLineWidth, 32});
    MemoryText->setWordWrap(true);
    QLabel* licence = Line(this, "lbLicence", {kMargin, 198, kLineWidth, 18});
    licence->setText(tr("Licence: GNU GPL, version 3 or later"));

    auto* ok = new TImageButton(WideButtonFaces(), kOkFaces, {}, this);
    ok->setObjectName(QStringLiteral("ImgBtn1"));
    ok->setText(tr("OK"));
    ok->setEnabled(true);
    // OK sits in the bottom-right corner, 11 pixels in from both edges.
    ok->move(kClientSize.width() - kMargin - ok->width(),
             kClientSize.height() - kMargin - ok->height());
    connect(ok, &TImageButton::clicked, this, &QDialog::accept);
    // Left of OK: the home page the build names, when it names one.
    QLabel* homePage =
        Line(this, "lbHomePage", {kMargin, ok->y(), ok->x() - 2 * kMargin, ok->height()});
    homePage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    homePage->setText(QString::fromStdString(ProgramHomePage()));
    homePage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    homePage->setVisible(!homePage->text().isEmpty());
    // Return, Enter, Escape and O are all bound to the OK button.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_O})
        Keys.Bind(key, *ok);
}

void TAboutDialog::Prepare(const TSystemFacts& facts) {
    setFixedSize(kClientSize);
    SystemText->setText(SystemLine(facts));
    MemoryText->setText(MemoryLine(facts));
    Keys.Reset();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - frameGeometry().center() + pos());
}

void TAboutDialog::Show() {
    Prepare(RunningSystemFacts());
    exec();
}

// A dark frame round the page and a line under the version.
void TAboutDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The separator at y 122 falls between the version line (96 to 116) and the system line
    // starting at 130.
    painter.fillRect(kMargin, kSeparatorTop, width() - 2 * kMargin, 1, Colours().Frame);
    painter.setPen(Colours().Text);
    // The rectangle is shrunk by one so its right and bottom lines fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TAboutDialog::keyPressEvent(QKeyEvent* event) {
    // Keys are never passed on to QDialog, so Escape and Enter reach Keys rather than closing the
    // dialog themselves.
    event->accept();
    if (event->key() == Qt::Key_F1)
        OpenHelp(HelpPageFor(objectName()), Messages);
    else
        Keys.Press(*event);
}

void TAboutDialog::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // Only a release that Keys reports as completing a bound button closes the dialog.
    if (Keys.Release(*event) != nullptr) accept();
}

}  // namespace orlith
