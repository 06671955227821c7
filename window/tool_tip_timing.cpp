/*
 * Shows tooltips on its own timing instead of Qt's. An event filter swallows each widget's ToolTip
 * events; entering a widget marks it as pending and starts a single-shot timer. When the timer
 * fires, showPending shows the tooltip, but only if that widget is still visible and under the
 * cursor. The pending widget is the one piece of state the filter and the timer share, and leaving
 * the widget, pressing a mouse button or hiding the widget clears it.
 */
#include "window/tool_tip_timing.h"

#include <QCursor>
#include <QEvent>
#include <QToolTip>
#include <QWidget>

namespace brimvale {

ToolTipTiming::ToolTipTiming(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &ToolTipTiming::showPending);
}

void ToolTipTiming::add(QWidget* widget, const QString& text) {
    widget->setToolTip(text);
    widget->setToolTipDuration(kToolTipAutoPopDelayMs);
    // Widgets must be added through add, because only filtered widgets get the new timing.
    widget->installEventFilter(this);
}

int ToolTipTiming::delayAfterEnter(bool toolTipShowing) {
    // A tooltip already showing means a shorter wait, so moving between widgets shows the next tip
    // sooner.
    return toolTipShowing ? kToolTipReshowDelayMs : kToolTipInitialDelayMs;
}

bool ToolTipTiming::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Enter:
            pending_ = widget;
            timer_.start(delayAfterEnter(QToolTip::isVisible()));
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::Hide:
            // Only the pending widget's leaving cancels; a late Leave from an earlier widget
            // leaves the new one's timer running.
            if (pending_ == widget) {
                timer_.stop();
                pending_.clear();
            }
            break;
        // Returning true keeps Qt from showing the tooltip itself.
        case QEvent::ToolTip: return true;  // shown by the timer instead, with the timings above
        default: break;
    }
    return false;
}

void ToolTipTiming::showPending() {
    QWidget* widget = pending_;
    pending_.clear();
    // Pending is cleared first, so each Enter shows the tooltip at most once.
    if (widget == nullptr || !widget->isVisible() || widget->toolTip().isEmpty()) {
        return;
    }
    const QPoint cursor = QCursor::pos();
    // The cursor may have left without a Leave arriving, so its position is checked again.
    if (!widget->rect().contains(widget->mapFromGlobal(cursor))) {
        return;
    }
    QToolTip::showText(cursor, widget->toolTip(), widget, widget->rect(), kToolTipAutoPopDelayMs);
}

}  // namespace brimvale
