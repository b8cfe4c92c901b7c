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
#include <QShowEvent>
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

namespace ui::qt {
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

QLabel* MakeLabel(QWidget* parent, const ControlLayout& c) {
    auto* l = new QLabel(parent);
    // Names come from the score file and the keyboard: a label never reads
    // its text as markup, which would let a name load a picture or change
    // the face.
    l->setTextFormat(Qt::PlainText);
    l->setText(QString::fromUtf8(c.caption));
    l->setFont(SansFont(c.points));
    SetColours(l, kGreyColour, false);
    if (c.flags & kSizedToText) {
        // As wide and high as its text needs.
        l->move(Px(c.left), Px(c.top));
        l->adjustSize();
        return l;
    }
    const Qt::Alignment across = (c.flags & kCentred)        ? Qt::AlignHCenter
                                 : (c.flags & kRightAligned) ? Qt::AlignRight
                                                             : Qt::AlignLeft;
    l->setAlignment(across | Qt::AlignTop);
    l->setWordWrap((c.flags & kWrap) != 0);
    Place(l, c.left, c.top, c.width, c.height);
    FitText(l);
    if (c.flags & kSunken) {
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setLineWidth(1);
        SetColours(l, kGreyColour, true);
    }
    return l;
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

QWidget* MakeControl(QWidget* parent, const ControlLayout& c) {
    const QString caption = QString::fromUtf8(c.caption);
    switch (c.kind) {
        case ControlKind::Label:
            return MakeLabel(parent, c);
        case ControlKind::Button: {
            auto* b = new QPushButton(caption, parent);
            b->setFont(SansFont(c.points));
            b->setDefault((c.flags & kDefault) != 0);
            Place(b, c.left, c.top, c.width, c.height);
            return b;
        }
        case ControlKind::CheckBox: {
            auto* box = new RightCheckBox(caption, parent);
            box->setFont(SansFont(c.points));
            Place(box, c.left, c.top, c.width, c.height);
            return box;
        }
        case ControlKind::TextBox: {
            auto* e = new QLineEdit(caption, parent);
            e->setFont(SansFont(c.points));
            e->setTextMargins(0, 0, 0, 0);
            Place(e, c.left, c.top, c.width, c.height);
            return e;
        }
        case ControlKind::Image: {
            auto* l = new QLabel(parent);
            l->setPixmap(QPixmap::fromImage(pics::IconImage(32)));
            l->setScaledContents(false);
            Place(l, c.left, c.top, c.width, c.height);
            return l;
        }
        case ControlKind::Picture: {
            // The row gives the outer box; the picture is what lies inside
            // the border.
            const int border = (c.flags & kBorder) ? 2 : 0;
            auto* p = new PictureBox(parent, Px(c.width) - 2 * border, Px(c.height) - 2 * border,
                                     border != 0);
            p->move(Px(c.left), Px(c.top));
            return p;
        }
    }
    return nullptr;
}

// The control built from the row of that name; a table without it is a
// fault of the program, not of its input.
template <class T>
T* Child(QWidget* parent, const char* name) {
    auto* w = parent->findChild<T*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (w == nullptr) {
        qFatal("the layout of %s has no control %s of the kind wanted",
               qPrintable(parent->objectName()), name);
    }
    return w;
}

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

void BuildControls(QWidget* parent, const FormLayout& layout) {
    for (const ControlLayout& c : layout.controls) {
        QWidget* w = MakeControl(parent, c);
        w->setObjectName(QString::fromLatin1(c.name));
        if (c.flags & kDisabled) {
            w->setEnabled(false);
        }
    }
}

// --- Form -----------------------------------------------------------------

Form::Form(QWidget* parent, const FormLayout& layout) : QDialog(parent), etch(layout.etch) {
    // A fixed dialog frame with a title bar and no control box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(QString::fromLatin1(layout.name));
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(Px(layout.width), Px(layout.height));
    setFont(SansFont(kFontPoints));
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
    setObjectName(QString::fromLatin1(layouts::kPulzan.name));
    setWindowTitle(QString::fromUtf8(layouts::kPulzan.caption));
    // A fixed single border: a minimise button and a close box, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(SansFont(kFontPoints, true));

    client = new QWidget(this);
    SetColours(client, QColor(0, 255, 0), true);
    client->setFixedSize(Px(layouts::kPulzan.width), Px(layouts::kPulzan.height));
    setCentralWidget(client);

    BuildControls(client, layouts::kPulzan);
    board = Child<PictureBox>(client, "picBoard");
    next = Child<PictureBox>(client, "picNext");
    label1 = Child<QLabel>(client, "Label1");
    label2 = Child<QLabel>(client, "Label2");
    label5 = Child<QLabel>(client, "Label5");
    label3 = Child<QLabel>(client, "Label3");
    lblScore = Child<QLabel>(client, "lblScore");
    lblLines = Child<QLabel>(client, "lblLines");
    lblLevel = Child<QLabel>(client, "lblLevel");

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
                this, [item] { ui::frmPulzan::Click(item); }, Qt::QueuedConnection);
        });
        actions_[static_cast<int>(item)] = a;
    };
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    bar->setFont(SansFont(kFontPoints));  // the platform's menu face, not the window's bold one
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
        ui::frmPulzan::Form_Activate();
    }
    return QMainWindow::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const Qt::WindowStates away = Qt::WindowMinimized | Qt::WindowMaximized;
        if ((change->oldState() & away) && !(windowState() & away)) {
            ui::frmPulzan::Form_Resize();
        }
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    ui::frmPulzan::Form_Unload();  // ends the program
}

// --- SplashForm -----------------------------------------------------------

SplashForm::SplashForm() : Form(nullptr, layouts::kSplash) {
    SetColours(this, kGreyColour, true);
    BuildControls(this, layouts::kSplash);
    image1 = Child<QLabel>(this, "Image1");
    label5 = Child<QLabel>(this, "Label5");
    label3 = Child<QLabel>(this, "Label3");
    label4 = Child<QLabel>(this, "Label4");
    label2 = Child<QLabel>(this, "Label2");
    cmdOk = Child<QPushButton>(this, "cmdOk");
    connect(cmdOk, &QPushButton::clicked, this, [] { ui::frmSplash::cmdOk_Click(); });
}

// --- OptionsForm ----------------------------------------------------------

OptionsForm::OptionsForm(QWidget* parent) : Form(parent, layouts::kOptions) {
    setWindowModality(Qt::ApplicationModal);
    BuildControls(this, layouts::kOptions);
    label1 = Child<QLabel>(this, "Label1");
    txtStartingLevel = Child<QLineEdit>(this, "txtStartingLevel");
    txtStartingLevel->setMaxLength(1);
    txtStartingLevel->installEventFilter(this);
    cmdOk = Child<QPushButton>(this, "cmdOk");
    command1 = Child<QPushButton>(this, "Command1");
    command1->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, [] { ui::frmOptions::cmdOk_Click(); });
    connect(command1, &QPushButton::clicked, this, [] { ui::frmOptions::Command1_Click(); });
}

bool OptionsForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtStartingLevel && event->type() == QEvent::FocusIn) {
        // The box takes one character: the focus that reaches it by the
        // keyboard, by the dialog opening or by its window becoming active
        // again selects the level, so that the first key typed replaces it.
        // A click places the cursor instead.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason) {
            txtStartingLevel->selectAll();
        }
    }
    if (watched == txtStartingLevel && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move of the focus to another control of the dialog counts:
        // not another window taking over, not a menu, not the dialog closing.
        if (isVisible() && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason) {
            ui::frmOptions::txtStartingLevel_LostFocus();
        }
    }
    return Form::eventFilter(watched, event);
}

// Every opening starts in the level box with its text selected, as Tab
// leaves it: the box takes one character, so the first key typed replaces
// the level instead of being refused. The selection is made again when the
// focus really arrives (see eventFilter): the box drops a selection it holds
// while its window is not yet active.
void OptionsForm::showEvent(QShowEvent* event) {
    Form::showEvent(event);
    txtStartingLevel->setFocus(Qt::TabFocusReason);
    txtStartingLevel->selectAll();
}

// --- HighScoreForm --------------------------------------------------------

HighScoreForm::HighScoreForm(QWidget* parent) : Form(parent, layouts::kHighScore) {
    setWindowModality(Qt::ApplicationModal);
    BuildControls(this, layouts::kHighScore);
    for (int k = 0; k < 5; ++k) {
        label1[k] = Child<QLabel>(this, qPrintable(QStringLiteral("Label1(%1)").arg(k)));
    }
    for (int i = 1; i <= 5; ++i) {
        lblName[i] = Child<QLabel>(this, qPrintable(QStringLiteral("lblName(%1)").arg(i)));
        lblScore[i] = Child<QLabel>(this, qPrintable(QStringLiteral("lblScore(%1)").arg(i)));
    }
    image1 = Child<QLabel>(this, "Image1");
    cmdOk = Child<QPushButton>(this, "cmdOk");
    connect(cmdOk, &QPushButton::clicked, this, [this] { hide(); });
}

// --- AboutForm ------------------------------------------------------------

AboutForm::AboutForm(QWidget* parent) : Form(parent, layouts::kAbout) {
    setWindowModality(Qt::ApplicationModal);
    BuildControls(this, layouts::kAbout);
    label1 = Child<QLabel>(this, "Label1");
    label2 = Child<QLabel>(this, "Label2");
    label3 = Child<QLabel>(this, "Label3");
    label4 = Child<QLabel>(this, "Label4");
    image1 = Child<QLabel>(this, "Image1");
    cmdOk = Child<QPushButton>(this, "cmdOk");
    connect(cmdOk, &QPushButton::clicked, this, [this] { hide(); });
}

// --- InstructForm ---------------------------------------------------------

InstructForm::InstructForm(QWidget* parent) : Form(parent, layouts::kInstruct) {
    setWindowModality(Qt::ApplicationModal);
    BuildControls(this, layouts::kInstruct);
    label1 = Child<QLabel>(this, "Label1");
    label2 = Child<QLabel>(this, "Label2");
    label3 = Child<QLabel>(this, "Label3");
    label4 = Child<QLabel>(this, "Label4");
    label5 = Child<QLabel>(this, "Label5");
    image1 = Child<QLabel>(this, "Image1");
    cmdOk = Child<QPushButton>(this, "cmdOk");
    connect(cmdOk, &QPushButton::clicked, this, [this] { hide(); });
}

}  // namespace ui::qt
