// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/first_frame.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <utility>

namespace ui::qt {
namespace {

// Sees every event of the application until the next paint, then waits for
// the event loop to have nothing more to do: the frame is on its way to the
// screen, and whatever that paint started is done.
class FirstFrameWatch : public QObject {
  public:
    explicit FirstFrameWatch(std::function<void()> then)
        : QObject(QCoreApplication::instance()), then_(std::move(then)) {
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            connect(
                QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] {
                    then_();
                    deleteLater();
                },
                Qt::SingleShotConnection);
        }
        return false;
    }

  private:
    std::function<void()> then_;
    bool seen_ = false;
};

}  // namespace

void AfterFirstFrame(std::function<void()> then) {
    new FirstFrameWatch(std::move(then));  // owned by the application
}

}  // namespace ui::qt
