#pragma once

#include "window/window_services.h"

namespace brimvale {

// Message boxes with one OK button and the information icon; a detail goes
// into the box's detailed text, a link is shown as one the player can click.
class MessageBoxes : public MessageSink {
public:
    void show(QWidget* parent, const Message& message) override;
    void notify(QWidget* parent, const Message& message) override;
    bool ask(QWidget* parent, const Message& message) override;
};

// The desktop's default web browser.
class DesktopBrowser : public Browser {
public:
    bool open(const QUrl& address) override;
};

// The platform's open-file dialog, without a file-type filter.
class OpenFileDialog : public FileChooser {
public:
    // The dialog's title and its file type filter (none when empty).
    explicit OpenFileDialog(QString title = QStringLiteral("Select ROM"), QString filter = {})
        : title_(std::move(title)), filter_(std::move(filter)) {}
    std::optional<QString> chooseFile(QWidget* parent) override;

private:
    QString title_;
    QString filter_;
};

}  // namespace brimvale
