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
#include "workflow/door.h"
#include "workflow/share_link.h"

namespace brimvale {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

// The patch is applied to the ROM the box names through the door, as the
// command line's --apply-patch applies it, and the player is told what the
// door says, a paragraph a line; a refusal shows as an error, its reason
// above its detail.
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
    workflow::ApplyPatchOutcome applied;
    try {
        applied = workflow::applyPatch(
            {workflow::ImagePath{image}, workflow::PatchPath{QFile::encodeName(*chosen).toStdString()}});
    } catch (const std::exception& e) {
        applied = {};
        applied.lines = {std::string(messages::kUnexpectedError), messages::failureDetail(ErrorKind::internal, e.what())};
    }
    QApplication::restoreOverrideCursor();
    Message message{caption, {}, {}, {}, {}};
    if (!applied.ok) {
        message.text = applied.lines.empty() ? QString() : qs(applied.lines.front());
        for (std::size_t i = 1; i < applied.lines.size(); ++i) {
            message.detail += (i > 1 ? QStringLiteral("\n") : QString()) + qs(applied.lines[i]);
        }
        message.error = true;
    } else {
        std::string text;
        for (const std::string& line : applied.lines) {
            text += (text.empty() ? "" : "\n\n") + line;
        }
        message.text = qs(text);
        if (applied.received.verified()) {
            fillForm(applied.received.metadata.settings);
        }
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
