// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/qt/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <algorithm>
#include <utility>

#include "ui/qt/pictures.h"
#include "ui/qt/twips.h"

namespace ui::qt {

void SetColours(QWidget* w, const QColor& background, bool fill) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, kBlack);
    p.setColor(QPalette::Light, QColor(255, 255, 255));
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    w->setPalette(p);
    w->setAutoFillBackground(fill);
}

namespace {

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

}  // namespace

// --- PictureBox -----------------------------------------------------------

namespace {

// A screen reader meets a picture box as a picture, not as an empty filler.
QAccessibleInterface* PictureAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("ui::qt::PictureBox") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

}  // namespace

PictureBox::PictureBox(QWidget* parent, int clientWidth, int clientHeight, bool border)
    : QWidget(parent), size_(clientWidth, clientHeight), border_(border) {
    const int b = BorderWidth();
    setFixedSize(clientWidth + 2 * b, clientHeight + 2 * b);
    setAttribute(Qt::WA_OpaquePaintEvent);
    [[maybe_unused]] static const bool factory =
        (QAccessible::installFactory(PictureAccessible), true);
}

const QImage& PictureBox::Image() const {
    if (image_.isNull()) {
        image_ = QImage(size_, QImage::Format_RGB32);
        image_.fill(pics::kGrey);
    }
    return image_;
}

QImage& PictureBox::Image() {
    return const_cast<QImage&>(std::as_const(*this).Image());
}

void PictureBox::SetImage(const QImage& picture) {
    image_ = picture;
    update();
}

void PictureBox::Clear() {
    image_ = QImage();
    update();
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
    // Until its image is made the picture is plain light grey.
    if (image_.isNull()) {
        p.fillRect(event->rect() & QRect(QPoint(b, b), size_), kGreyColour);
        return;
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

}  // namespace ui::qt
