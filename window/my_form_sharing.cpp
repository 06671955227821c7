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

std::string MyForm::shareLinkText(std::int64_t seed, const std::string& flags, std::int32_t colour) const {
    // A colour typed into the list that names no entry has no link value.
    if (services_.pageAddress.isEmpty() || colour < 0) {
        return {};
    }
    // No link of flags the page would read as another game: the reason instead.
    const SharedSettings shared{std::to_string(seed), flags, changeMusic->isChecked(), static_cast<int>(colour)};
    const std::string problem = shareLinkProblem(shared);
    return "\n\n" + (problem.empty()
                         ? std::string(kShareLinkLabel) + shareLink(services_.pageAddress.toStdString(), shared)
                         : problem);
}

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
        message.text = qs(received.message + "\n\nSeed: " + std::to_string(*received.settings.seed) +
                          "\nFlags: " + *received.settings.flags + "\n\nHash: " + hash + "\n\n" + received.check);
        fillForm(received.settings);
    } else {
        message.text = qs(received.message + "\n\n" + received.check);
    }
    if (services_.messages) {
        services_.messages->show(this, message);
    }
}

// A verified patch's game in the form (seed, flags, music, colour), so that
// the form, its link and the next Generate are that game.
void MyForm::fillForm(const BpsPatchSettings& settings) {
    if (settings.seed) {
        seed->setText(QString::number(*settings.seed));
    }
    if (settings.music) {
        flags_.setMusic(*settings.music);
    }
    if (settings.colour && *settings.colour >= 0 && *settings.colour < startTunic->count()) {
        startTunic->setCurrentIndex(*settings.colour);
    }
    if (settings.flags) {
        typedFlags_.reset();
        setCode(*settings.flags);
        showFlagsNote();
    }
}

}  // namespace brimvale
