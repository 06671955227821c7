#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

namespace brimvale {

// The window's tooltip timings: a tooltip appears after the pointer rests
// for a while, stays up for a limited time, and comes up quickly when the
// pointer moves on to another control while one is showing.
inline constexpr int kToolTipInitialDelayMs = 500;
inline constexpr int kToolTipAutoPopDelayMs = 15000;
inline constexpr int kToolTipReshowDelayMs = 100;

class ToolTipTiming : public QObject {
    Q_OBJECT
public:
    explicit ToolTipTiming(QObject* parent = nullptr);

    // Gives the widget its tooltip text, shown with these timings.
    void add(QWidget* widget, const QString& text);

    // The delay before the tooltip of a control the pointer has just entered.
    static int delayAfterEnter(bool toolTipShowing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPending();

    QTimer timer_;
    QPointer<QWidget> pending_;
};

}  // namespace brimvale
