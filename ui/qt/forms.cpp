// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QMetaObject>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QWindowStateChangeEvent>

#include "ui/main_window.h"
#include "ui/options_dialog.h"
#include "ui/qt/keys.h"
#include "ui/qt/pictures.h"
#include "ui/qt/twips.h"
#include "ui/splash.h"

namespace ui {
namespace {

const QColor kBlack(0, 0, 0);
const QColor kGreyColour(192, 192, 192);

void SetColours(QWidget* w, const QColor& background, bool fill) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, kBlack);
    p.setColor(QPalette::Light, QColor(255, 255, 255));
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    w->setPalette(p);
    w->setAutoFillBackground(fill);
}

// In the old face or its stand-in every caption fits at its designed size.
// Where both are missing the platform's sans serif may run wider; a fixed
// label whose text would no longer fit then takes a smaller size, so that no
// word is cut off.
void FitText(QLabel* l) {
    const QWidget* parent = l->parentWidget();
    const int visible =
        parent != nullptr ? std::min(l->width(), parent->width() - l->x()) : l->width();
    QFont f = l->font();
    for (double pt = f.pointSizeF(); pt > 6.0; pt -= 0.25) {
        f.setPointSizeF(pt);
        const QFontMetrics m(f);
        const int flags = Qt::AlignLeft | Qt::AlignTop | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = m.boundingRect(QRect(0, 0, visible, 10000), flags, l->text());
        // Descenders of the last line may be cut, as on the old labels.
        if (need.width() <= visible && need.height() <= l->height() + m.descent() + 1) {
            break;
        }
    }
    l->setFont(f);
}

QLabel* MakeLabel(QWidget* parent, const QString& text, double left, double top, double width,
                  double height, double points = 8.25, bool wrap = true) {
    auto* l = new QLabel(text, parent);
    l->setFont(SansFont(points));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setWordWrap(wrap);
    SetColours(l, kGreyColour, false);
    Place(l, left, top, width, height);
    FitText(l);
    return l;
}

// A label "sized to its text": as wide and high as its text needs.
QLabel* MakeAutoLabel(QWidget* parent, const QString& text, double left, double top) {
    auto* l = new QLabel(text, parent);
    l->setFont(SansFont(8.25));
    SetColours(l, kGreyColour, false);
    l->move(Px(left), Px(top));
    l->adjustSize();
    return l;
}

QPushButton* MakeButton(QWidget* parent, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setFont(SansFont(8.25));
    return b;
}

// A check box with its caption at the left and its box at the right edge.
class RightCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QRect ind = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
        QStyleOptionButton box = opt;
        box.rect = QRect(width() - ind.width() - 2, (height() - ind.height()) / 2, ind.width(),
                         ind.height());
        p.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);
        QStyleOptionButton label = opt;
        label.rect = QRect(0, 0, box.rect.left() - 4, height());
        p.drawControl(QStyle::CE_CheckBoxLabel, label);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = style()
                             ->itemTextRect(fontMetrics(), label.rect,
                                            Qt::AlignLeft | Qt::AlignVCenter, true, text())
                             .adjusted(-1, 0, 1, 0);
            p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

QCheckBox* MakeCheck(QWidget* parent, const QString& text, double left, double top) {
    auto* c = new RightCheckBox(text, parent);
    c->setFont(SansFont(8.25));
    Place(c, left, top, 1845, 375);
    return c;
}

// The main window sees every key first, whatever control has the focus, and
// reports it to the game by its Windows key code, whatever Shift, Ctrl or Alt
// is held with it. The platform keeps these combinations for itself, and
// they never reach the game:
// - Alt with the access letter of a menu of the menu bar (Alt+A "&Archivu",
//   Alt+G "&Gabitu") opens that menu;
// - the menu shortcuts F1, F2 and F4 choose their items (the toolkit takes
//   them as shortcuts before any key press is delivered);
// - F10, Alt+F4, Alt+Space and every other key without a game key code pass
//   by untouched, so whatever the platform does with them stays as it is;
// - keys pressed while a menu is open or a dialog is active are theirs.
class KeyPreview : public QObject {
  public:
    KeyPreview(QObject* parent, QMainWindow* window) : QObject(parent), window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        auto* w = qobject_cast<QWidget*>(watched);
        if (w == nullptr || w->window() != window_) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        const int code = WindowsKeyCode(key->key(), key->modifiers());
        if (code == 0 || IsMenuAccessKey(*key)) {
            return false;
        }
        // Taken here, so that the key reaches the game once and moves no focus.
        frmPulzan::Form_KeyDown(code);
        return true;
    }

  private:
    // Alt (without Ctrl) and the access letter of a menu of the menu bar.
    bool IsMenuAccessKey(const QKeyEvent& key) const {
        const Qt::KeyboardModifiers mods = key.modifiers();
        if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier)) {
            return false;
        }
        for (const QAction* menu : window_->menuBar()->actions()) {
            const QKeySequence access = QKeySequence::mnemonic(menu->text());
            if (!access.isEmpty() && access[0].key() == key.key()) {
                return true;
            }
        }
        return false;
    }

    QMainWindow* window_;
};

}  // namespace

// --- PictureBox -----------------------------------------------------------

PictureBox::PictureBox(QWidget* parent, int clientWidth, int clientHeight, bool border)
    : QWidget(parent), image_(clientWidth, clientHeight, QImage::Format_RGB32), border_(border) {
    image_.fill(pics::kGrey);
    const int b = BorderWidth();
    setFixedSize(clientWidth + 2 * b, clientHeight + 2 * b);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const int b = BorderWidth();
    if (border_) {
        const int w = width();
        const int h = height();
        // The sunken edge: shadow and dark shadow above and to the left,
        // highlight and light below and to the right.
        p.fillRect(0, 0, w - 1, 1, QColor(128, 128, 128));
        p.fillRect(0, 0, 1, h - 1, QColor(128, 128, 128));
        p.fillRect(1, 1, w - 3, 1, kBlack);
        p.fillRect(1, 1, 1, h - 3, kBlack);
        p.fillRect(0, h - 1, w, 1, QColor(255, 255, 255));
        p.fillRect(w - 1, 0, 1, h, QColor(255, 255, 255));
        p.fillRect(1, h - 2, w - 2, 1, kGreyColour);
        p.fillRect(w - 2, 1, 1, h - 2, kGreyColour);
    }
    // Only the part asked for: a copy onto the board repaints what it changed.
    const QRect part = event->rect() & QRect(b, b, image_.width(), image_.height());
    p.drawImage(part, image_, part.translated(-b, -b));
}

QLabel* MakeImage(QWidget* parent, double left, double top) {
    auto* l = new QLabel(parent);
    QPixmap pm = QPixmap::fromImage(pics::IconImage(32));
    l->setPixmap(pm);
    l->setScaledContents(false);
    Place(l, left, top, 480, 480);
    return l;
}

void CentreButton(QWidget* button, double formWidth, double buttonWidth, double top,
                  double height) {
    Place(button, (formWidth - buttonWidth) / 2, top, buttonWidth, height);
}

// --- Form -----------------------------------------------------------------

Form::Form(QWidget* parent, double clientWidth, double clientHeight) : QDialog(parent) {
    // A fixed dialog frame with a title bar and no control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Px(clientWidth), Px(clientHeight));
    setFont(SansFont(8.25));
    setSizeGripEnabled(false);
}

void Form::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (!event->spontaneous()) {
        emit hidden();
    }
}

void Form::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Enter on a button that has the focus presses that button. A button that
    // is not the default passes Enter on to the form, which would press the
    // default button instead; from any other control Enter still does that.
    const bool enter = (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
                       (event->key() == Qt::Key_Enter &&
                        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier);
    auto* button = qobject_cast<QPushButton*>(focusWidget());
    if (enter && button != nullptr && button->isVisible() && button->isEnabled()) {
        event->accept();
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter p(this);
    for (const EtchLine& l : etch) {
        const int x = Px(l.x1);
        const int y = Px(l.y1);
        const int w = std::max(1, Px(l.x2) - x);
        const int h = std::max(1, Px(l.y2) - y);
        p.fillRect(x, y, w, h, QColor(l.colour));
    }
}

// --- MainWindow -----------------------------------------------------------

MainWindow::MainWindow() {
    setWindowTitle(QStringLiteral("Pulzan32"));
    // A fixed single border: a minimise button and a close box, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansFont(8.25, true));

    client = new QWidget(this);
    SetColours(client, QColor(0, 255, 0), true);
    client->setFixedSize(Px(4320), Px(4560));
    setCentralWidget(client);

    board = new PictureBox(client, 160, 288, true);
    board->move(Px(120), Px(120));
    next = new PictureBox(client, 96, 64, true);
    next->move(Px(2730), Px(360));

    label1 = MakeLabel(client, QStringLiteral("Prósima pieza:"), 2790, 120, 1335, 255);
    label2 = MakeLabel(client, QStringLiteral("Puntuación:"), 2790, 1695, 1635, 255);
    label5 = MakeLabel(client, QStringLiteral("Llínias:"), 2790, 2655, 1635, 255);
    label3 = MakeLabel(client, QStringLiteral("Nivel:"), 2790, 3615, 1635, 255);
    auto value = [this](double top) {
        QLabel* l = MakeLabel(client, QStringLiteral("0"), 2730, top, 1500, 420, 13.5, false);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(1);
        SetColours(l, kGreyColour, true);
        return l;
    };
    lblScore = value(1950);
    lblLines = value(2910);
    lblLevel = value(3870);

    struct Item {
        host::MenuItem item;
        const char* caption;
        QKeySequence shortcut;
        bool enabled;
    };
    auto add = [this](QMenu* menu, const Item& it) {
        QAction* a = menu->addAction(QString::fromUtf8(it.caption));
        a->setShortcut(it.shortcut);
        a->setEnabled(it.enabled);
        const host::MenuItem item = it.item;
        // Queued, so that a whole game does not run inside the menu's own
        // mouse or key handling.
        connect(a, &QAction::triggered, this, [this, item] {
            QMetaObject::invokeMethod(
                this, [item] { frmPulzan::Click(item); }, Qt::QueuedConnection);
        });
        actions_[static_cast<int>(item)] = a;
    };
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    bar->setFont(SansFont(8.25));  // the platform's menu face, not the window's bold one
    mnuFile = bar->addMenu(QStringLiteral("&Archivu"));
    add(mnuFile, {host::MenuItem::NewGame, "&Nuevu Xuegu", QKeySequence(Qt::Key_F2), true});
    add(mnuFile, {host::MenuItem::Pause, "&Pausa", {}, false});
    add(mnuFile, {host::MenuItem::EndGame, "&Finar Xuegu", {}, false});
    mnuFile->addSeparator();
    add(mnuFile,
        {host::MenuItem::HighScore, "&Puntuaciones Másimas", QKeySequence(Qt::Key_F4), true});
    add(mnuFile, {host::MenuItem::Options, "&Opciones...", {}, true});
    mnuFile->addSeparator();
    add(mnuFile, {host::MenuItem::Exit, "&Colar", {}, true});
    mnuHelp = bar->addMenu(QStringLiteral("&Gabitu"));
    add(mnuHelp, {host::MenuItem::Instruct, "&Istruciones", QKeySequence(Qt::Key_F1), true});
    mnuHelp->addSeparator();
    add(mnuHelp, {host::MenuItem::About, "&Alrodiu de...", {}, true});

    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();  // fixed at its size from the start, shown or not
    move(Px(1095), Px(1770));

    keyFilter_ = new KeyPreview(this, this);
    qApp->installEventFilter(keyFilter_);
}

MainWindow::~MainWindow() {
    qApp->removeEventFilter(keyFilter_);
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        frmPulzan::Form_Activate();
    }
    return QMainWindow::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const Qt::WindowStates away = Qt::WindowMinimized | Qt::WindowMaximized;
        if ((change->oldState() & away) && !(windowState() & away)) {
            frmPulzan::Form_Resize();
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    frmPulzan::Form_Unload();  // ends the program
}

// --- SplashForm -----------------------------------------------------------

SplashForm::SplashForm() : Form(nullptr, 4035, 1965) {
    setWindowTitle(QStringLiteral("Pulzan32 - Entamando..."));
    SetColours(this, kGreyColour, true);
    image1 = MakeImage(this, 120, 240);
    label5 = MakeLabel(this, QStringLiteral("Pulzan32"), 720, 240, 4815, 255, 12, false);
    label3 = MakeAutoLabel(this, QStringLiteral("Versión 1.00"), 720, 600);
    label4 = MakeAutoLabel(this, QStringLiteral("Fechu por Quen Ardolay"), 720, 840);
    label2 = MakeLabel(this, QString(), 120, 1215, 3735, 240);
    label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    cmdOk = MakeButton(this, QStringLiteral("Aceutar"));
    CentreButton(cmdOk, 4035, 1095, 1560, 300);
    cmdOk->setEnabled(false);
    cmdOk->setDefault(true);
    etch = {
        {135, 1065, 3915, 1080, qRgb(128, 128, 128)},
        {135, 1095, 3915, 1110, qRgb(255, 255, 255)},
        {105, 1080, 120, 1095, qRgb(128, 128, 128)},
        {3915, 1080, 3930, 1095, qRgb(255, 255, 255)},
    };
    connect(cmdOk, &QPushButton::clicked, this, [] { frmSplash::cmdOk_Click(); });
}

// --- OptionsForm ----------------------------------------------------------

OptionsForm::OptionsForm(QWidget* parent) : Form(parent, 2295, 2580) {
    setWindowTitle(QStringLiteral("Pulzan32 Opciones"));
    setWindowModality(Qt::ApplicationModal);
    label1 = MakeLabel(this, QStringLiteral("Nivel (0 - 9):"), 120, 150, 1695, 255);
    txtStartingLevel = new QLineEdit(QStringLiteral("0"), this);
    txtStartingLevel->setMaxLength(1);
    txtStartingLevel->setFont(SansFont(8.25));
    txtStartingLevel->setTextMargins(0, 0, 0, 0);
    Place(txtStartingLevel, 1680, 120, 375, 285);
    txtStartingLevel->installEventFilter(this);
    chkFillLines = MakeCheck(this, QStringLiteral("Llínies al entamar"), 120, 480);
    chkPlaySounds = MakeCheck(this, QStringLiteral("Soníu"), 120, 1080);
    chkSkipIntro = MakeCheck(this, QStringLiteral("Quitar Entamu"), 120, 1680);
    cmdOk = MakeButton(this, QStringLiteral("Aceutar"));
    Place(cmdOk, 120, 2160, 915, 300);
    cmdOk->setDefault(true);
    command1 = MakeButton(this, QStringLiteral("Encaboxar"));
    Place(command1, 1260, 2160, 915, 300);
    command1->setAutoDefault(false);
    // The grey and white lines of the two etched separators, and their ends.
    const QRgb grey = qRgb(128, 128, 128);
    const QRgb white = qRgb(255, 255, 255);
    for (double y : {945.0, 1545.0}) {
        etch.push_back({120, y, 2160, y + 15, grey});
        etch.push_back({120, y + 30, 2160, y + 45, white});
        etch.push_back({105, y + 15, 120, y + 30, grey});
        etch.push_back({2160, y + 15, 2175, y + 30, white});
    }
    connect(cmdOk, &QPushButton::clicked, this, [] { frmOptions::cmdOk_Click(); });
    connect(command1, &QPushButton::clicked, this, [] { frmOptions::Command1_Click(); });
}

bool OptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtStartingLevel && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move of the focus to another control of the dialog counts:
        // not another window taking over, not a menu, not the dialog closing.
        if (isVisible() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            frmOptions::txtStartingLevel_LostFocus();
        }
    }
    return Form::eventFilter(watched, event);
}

// --- HighScoreForm --------------------------------------------------------

HighScoreForm::HighScoreForm(QWidget* parent) : Form(parent, 4695, 2340) {
    setWindowTitle(QStringLiteral("Puntuaciones Másimas"));
    setWindowModality(Qt::ApplicationModal);
    for (int k = 0; k < 5; ++k) {
        label1[k] = MakeLabel(this, QString::number(k + 1) + QLatin1Char('.'), 960, 120 + 360 * k,
                              255, 255);
    }
    for (int i = 1; i <= 5; ++i) {
        lblName[i] = MakeLabel(this, QString(), 1320, 120 + 360 * (i - 1), 2055, 255, 8.25, false);
        lblScore[i] = MakeLabel(this, QString(), 3480, 120 + 360 * (i - 1), 975, 255, 8.25, false);
        lblScore[i]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    image1 = MakeImage(this, 240, 675);
    cmdOk = MakeButton(this, QStringLiteral("Aceutar"));
    CentreButton(cmdOk, 4695, 1095, 1920, 300);
    connect(cmdOk, &QPushButton::clicked, this, [this] { hide(); });
}

// --- AboutForm ------------------------------------------------------------

AboutForm::AboutForm(QWidget* parent) : Form(parent, 4665, 1830) {
    setWindowTitle(QStringLiteral("Alrodiu Pulzan32"));
    setWindowModality(Qt::ApplicationModal);
    label1 = MakeLabel(this, QStringLiteral("Pulzan32"), 960, 120, 4815, 255, 12, false);
    label2 = MakeLabel(this, QStringLiteral("Un Clon del Popular Xuegu fechu en Orvamo"), 960, 480,
                       4935, 255);
    label3 = MakeLabel(this, QStringLiteral("Versión 1.00"), 960, 840, 4815, 255);
    label4 = MakeLabel(this, QStringLiteral("Fechu por Quen Ardolay"), 960, 1080, 4815, 255);
    image1 = MakeImage(this, 240, 476);
    cmdOk = MakeButton(this, QStringLiteral("Aceutar"));
    CentreButton(cmdOk, 4665, 1095, 1440, 300);
    connect(cmdOk, &QPushButton::clicked, this, [this] { hide(); });
}

// --- InstructForm ---------------------------------------------------------

InstructForm::InstructForm(QWidget* parent) : Form(parent, 6210, 2625) {
    setWindowTitle(QStringLiteral("Pulzan32 Istruciones"));
    setWindowModality(Qt::ApplicationModal);
    label1 = MakeLabel(this, QStringLiteral("Pulzan32 ye mui cenciello."), 960, 120, 4575, 255);
    label2 = MakeLabel(this,
                       QStringLiteral("Pa mover les pieces a derecha ya izquierda, emplegue les "
                                      "tecles correspuendientes (Flecha Derecha y Flecha "
                                      "Izquierda). (Compruebe que Numlock ta desactivao si "
                                      "emplega les tecles del NumPad)."),
                       960, 360, 5055, 615);
    label3 =
        MakeLabel(this,
                  QStringLiteral(
                      "Pa rotar les pieces, calque na tecla Arriba o\u00B4l númberu 5 del NumPad."),
                  960, 960, 5055, 495);
    label4 =
        MakeLabel(this, QStringLiteral("Pa facer que les pieces caigan calque na tecla Abaxu."),
                  960, 1440, 5055, 255);
    label5 = MakeLabel(this,
                       QStringLiteral("Pa parar el xuegu calque na tecla P o\u00B4l comandu del "
                                      "menú correspuendiente."),
                       960, 1710, 5055, 375);
    image1 = MakeImage(this, 240, 240);
    cmdOk = MakeButton(this, QStringLiteral("Aceutar"));
    CentreButton(cmdOk, 6210, 1095, 2220, 300);
    connect(cmdOk, &QPushButton::clicked, this, [this] { hide(); });
}

}  // namespace ui
