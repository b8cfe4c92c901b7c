// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/first_frame.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <utility>

namespace ui::qt {
namespace {

// Sees every event of the application until the next paint (of the window
// watched, when there is one), then waits for the event loop to have
// nothing more to do: the frame is on its way to the screen, and whatever
// that paint started is done.
class FirstFrameWatch : public QObject {
  public:
    FirstFrameWatch(std::function<void()> then, const QWidget* window)
        : QObject(QCoreApplication::instance()),
          then_(std::move(then)),
          window_(window),
          anyWindow_(window == nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
        if (window != nullptr) {
            connect(window, &QObject::destroyed, this, &QObject::deleteLater);
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && (anyWindow_ || watched == window_)) {
            seen_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            connect(
                QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] {
                    if (anyWindow_ || window_ != nullptr) {
                        then_();
                    }
                    deleteLater();
                },
                Qt::SingleShotConnection);
        }
        return false;
    }

  private:
    std::function<void()> then_;
    QPointer<const QWidget> window_;
    bool anyWindow_;
    bool seen_ = false;
};

}  // namespace

void AfterFirstFrame(std::function<void()> then, const QWidget* window) {
    new FirstFrameWatch(std::move(then), window);  // owned by the application
}

}  // namespace ui::qt
