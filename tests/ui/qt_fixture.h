// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A fresh Qt platform with the module data as at program start, and a way to act
// on a modal window from inside its own event loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "host/qt/qt_runtime.h"
#include "support/platform_fixture.h"
#include "ui/qt/qt_platform.h"

// A check box of a form, by the name of its row in the form's layout.
inline QCheckBox* CheckBox(QWidget* form, const char* name) {
    auto* box = form->findChild<QCheckBox*>(QString::fromLatin1(name));
    EXPECT_NE(box, nullptr) << name;
    return box;
}

// Runs the event loop for a moment, as the program's own runs: waiting for
// events in between (which QTest's waits do not).
inline void Spin() {
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
}

// Spins until done() holds, a bounded number of times; returns whether it
// held.
inline bool SpinUntil(const std::function<bool()>& done) {
    for (int k = 0; k < 200 && !done(); ++k) {
        Spin();
    }
    return done();
}

// The Qt runtime with a fresh, empty program directory of its own. The score
// table that a test loads or saves lands there, and goes with the test:
// beside the test program in the build tree it would outlive the test and be
// merged into the tables of the tests that run after it or beside it.
class OwnDirectoryRuntime : public host::qt::QtRuntime {
  public:
    std::string AppPath() override { return QFile::encodeName(dir_.path()).toStdString(); }

  private:
    QTemporaryDir dir_;
};

struct OwnDirectoryPlatform : ui::qt::QtPlatform {
    OwnDirectoryPlatform() : QtPlatform(std::make_unique<OwnDirectoryRuntime>()) {}
};

class QtPlatformTest : public PlatformFixture<OwnDirectoryPlatform> {
  protected:
    // Runs action on the first modal window that is not skip, once it shows;
    // gives up (and fails) after a bounded number of looks.
    static void WhenModal(std::function<void(QWidget*)> action, QWidget* skip = nullptr,
                          int tries = 400) {
        QTimer::singleShot(5, [action, skip, tries] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && modal != skip && modal->isVisible()) {
                action(modal);
            } else if (tries > 0) {
                WhenModal(action, skip, tries - 1);
            } else {
                ADD_FAILURE() << "no modal window showed";
            }
        });
    }
};
