// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/qt_host.h"

#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QTime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "host/directories.h"
#include "ui/main_window.h"
#include "ui/qt/forms.h"
#include "ui/qt/pictures.h"
#include "ui/qt/twips.h"
#include "ui/splash.h"

#ifdef PULZAN_HAVE_AUDIO
#include "host/sdl/audio.h"
#endif

namespace host {
namespace {

QString FromText(const std::string& text) {
    return QString::fromUtf8(text.data(), text.size());
}
std::string ToText(const QString& text) {
    return text.toUtf8().toStdString();
}

// Messages may end their lines Windows-fashion; a label wants plain newlines.
QString DisplayText(const std::string& text) {
    QString s = FromText(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string EnvDir(const char* name) {
    const char* v = std::getenv(name);
    return (v != nullptr && v[0] == '/') ? std::string(v) : std::string();
}

// Where a window of the given frame size sits on the screen at the given
// fractions of the free space.
QPoint OnScreen(const QSize& frame, double fx, double fy) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect s = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
    return QPoint(s.x() + static_cast<int>(std::lround((s.width() - frame.width()) * fx)),
                  s.y() + static_cast<int>(std::lround((s.height() - frame.height()) * fy)));
}

}  // namespace

QtHost::QtHost() : random_(std::random_device{}()) {
    main_ = std::make_unique<ui::MainWindow>();
    splash_ = std::make_unique<ui::SplashForm>();
    for (int k = 0; k < 8; ++k) {
        tiles_[k] = pics::Tile(k);
    }
    // The buffer holds the board image at pixels 1..160 x 1..288.
    buffer_ = QImage(161, 289, QImage::Format_RGB32);
    buffer_.fill(pics::kGrey);
    autoRedraw_[Picture::Buffer] = true;
    wake_.setSingleShot(true);
    wake_.setTimerType(Qt::PreciseTimer);
}

QtHost::~QtHost() = default;

void QtHost::Start() {
    Load(Form::Splash);
}

QWidget* QtHost::Widget(Form form) {
    switch (form) {
        case Form::Pulzan:
            return main_.get();
        case Form::Splash:
            return splash_.get();
        case Form::Options:
            return &Options();
        case Form::HighScore:
            return &HighScoreDialog();
        case Form::About:
            return &About();
        case Form::Instruct:
            return &Instruct();
        case Form::Pics:
            return nullptr;  // the picture bank is never shown
    }
    return nullptr;
}

// The dialogs are built on first use, which keeps them off the start-up's
// path: the splash loads three of them, which only places them, and that
// placement is made as soon as they are built.
template <class Dialog>
Dialog& QtHost::Built(Dialog*& dialog, Form form) {
    if (dialog == nullptr) {
        dialog = new Dialog(main_.get());
        Place(form);
    }
    return *dialog;
}

ui::OptionsForm& QtHost::Options() {
    return Built(options_, Form::Options);
}
ui::HighScoreForm& QtHost::HighScoreDialog() {
    return Built(highScore_, Form::HighScore);
}
ui::AboutForm& QtHost::About() {
    return Built(about_, Form::About);
}
ui::InstructForm& QtHost::Instruct() {
    return Built(instruct_, Form::Instruct);
}

bool QtHost::Loaded(Form form) const {
    auto it = loaded_.find(form);
    return it != loaded_.end() && it->second;
}

QImage* QtHost::Image(DC dc) {
    if (dc >= kTileBase && dc < kTileBase + 8) {
        return &tiles_[dc - kTileBase];
    }
    if (dc == kBoardDC) {
        return &main_->board->Image();
    }
    if (dc == kBufferDC) {
        return &buffer_;
    }
    return nullptr;
}

// --- runtime services -------------------------------------------------------

float QtHost::Timer() {
    // Local midnight is worked out again only when the minute changes (the
    // offset from UTC may change with daylight saving), so the clock costs
    // no look at the time zone files on every reading.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec < minuteStart_ || now.tv_sec >= minuteStart_ + 60) {
        tm local{};
        localtime_r(&now.tv_sec, &local);
        minuteStart_ = now.tv_sec - local.tm_sec;
        midnight_ = now.tv_sec - (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
    }
    const double seconds =
        static_cast<double>(now.tv_sec - midnight_) + static_cast<double>(now.tv_nsec) * 1e-9;
    return static_cast<float>(seconds);
}

float QtHost::Rnd() {
    // 24 random bits: every value is exact in a float and below 1.
    return static_cast<float>(random_() >> 8) / 16777216.0f;
}

void QtHost::Randomize() {
    const float t = Timer();
    std::uint32_t seed;
    std::memcpy(&seed, &t, sizeof seed);
    random_.seed(seed);
}

void QtHost::DoEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtHost::WaitForEvents(double maxSeconds) {
    if (!(maxSeconds > 0)) {
        return;
    }
    // Sleeps in the event loop until something arrives or the timer wakes it.
    const double ms = std::ceil(std::min(maxSeconds, 3600.0) * 1000.0);
    wake_.start(static_cast<int>(ms));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    wake_.stop();
}

// The directory from the program's own path as bytes: Qt's directory of the
// program goes through text and comes back empty for a name that is not
// UTF-8.
std::string QtHost::AppPath() {
    return ProgramDir();
}

std::string QtHost::ConfigDir() {
    const std::string dir = EnvDir("XDG_CONFIG_HOME");
    return dir.empty() ? JoinPath(HomeDir(), ".config") : dir;
}

std::string QtHost::UserDataDir() {
    const std::string dir = EnvDir("XDG_DATA_HOME");
    return JoinPath(dir.empty() ? JoinPath(HomeDir(), ".local/share") : dir, "Pulzan32");
}

void QtHost::End() {
    std::fflush(nullptr);
#ifdef PULZAN_HAVE_AUDIO
    audio::Shutdown();
#endif
    // At once: no handler, destructor or message of the toolkit runs after this.
    _exit(0);
}

// --- forms ------------------------------------------------------------------

void QtHost::Load(Form form) {
    if (Loaded(form)) {
        return;
    }
    loaded_[form] = true;
    RunLoadStep(form);
}

void QtHost::RunLoadStep(Form form) {
    switch (form) {
        case Form::Splash: {
            splash_->move(OnScreen(splash_->frameGeometry().size(), 0.5, 0.5));
            DoEvents();
            Show(Form::Splash, false);
            DoEvents();
            // Its activation runs the start-up sequence, once, from the event
            // loop.
            QMetaObject::invokeMethod(
                splash_.get(),
                [this] {
                    if (!splashActivated_) {
                        splashActivated_ = true;
                        frmSplash::Form_Activate();
                    }
                },
                Qt::QueuedConnection);
            break;
        }
        case Form::Pulzan:
            frmPulzan::Form_Load();
            break;
        case Form::Options: {
            // Centred over the main window as it stands now; kept afterwards.
            ui::OptionsForm& options = Options();
            const QRect m = main_->frameGeometry();
            const QMargins frame = main_->frameGeometry().size() == main_->size()
                                       ? QMargins()
                                       : QMargins(main_->geometry().left() - m.left(),
                                                  main_->geometry().top() - m.top(),
                                                  m.right() - main_->geometry().right(),
                                                  m.bottom() - main_->geometry().bottom());
            const QSize d = options.size().grownBy(frame);
            options.move(m.left() + static_cast<int>(std::lround((m.width() - d.width()) / 2.0)),
                         m.top() + static_cast<int>(std::lround((m.height() - d.height()) / 2.0)));
            break;
        }
        case Form::HighScore:
        case Form::About:
        case Form::Instruct:
            Place(form);
            break;
        case Form::Pics:
            break;
    }
}

// The load step of the three information dialogs: each takes its place once,
// when both loaded and built, whichever comes last. The options dialog is
// placed each time it is loaded, by RunLoadStep.
void QtHost::Place(Form form) {
    QWidget* w = form == Form::HighScore  ? static_cast<QWidget*>(highScore_)
                 : form == Form::About    ? static_cast<QWidget*>(about_)
                 : form == Form::Instruct ? static_cast<QWidget*>(instruct_)
                                          : nullptr;
    if (w == nullptr || !Loaded(form)) {
        return;
    }
    if (form == Form::HighScore) {
        w->move(ui::Px(1095), ui::Px(1485));
    } else {
        w->move(OnScreen(w->frameGeometry().size(), 0.5, form == Form::About ? 1.0 / 3.0 : 0.5));
    }
}

void QtHost::Show(Form form, bool modal) {
    Load(form);
    QWidget* w = Widget(form);
    if (w == nullptr) {
        return;
    }
    auto* dialog = qobject_cast<ui::Form*>(w);
    if (!modal || dialog == nullptr) {
        w->show();
        w->raise();
        w->activateWindow();
        return;
    }
    // A modal show returns when the form is hidden again.
    QPointer<QWidget> previous = QApplication::activeWindow();
    QEventLoop loop;
    QObject::connect(dialog, &ui::Form::hidden, &loop, &QEventLoop::quit);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    if (dialog->isVisible()) {
        loop.exec();
    }
    Reactivate(previous);
}

void QtHost::Reactivate(QWidget* previous) {
    // The window that was active before a dialog becomes active again when it
    // closes, also where no window manager sees to it.
    QWidget* w = previous != nullptr ? previous : main_.get();
    if (w->isVisible() && QApplication::activeModalWidget() == nullptr) {
        w->activateWindow();
    } else if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->activateWindow();
    }
}

void QtHost::Hide(Form form) {
    if (QWidget* w = Widget(form)) {
        w->hide();
    }
}

std::string QtHost::Caption(Form form) {
    QWidget* w = Widget(form);
    return w != nullptr ? ToText(w->windowTitle()) : std::string();
}

void QtHost::SetCaption(Form form, const std::string& text) {
    if (QWidget* w = Widget(form)) {
        w->setWindowTitle(FromText(text));
    }
}

int QtHost::WindowState(Form form) {
    QWidget* w = Widget(form);
    if (w == nullptr) {
        return kNormal;
    }
    if (w->windowState() & Qt::WindowMinimized) {
        return kMinimised;
    }
    if (w->windowState() & Qt::WindowMaximized) {
        return kMaximised;
    }
    return kNormal;
}

// --- controls ---------------------------------------------------------------

void QtHost::SetLabel(Label label, int index, const std::string& text) {
    QLabel* l = nullptr;
    switch (label) {
        case Label::Score:
            l = main_->lblScore;
            break;
        case Label::Level:
            l = main_->lblLevel;
            break;
        case Label::Lines:
            l = main_->lblLines;
            break;
        case Label::HighName:
            l = index >= 1 && index <= 5 ? HighScoreDialog().lblName[index] : nullptr;
            break;
        case Label::HighScore:
            l = index >= 1 && index <= 5 ? HighScoreDialog().lblScore[index] : nullptr;
            break;
    }
    if (l != nullptr) {
        l->setText(FromText(text));
    }
}

void QtHost::SetMenuEnabled(MenuItem item, bool enabled) {
    if (QAction* a = main_->Action(item)) {
        a->setEnabled(enabled);
    }
}

namespace {
QCheckBox* CheckBox(ui::OptionsForm& o, Control control) {
    switch (control) {
        case Control::FillLines:
            return o.chkFillLines;
        case Control::PlaySounds:
            return o.chkPlaySounds;
        case Control::SkipIntro:
            return o.chkSkipIntro;
        default:
            return nullptr;
    }
}
}  // namespace

std::string QtHost::Text(Control control) {
    if (control == Control::StartingLevel) {
        Load(Form::Options);
        return ToText(Options().txtStartingLevel->text());
    }
    return {};
}

void QtHost::SetText(Control control, const std::string& text) {
    if (control == Control::StartingLevel) {
        Load(Form::Options);
        Options().txtStartingLevel->setText(FromText(text));
    }
}

int QtHost::Value(Control control) {
    QCheckBox* c = CheckBox(Options(), control);
    if (c == nullptr) {
        return kUnchecked;
    }
    Load(Form::Options);
    switch (c->checkState()) {
        case Qt::Checked:
            return kChecked;
        case Qt::PartiallyChecked:
            return kGrayed;
        default:
            return kUnchecked;
    }
}

void QtHost::SetValue(Control control, int value) {
    QCheckBox* c = CheckBox(Options(), control);
    if (c == nullptr) {
        return;
    }
    Load(Form::Options);
    if (value == kGrayed) {
        c->setTristate(true);
        c->setCheckState(Qt::PartiallyChecked);
    } else {
        c->setTristate(false);
        c->setCheckState(value == kChecked ? Qt::Checked : Qt::Unchecked);
    }
}

void QtHost::SetEnabled(Control control, bool enabled) {
    QWidget* w = nullptr;
    switch (control) {
        case Control::SplashOk:
            w = splash_->cmdOk;
            break;
        case Control::StartingLevel:
            w = Options().txtStartingLevel;
            break;
        default:
            w = CheckBox(Options(), control);
            break;
    }
    if (w != nullptr) {
        w->setEnabled(enabled);
    }
}

// --- modal boxes ------------------------------------------------------------

QWidget* QtHost::DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (main_->isVisible()) {
        return main_.get();
    }
    return splash_->isVisible() ? splash_.get() : nullptr;
}

void QtHost::MsgBox(const std::string& text, const std::string& title) {
    QMessageBox box(QMessageBox::NoIcon, FromText(title), DisplayText(text), QMessageBox::Ok,
                    DialogParent());
    if (QAbstractButton* ok = box.button(QMessageBox::Ok)) {
        ok->setText(QStringLiteral("Aceutar"));
        ok->setIcon(QIcon());
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    box.exec();
    Reactivate(previous);
}

std::string QtHost::InputBox(const std::string& prompt, const std::string& title) {
    QInputDialog box(DialogParent());
    box.setWindowTitle(FromText(title));
    box.setInputMode(QInputDialog::TextInput);
    box.setLabelText(DisplayText(prompt));
    box.setTextValue(QString());
    box.setOkButtonText(QStringLiteral("Aceutar"));
    box.setCancelButtonText(QStringLiteral("Encaboxar"));
    for (QAbstractButton* b : box.findChildren<QAbstractButton*>()) {
        b->setIcon(QIcon());
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    const bool accepted = box.exec() == QDialog::Accepted;
    Reactivate(previous);
    return accepted ? ToText(box.textValue()) : std::string();
}

// --- pictures ---------------------------------------------------------------

// At start only the empty preview shows; each piece's is drawn at its first
// spawn, off the start-up's path.
const QImage& QtHost::NextPicture(int kind) const {
    QImage& preview = previews_[kind];
    if (preview.isNull()) {
        preview = pics::Preview(kind);
    }
    return preview;
}

void QtHost::SetNextPicture(int kind) {
    main_->next->Image() = NextPicture(kind >= 1 && kind <= 7 ? kind : 0);
    main_->next->update();
}

bool QtHost::AutoRedraw(Picture picture) {
    auto it = autoRedraw_.find(picture);
    return it != autoRedraw_.end() && it->second;
}

void QtHost::SetAutoRedraw(Picture picture, bool on) {
    autoRedraw_[picture] = on;
}

DC QtHost::HDC(Picture picture) {
    switch (picture) {
        case Picture::Board:
            return kBoardDC;
        case Picture::Buffer:
            return kBufferDC;
        default: {
            const int k = static_cast<int>(picture);
            return k >= 0 && k < 8 ? static_cast<DC>(kTileBase + k) : DC{0};
        }
    }
}

namespace {

// Copies the w x h block at (fx, fy) of from onto (x, y) of dst, a row at a
// time. When asked to find it, returns the smallest rectangle of dst whose
// pixels changed; else an empty one.
QRect CopyBlock(QImage& dst, int x, int y, const QImage& from, int fx, int fy, int w, int h,
                bool findChange) {
    const auto rowBytes = static_cast<std::size_t>(4 * w);
    const qsizetype dstStride = dst.bytesPerLine();
    const qsizetype fromStride = from.bytesPerLine();
    uchar* d = dst.bits() + y * dstStride + 4 * x;
    const uchar* f = from.constBits() + fy * fromStride + 4 * fx;
    if (!findChange) {
        for (int row = 0; row < h; ++row, d += dstStride, f += fromStride) {
            std::memcpy(d, f, rowBytes);
        }
        return {};
    }
    int left = w, right = -1, top = h, bottom = -1;
    for (int row = 0; row < h; ++row, d += dstStride, f += fromStride) {
        if (std::memcmp(d, f, rowBytes) == 0) {
            continue;
        }
        const auto* a = reinterpret_cast<const QRgb*>(d);
        const auto* b = reinterpret_cast<const QRgb*>(f);
        int first = 0;
        while (a[first] == b[first]) {
            ++first;
        }
        int last = w - 1;
        while (a[last] == b[last]) {
            --last;
        }
        std::memcpy(d, f, rowBytes);
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, row);
        bottom = row;
    }
    return right < 0 ? QRect() : QRect(x + left, y + top, right - left + 1, bottom - top + 1);
}

}  // namespace

void QtHost::BitBlt(DC dst, int x, int y, int w, int h, DC src, int sx, int sy) {
    QImage* d = Image(dst);
    QImage* s = Image(src);
    if (d == nullptr || s == nullptr) {
        return;
    }
    // Clip the block to both images.
    if (sx < 0) {
        x -= sx, w += sx, sx = 0;
    }
    if (sy < 0) {
        y -= sy, h += sy, sy = 0;
    }
    if (x < 0) {
        sx -= x, w += x, x = 0;
    }
    if (y < 0) {
        sy -= y, h += y, y = 0;
    }
    w = std::min({w, s->width() - sx, d->width() - x});
    h = std::min({h, s->height() - sy, d->height() - y});
    if (w <= 0 || h <= 0) {
        return;
    }
    // A copy within one picture reads the block as it was before the copy.
    const QImage block = d == s ? s->copy(sx, sy, w, h) : QImage();
    const bool onBoard = dst == kBoardDC;
    const QRect changed = d == s ? CopyBlock(*d, x, y, block, 0, 0, w, h, onBoard)
                                 : CopyBlock(*d, x, y, *s, sx, sy, w, h, onBoard);
    // A copy onto the board shows at once, and repaints only the part whose
    // pixels it changed: most drawing changes a few cells of the well, and a
    // copy that changes nothing repaints nothing.
    if (onBoard && !changed.isEmpty()) {
        const int b = main_->board->BorderWidth();
        main_->board->repaint(changed.translated(b, b));
    }
}

// --- sound ------------------------------------------------------------------

void QtHost::SndPlaySound(const std::string& path, unsigned flags) {
    (void)flags;  // always in the background
#ifdef PULZAN_HAVE_AUDIO
    audio::PlayWave(path);
#else
    (void)path;
#endif
}

void QtHost::MciSendString(const std::string& command) {
#ifdef PULZAN_HAVE_AUDIO
    audio::SendMusicCommand(command);
#else
    (void)command;
#endif
}

}  // namespace host
