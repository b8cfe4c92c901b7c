// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/qt_forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <cmath>

#include "host/host.h"
#include "ui/frm_pulzan.h"
#include "ui/frm_splash.h"
#include "ui/qt/dialogs.h"
#include "ui/qt/main_window.h"
#include "ui/qt/twips.h"

namespace ui::qt {

namespace {

// Takes the length from the std::string rather than looking for a terminator, so every byte of
// text is converted, including any after an embedded zero byte.
QString FromText(const std::string& text) {
    return QString::fromUtf8(text.data(), text.size());
}
// Inverse of FromText: every string handed back to the game is UTF-8.
std::string ToText(const QString& text) {
    return text.toUtf8().toStdString();
}

// Messages may end their lines Windows-fashion; a label wants plain newlines.
QString DisplayText(const std::string& text) {
    QString s = FromText(text);
    // Pairs go first: "a\r\nb" becomes "a\nb", whereas replacing lone '\r' first would leave
    // "a\n\nb", an extra blank line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// Where a window of the given frame size sits on the screen at the given
// fractions of the free space.
QPoint OnScreen(const QSize& frame, double fx, double fy) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen a 1024 x 768 screen at the origin is assumed, so placement still
    // yields a point.
    const QRect s = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    // For example, a 400 x 300 frame on a 1920 x 1080 screen with fx = fy = 0.5 lands at (760,
    // 390). A frame larger than the screen gives negative free space and a point left of or above
    // the screen's origin.
    return QPoint(s.x() + static_cast<int>(std::lround((s.width() - frame.width()) * fx)),
                  s.y() + static_cast<int>(std::lround((s.height() - frame.height()) * fy)));
}

}  // namespace

// Only the main window and splash exist here; the four dialog pointers stay null until Built
// creates them.
QtForms::QtForms()
    : main_(std::make_unique<MainWindow>()), splash_(std::make_unique<SplashForm>()) {}

QtForms::~QtForms() = default;

void QtForms::Start(std::function<void()> started) {
    // Stored before Load, because the queued activation that Load sets up reads started_ when it
    // runs.
    started_ = std::move(started);
    Load(host::Form::Splash);
}

QWidget* QtForms::Widget(host::Form form) {
    switch (form) {
        case host::Form::Pulzan:
            // Asking for a dialog here builds it through its accessor, so Caption, Show or
            // SetCaption on a dialog creates it on first use.
            return main_.get();
        case host::Form::Splash:
            return splash_.get();
        case host::Form::Options:
            return &Options();
        case host::Form::HighScore:
            return &HighScoreDialog();
        case host::Form::About:
            return &About();
        case host::Form::Instruct:
            return &Instruct();
        case host::Form::Pics:
            return nullptr;  // the picture bank is never shown
    }
    // Reached only for a value outside the enum's listed forms.
    return nullptr;
}

// The dialogs are built on first use, which keeps them off the start-up's
// path: the splash loads three of them, which only places them, and that
// placement is made as soon as they are built.
template <class Dialog>
Dialog& QtForms::Built(Dialog*& dialog, host::Form form) {
    if (dialog == nullptr) {
        // Parented to the main window, which thus owns it; it is never deleted here.
        dialog = new Dialog(main_.get());
        // Places it now if the form was loaded before it was built. Place ignores the options
        // dialog, which RunLoadStep positions instead.
        Place(form);
    }
    return *dialog;
}

OptionsForm& QtForms::Options() {
    return Built(options_, host::Form::Options);
}
HighScoreForm& QtForms::HighScoreDialog() {
    return Built(highScore_, host::Form::HighScore);
}
AboutForm& QtForms::About() {
    return Built(about_, host::Form::About);
}
InstructForm& QtForms::Instruct() {
    return Built(instruct_, host::Form::Instruct);
}

bool QtForms::Loaded(host::Form form) const {
    // find rather than operator[], so the query stays const and inserts nothing; a form never
    // loaded counts as unloaded.
    auto it = loaded_.find(form);
    return it != loaded_.end() && it->second;
}

// --- forms ------------------------------------------------------------------

void QtForms::Load(host::Form form) {
    if (Loaded(form)) {
        return;
    }
    // Marked before the load step runs: the splash step calls Show, which calls Load again and
    // must return here rather than recurse. Place also needs Loaded to be true already.
    loaded_[form] = true;
    RunLoadStep(form);
}

void QtForms::RunLoadStep(host::Form form) {
    switch (form) {
        case host::Form::Splash: {
            splash_->move(OnScreen(splash_->frameGeometry().size(), 0.5, 0.5));
            host::GetRuntime().DoEvents();
            // Load(Splash) inside Show finds the form already marked and returns, so this only
            // shows the window, non-modally.
            Show(host::Form::Splash, false);
            host::GetRuntime().DoEvents();
            // Its activation runs the start-up sequence, once, from the event
            // loop.
            QMetaObject::invokeMethod(
                splash_.get(),
                [this] {
                    // Guards the start-up sequence and the callback so they run at most once.
                    if (!splashActivated_) {
                        splashActivated_ = true;
                        ui::frmSplash::Form_Activate();
                        if (started_) {
                            started_();
                        }
                    }
                },
                Qt::QueuedConnection);
            break;
        }
        case host::Form::Pulzan:
            ui::frmPulzan::Form_Load();
            break;
        case host::Form::Options: {
            // Centred over the main window as it stands now; kept afterwards.
            OptionsForm& options = Options();
            // When the frame and the widget are the same size, no decoration is known and the
            // margins are zero; otherwise each margin is the gap between the frame and the client
            // geometry.
            const QRect m = main_->frameGeometry();
            const QMargins frame = main_->frameGeometry().size() == main_->size()
                                       ? QMargins()
                                       : QMargins(main_->geometry().left() - m.left(),
                                                  main_->geometry().top() - m.top(),
                                                  m.right() - main_->geometry().right(),
                                                  m.bottom() - main_->geometry().bottom());
            // The dialog is assumed to get the same frame as the main window. Example: main frame
            // at (100, 50) sized 800 x 600 with margins 1, 30, 1, 1, and options 300 x 200: d is
            // 302 x 231, giving x = 100 + lround(249.0) = 349 and y = 50 + lround(184.5) = 235.
            const QSize d = options.size().grownBy(frame);
            options.move(m.left() + static_cast<int>(std::lround((m.width() - d.width()) / 2.0)),
                         m.top() + static_cast<int>(std::lround((m.height() - d.height()) / 2.0)));
            break;
        }
        case host::Form::HighScore:
        case host::Form::About:
        case host::Form::Instruct:
            Place(form);
            break;
        case host::Form::Pics:
            break;
    }
}

// The load step of the three information dialogs: each takes its place once,
// when both loaded and built, whichever comes last. The options dialog is
// placed each time it is loaded, by RunLoadStep.
void QtForms::Place(host::Form form) {
    // Only the three information dialogs map to a widget; the options dialog and every other form
    // yield nullptr and are left alone.
    QWidget* w = form == host::Form::HighScore  ? static_cast<QWidget*>(highScore_)
                 : form == host::Form::About    ? static_cast<QWidget*>(about_)
                 : form == host::Form::Instruct ? static_cast<QWidget*>(instruct_)
                                                : nullptr;
    // Returns if the dialog is not built yet or not loaded yet. The later of Built and Load
    // repeats the call, so placement happens once both are true.
    if (w == nullptr || !Loaded(form)) {
        return;
    }
    if (form == host::Form::HighScore) {
        // The high-score dialog sits at a fixed position, not one relative to the screen.
        w->move(Px(1095), Px(1485));
    } else {
        // The about dialog sits at a third of the free height; the instructions dialog is centred.
        w->move(
            OnScreen(w->frameGeometry().size(), 0.5, form == host::Form::About ? 1.0 / 3.0 : 0.5));
    }
}

void QtForms::Show(host::Form form, bool modal) {
    // Runs the form's load step before its first show.
    Load(form);
    QWidget* w = Widget(form);
    if (w == nullptr) {
        return;
    }
    auto* dialog = qobject_cast<DialogForm*>(w);
    // A non-modal show, or one for a widget that is not a DialogForm, returns at once without
    // waiting.
    if (!modal || dialog == nullptr) {
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    // A modal show returns when the form is hidden again.
    QPointer<QWidget> previous = QApplication::activeWindow();
    // A local loop keeps this call blocked until the dialog emits hidden, while still processing
    // events.
    QEventLoop loop;
    QObject::connect(dialog, &DialogForm::hidden, &loop, &QEventLoop::quit);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // If the dialog is already hidden again, hidden has already fired, so waiting would never end;
    // the loop is skipped.
    if (dialog->isVisible()) {
        loop.exec();
    }
    Reactivate(previous);
}

void QtForms::Reactivate(QWidget* previous) {
    // The window that was active before a dialog becomes active again when it
    // closes, also where no window manager sees to it.
    QWidget* w = previous != nullptr ? previous : main_.get();
    // A modal widget that is still open takes precedence. If neither window qualifies, nothing is
    // activated.
    if (w->isVisible() && QApplication::activeModalWidget() == nullptr) {
        w->activateWindow();
    } else if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->activateWindow();
    }
}

void QtForms::Hide(host::Form form) {
    if (QWidget* w = Widget(form)) {
        w->hide();
    }
    // The splash shows once, at start: hidden, it lets go of its window and
    // of the copy of its pixels kept for repainting (140 KiB), before the
    // main window that takes its place is drawn.
    if (form == host::Form::Splash) {
        // After this the splash is not shown again.
        splash_->ReleaseWindow();
    }
}

std::string QtForms::Caption(host::Form form) {
    QWidget* w = Widget(form);
    // A form with no widget, the picture bank, has an empty caption.
    return w != nullptr ? ToText(w->windowTitle()) : std::string();
}

void QtForms::SetCaption(host::Form form, const std::string& text) {
    if (QWidget* w = Widget(form)) {
        w->setWindowTitle(FromText(text));
    }
}

int QtForms::WindowState(host::Form form) {
    QWidget* w = Widget(form);
    if (w == nullptr) {
        return host::kNormal;
    }
    // Minimised is tested first, so a window flagged both minimised and maximised reports
    // minimised.
    if (w->windowState() & Qt::WindowMinimized) {
        return host::kMinimised;
    }
    if (w->windowState() & Qt::WindowMaximized) {
        return host::kMaximised;
    }
    return host::kNormal;
}

// --- controls ---------------------------------------------------------------

void QtForms::SetLabel(host::Label label, int index, const std::string& text) {
    QLabel* l = nullptr;
    switch (label) {
        case host::Label::Score:
            l = main_->lblScore;
            break;
        case host::Label::Level:
            l = main_->lblLevel;
            break;
        case host::Label::Lines:
            l = main_->lblLines;
            break;
        case host::Label::HighName:
            // The high-score rows are numbered 1..5; any other index sets nothing. This line
            // builds the dialog if it is not built yet.
            l = index >= 1 && index <= 5 ? HighScoreDialog().lblName[index] : nullptr;
            break;
        case host::Label::HighScore:
            l = index >= 1 && index <= 5 ? HighScoreDialog().lblScore[index] : nullptr;
            break;
    }
    if (l == main_->lblScore || l == main_->lblLevel || l == main_->lblLines) {
        main_->ShowValue(l, FromText(text));  // a screen reader hears of it too
    } else if (l != nullptr) {
        l->setText(FromText(text));
    }
}

void QtForms::SetMenuEnabled(host::MenuItem item, bool enabled) {
    if (QAction* a = main_->Action(item)) {
        a->setEnabled(enabled);
    }
}

template <class T>
T* QtForms::ControlWidget(host::Control control) {
    // Loads the form first, so its load step has run before any control of it is touched.
    Load(control.form);
    // The main window's controls lie on its client area.
    QWidget* area = control.form == host::Form::Pulzan ? main_->client : Widget(control.form);
    T* w = area == nullptr
               ? nullptr
               : area->findChild<T*>(QString::fromLatin1(control.name), Qt::FindDirectChildrenOnly);
    if (w == nullptr) {
        // A missing control or one of another class ends the program; a form with no widget, such
        // as the picture bank, ends up here too.
        qFatal("the form has no control %s of the kind wanted", control.name);
    }
    return w;
}

std::string QtForms::Text(host::Control control) {
    return ToText(ControlWidget<QLineEdit>(control)->text());
}

void QtForms::SetText(host::Control control, const std::string& text) {
    ControlWidget<QLineEdit>(control)->setText(FromText(text));
}

int QtForms::Value(host::Control control) {
    switch (ControlWidget<QCheckBox>(control)->checkState()) {
        case Qt::Checked:
            return host::kChecked;
        case Qt::PartiallyChecked:
            return host::kGrayed;
        default:
            return host::kUnchecked;
    }
}

void QtForms::SetValue(host::Control control, int value) {
    QCheckBox* c = ControlWidget<QCheckBox>(control);
    // The partly checked state is allowed only while it is shown, so a user click afterwards
    // cycles through checked and unchecked only. Any value other than grayed or checked becomes
    // unchecked.
    if (value == host::kGrayed) {
        c->setTristate(true);
        c->setCheckState(Qt::PartiallyChecked);
    } else {
        c->setTristate(false);
        c->setCheckState(value == host::kChecked ? Qt::Checked : Qt::Unchecked);
    }
}

void QtForms::SetEnabled(host::Control control, bool enabled) {
    ControlWidget<QWidget>(control)->setEnabled(enabled);
}

// --- modal boxes ------------------------------------------------------------

QWidget* QtForms::DialogParent() {
    // Parent preference: an open modal widget, then the visible main window, then the visible
    // splash, else none (a top-level box).
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (main_->isVisible()) {
        return main_.get();
    }
    return splash_->isVisible() ? splash_.get() : nullptr;
}

void QtForms::MsgBox(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, FromText(title), QString(), QMessageBox::Ok,
                    DialogParent());
    // Plain text, so markup-like characters in a message are shown literally.
    box.setTextFormat(Qt::PlainText);
    box.setText(DisplayText(text));
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        // The button's text is replaced and its style icon removed.
        ok->setText(QStringLiteral("Aceutar"));
        ok->setIcon(QIcon());
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    Reactivate(previous);
}

std::string QtForms::InputBox(const std::string& prompt, const std::string& title) {
    QInputDialog box(DialogParent());
    box.setWindowTitle(FromText(title));
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(DisplayText(prompt));
    // Applied after setLabelText, so the prompt label exists and its text is not read as markup.
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->setTextFormat(Qt::PlainText);
    }
    box.setTextValue(QString());
    box.setOkButtonText(QStringLiteral("Aceutar"));
    box.setCancelButtonText(QStringLiteral("Encaboxar"));
    for (QAbstractButton* b : box.findChildren<QAbstractButton*>()) {
        b->setIcon(QIcon());
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    const bool accepted = box.exec() == QDialog::Accepted;
    Reactivate(previous);
    // A cancelled box returns an empty string, which the caller cannot tell apart from an accepted
    // empty entry.
    return accepted ? ToText(box.textValue()) : std::string();
}

}  // namespace ui::qt
