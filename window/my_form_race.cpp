// The window's race commands: today's game, a sealed race game, and its
// opening with the key. Each goes through the door and shows what it says.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "window/my_form.h"
#include "window/window_services.h"
#include "workflow/door.h"
#include "workflow/messages.h"

namespace brimvale {

namespace {

// Takes the view's bytes by data and size, so the text need not end in a null character.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string toText(const QString& text) { return text.toStdString(); }

// Puts a blank line between lines and none before the first, so {"a", "b"} gives "a\n\nb" and an
// empty list gives an empty string; empty leading lines add nothing, since no separator is added
// while the text is still empty.
QString paragraphs(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n\n") + line;
    return qs(text);
}

}  // namespace

void MyForm::today_Click() {
    // When there is no game for today, the form is left as it is.
    if (const auto today = workflow::todaysGame()) fillForm(*today);
}

void MyForm::race_Click() {
    const QString caption = qs(messages::kCaption);
    // encodeName gives the path in the local file-name encoding, so the workflow gets the bytes
    // the file system uses.
    const std::string path = QFile::encodeName(fileName->text()).toStdString();
    // MatchFixedString compares without regard to case; when no entry matches, the colour is -1.
    const std::int32_t colour = startTunic->findText(startTunic->currentText(), Qt::MatchFixedString);
    // The settings' seed is left empty here; the flags text, music and colour come from the form.
    workflow::MakeRaceRequest request{workflow::ImagePath{path}, {{}, toText(flagNumber->text()), flags_.music(), colour}};
    request.switches = flags_.switches();
    // The wait cursor is restored after the try, which a caught exception still reaches because it
    // is turned into a refusal.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    workflow::MakeRaceOutcome made;
    try {
        made = workflow::makeRace(request);
    } catch (const std::exception& e) {
        made.refusal = workflow::generationFailure(ErrorKind::internal, e.what());
    }
    QApplication::restoreOverrideCursor();
    // Not made and no refusal: nothing is said.
    if (!made.ok) {
        if (made.refusal) tell(caption, made.refusal->message, made.refusal->reason);
        return;
    }
    if (services_.messages) {
        // The key is shown once here and kept in its file beside the image.
        Message shown{caption, QFile::decodeName(QByteArray::fromStdString(made.message)), {}, {}, {}};
        // Each written file goes on its own line of the detail, with no newline before the first.
        for (const std::string& file : made.written) {
            shown.detail += (shown.detail.isEmpty() ? QString() : QStringLiteral("\n")) +
                            QFile::decodeName(QByteArray::fromStdString(file));
        }
        services_.messages->show(this, shown);
    }
}

void MyForm::openRace_Click() {
    const QString caption = qs(messages::kCaption);
    const std::string image = QFile::encodeName(fileName->text()).toStdString();
    // The image path is checked before any dialog opens, so a bad path is refused without the
    // player choosing a patch or typing a key.
    if (const auto refused = workflow::checkPath(image)) {
        tell(caption, refused->message, refused->reason);
        return;
    }
    // Without a chooser or a key prompt nothing happens, and cancelling either dialog ends the
    // command quietly.
    if (!services_.raceChooser || !services_.askKey) return;
    const std::optional<QString> chosen = services_.raceChooser->chooseFile(this);
    if (!chosen) return;
    const std::optional<QString> key = services_.askKey(this);
    if (!key) return;
    const std::int32_t colour = startTunic->findText(startTunic->currentText(), Qt::MatchFixedString);
    workflow::OpenRaceRequest request{workflow::ImagePath{image}, toText(*key), {},
                                      workflow::PatchPath{QFile::encodeName(*chosen).toStdString()},
                                      {{}, toText(flagNumber->text()), flags_.music(), colour}};
    request.switches = flags_.switches();
    request.pageAddress = services_.pageAddress.toStdString();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    workflow::OpenRaceOutcome opened;
    try {
        opened = workflow::openRace(request);
    } catch (const std::exception& e) {
        opened.refusal = workflow::generationFailure(ErrorKind::internal, e.what());
    }
    QApplication::restoreOverrideCursor();
    // A refusal shows as an error box with its reason as detail, and leaves the form untouched.
    if (opened.refusal) {
        Message refused{caption, qs(opened.refusal->message), qs(opened.refusal->reason), {}, {}};
        refused.error = true;
        if (services_.messages) services_.messages->show(this, refused);
        return;
    }
    // The opened game in the form: its seed and settings, as a verified patch's.
    fillForm(opened.settings);
    if (services_.messages) {
        services_.messages->show(this, Message{caption, paragraphs(opened.lines), qs(opened.game.detail), {}, {}});
    }
    // The form and the message above are shown whenever there is no refusal; spoiler maps are
    // offered only when the opening succeeded.
    if (opened.ok) offerSpoilerMaps(opened.game.outputPath);
}

}  // namespace brimvale
