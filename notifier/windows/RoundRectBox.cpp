/*
 * Paints a filled rounded box with an outline and keeps one child control inside it. MainCtrlRect
 * computes the child's rectangle from the outline and margin style. Each setter that changes
 * geometry, and every resize, goes through UpdateWH, which reapplies that rectangle. paintEvent
 * draws the box from the same outline settings.
 */
#include "notifier/windows/RoundRectBox.h"

#include <QPainter>
#include <QPalette>

namespace heraldex {

// Worked example for 100 by 50 with LineWidth 1 and LineArcWidth 15 (integer division): Normal
// gives inset 7 and QRect(7, 7, 85, 35); Mini gives inset 1 + 3 = 4 and QRect(4, 4, 91, 41). A
// positive Offset grows the rectangle by that much on every side.
QRect MainCtrlRect(int Width, int Height, const TOutLine& o, TMarginStyle Margin, int Offset) {
    int inset, w, h;
    if (Margin == TMarginStyle::ms_Mini) {
        inset = o.LineWidth + o.LineArcWidth / 4;
        w = Width - o.LineArcWidth / 2 - 2 * o.LineWidth;
        h = Height - o.LineArcWidth / 2 - 2 * o.LineWidth;
    } else {
        inset = o.LineArcWidth / 2;
        w = Width - o.LineArcWidth;
        h = Height - o.LineArcWidth;
    }
    return QRect(inset - Offset, inset - Offset, w + 2 * Offset, h + 2 * Offset);
}

TCustomRoundRectBox::TCustomRoundRectBox(QWidget* Parent)
    : QWidget(Parent), boxColor_(palette().color(QPalette::Base)) {
    if (outLine_.LineWidth <= 0) outLine_.LineWidth = 1;
}

void TCustomRoundRectBox::SetBoxColor(const QColor& Color) {
    boxColor_ = Color;
    // repaint() draws at once, where SetOutLine only schedules a paint with update().
    repaint();
}

void TCustomRoundRectBox::SetOutLine(const TOutLine& OutLine) {
    outLine_ = OutLine;
    UpdateWH();
    update();
}

void TCustomRoundRectBox::SetMargin(TMarginStyle Margin) {
    margin_ = Margin;
    UpdateWH();
}

void TCustomRoundRectBox::SetOffset(int Offset) {
    offset_ = Offset;
    UpdateWH();
}

void TCustomRoundRectBox::SetMainCtrl(QWidget* Control) {
    mainCtrl_ = Control;
    // Reparenting makes the control's geometry relative to this box, which is what MainCtrlRect
    // assumes.
    if (mainCtrl_ && mainCtrl_->parentWidget() != this) mainCtrl_->setParent(this);
    UpdateWH();
}

void TCustomRoundRectBox::UpdateWH() {
    if (mainCtrl_) mainCtrl_->setGeometry(MainCtrlRect(width(), height(), outLine_, margin_, offset_));
}

void TCustomRoundRectBox::resizeEvent(QResizeEvent*) {
    UpdateWH();
}

void TCustomRoundRectBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setBrush(boxColor_);
    p.setPen(QPen(outLine_.LineColor, outLine_.LineWidth));
    const int lw = outLine_.LineWidth;
    if (outLine_.LineArcWidth > 0) {
        p.setRenderHint(QPainter::Antialiasing);
        // The rectangle is inset by the pen width on each side, and the corner radius is half the
        // arc width.
        QRectF r(lw, lw, width() - 2 * lw, height() - 2 * lw);
        p.drawRoundedRect(r, outLine_.LineArcWidth / 2.0, outLine_.LineArcWidth / 2.0);
    } else {
        // Shrinking by one keeps the right and bottom outline edges inside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

} // namespace heraldex
