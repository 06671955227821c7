// The window's sharing: "Apply Patch" and the link to a game's settings.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include "workflow/input_checks.h"
#include "workflow/messages.h"
#include "window/my_form.h"
#include "window/window_services.h"
#include "workflow/received_patch_file.h"
#include "workflow/share_link.h"

namespace brimvale {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The patch is applied to the ROM the box names, as the command line's
// --apply-patch does, and the player is told what the page tells; a refusal
// shows as an error.
void MyForm::applyPatch_Click() {
    const QString caption = qs(messages::kCaption);
    const std::string image = QFile::encodeName(fileName->text()).toStdString();
    if (const PathProblem problem = checkPatchImagePath(image); problem != PathProblem::none) {
        tell(caption, pathMessage(problem));
        return;
    }
    if (!services_.patchChooser) {
        return;
    }
    const std::optional<QString> chosen = services_.patchChooser->chooseFile(this);
    if (!chosen) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ReceivedPatchFile applied;
    try {
        applied = applyReceivedPatchFile(image, QFile::encodeName(*chosen).toStdString());
    } catch (const std::exception& e) {
        applied.received.message = std::string(messages::kUnexpectedError);
        applied.detail = messages::failureDetail(ErrorKind::internal, e.what());
    }
    QApplication::restoreOverrideCursor();
    const ReceivedPatch& received = applied.received;
    Message message{caption, {}, {}, {}, {}};
    if (applied.outputPath.empty()) {
        message.text = qs(received.message);
        message.detail = qs(applied.detail);
        message.error = true;
    } else if (received.verified()) {
        std::string hash;
        for (const std::string& symbol : received.hashSymbols) {
            hash += (hash.empty() ? "" : ", ") + symbol;
        }
        const GameSettings& game = received.metadata.settings;
        message.text = qs(received.message + "\n\nSeed: " + game.seed + "\nFlags: " + game.flags + "\n\nHash: " + hash +
                          "\n\n" + received.check);
        fillForm(game);
    } else {
        message.text = qs(received.message + "\n\n" + received.check);
    }
    if (services_.messages) {
        services_.messages->show(this, message);
    }
}

// A verified patch's game in the form (seed, flags, music, colour), so that
// the form, its link and the next Generate are that game.
void MyForm::fillForm(const GameSettings& settings) {
    seed->setText(qs(settings.seed));
    flags_.setMusic(settings.music);
    if (settings.colour >= 0 && settings.colour < startTunic->count()) {
        startTunic->setCurrentIndex(settings.colour);
    }
    typedFlags_.reset();
    setCode(settings.flags);
    showFlagsNote();
}

}  // namespace brimvale
