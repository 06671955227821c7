/*
 * Builds the main window entirely in code: Units scales each control's place from design units to
 * the real font, and each control is wired to a FlagsCode that holds the game's switches and flags
 * text. Player input (a ticked box, typed flags, Tournament, a preset, a note's link) is passed to
 * flags_, and flags_.onChange sends every change back through showFlagsCode with the controls'
 * signals blocked, so the two never echo each other. typedFlags_ keeps typed text so that
 * showFlagsNote can advise on it once the flags box loses the focus. Commands go through the
 * services in WindowServices, and each one is checked for presence before use.
 */
#include "window/my_form.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <exception>
#include <variant>
#include <vector>

#include "workflow/colour_list.h"
#include "workflow/config_folder.h"
#include "workflow/flags_notes.h"
#include "workflow/input_checks.h"
#include "workflow/messages.h"
#include "workflow/preset_lookup.h"
#include "window/feedback_link.h"
#include "window/hash_pictures.h"
#include "window/survey_dialog.h"
#include "window/tool_tip_timing.h"
#include "window/update_check.h"
#include "workflow/seed_proposal.h"
#include "workflow/settings_file.h"
#include "workflow/window_texts.h"
#include "workflow/door.h"

namespace brimvale {

namespace {

// Copies by pointer and length, so the view needs no terminating zero.
QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Converts the window's units (a 9 x 20 font) into pixels of the real font,
// the way the average letter width and the line height compare.
class Units {
public:
    // The 52 letters give the average width. Example: a font averaging 7.2 px with lines of 24 px
    // gives sx_ = 0.8 and sy_ = 1.2, so a control at (33, 15) lands at (26, 18).
    explicit Units(const QFont& font) {
        const QFontMetricsF metrics(font);
        const double averageWidth =
            metrics.horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) / 52.0;
        sx_ = averageWidth / kDesignCharWidth;
        sy_ = metrics.height() / kDesignCharHeight;
    }
    // Rounds to the nearest pixel: with sx_ = 0.8, x(33) is 26.4, which becomes 26.
    int x(int units) const { return static_cast<int>(std::lround(units * sx_)); }
    int y(int units) const { return static_cast<int>(std::lround(units * sy_)); }
    QPoint point(int px, int py) const { return {x(px), y(py)}; }
    QSize size(int w, int h) const { return {x(w), y(h)}; }

private:
    // Only starting values; the constructor always replaces both.
    double sx_ = 1.0;
    double sy_ = 1.0;
};

// A control at its place: labels and check boxes size themselves to their
// text; boxes and buttons keep their size, never lower than their text needs.
void place(const Units& units, QWidget* widget, int x, int y, int w, int h, bool fitsText) {
    // Position is always scaled. Size depends on fitsText: when it is set, w and h are ignored,
    // which is why check boxes pass 0 for them.
    widget->move(units.point(x, y));
    const QSize hint = widget->sizeHint();
    if (fitsText) {
        widget->resize(hint);
    } else {
        // Example: a button of 112 × 35 units at scale 1.0 that needs 130 px of text width becomes
        // 130 px wide. The height is never less than the size hint's height.
        const QSize wanted = units.size(w, h);
        widget->resize(std::max(wanted.width(), widget->minimumSizeHint().width()),
                       std::max(wanted.height(), hint.height()));
    }
}

// QString::toStdString gives UTF-8.
std::string toText(const QString& text) { return text.toStdString(); }

// The wait cursor for as long as it lives.
class WaitCursor {
public:
    // Override cursors stack, so each object pushes one and pops exactly its own. Nested waits
    // therefore unwind in order.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

MyForm::MyForm(WindowServices services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
    // The order matters: the settings of the last Generate overwrite the
    // all-clear code, and the update check starts once the window is whole.
    createControls();
    // Needs the seed box, so it must follow createControls.
    proposeNewSeed();
    // The two stage-dependent switches start disabled (the flags code starts
    // that way) and the colour at its first entry; the boxes show the code of
    // the all-clear switches.
    startTunic->setCurrentIndex(0);
    // From here on, every change in flags_ is mirrored into the boxes. The explicit call below
    // shows the starting code in any case.
    flags_.onChange = [this] { showFlagsCode(); };
    flags_.encodeSwitches();
    showFlagsCode();
    // Its setText calls go through the boxes' own textChanged handlers, so loaded flags reach
    // flags_ the same way typed ones do.
    loadSettings();
    registerForUpdates();
}

MyForm::~MyForm() {
    // The controls outlive this object's own part; they must not reach it
    // (a focused flags box is told it lost the focus as it goes).
    flags_.onChange = nullptr;
    // Stops focus events from reaching eventFilter while the children are torn down.
    flagNumber->removeEventFilter(this);
    // Drops every connection from a child to this object, so no lambda that captures this can run
    // after this point.
    for (QObject* control : findChildren<QObject*>()) {
        control->disconnect(this);
    }
    // The constructor always creates updateCheck_, so it is set here.
    updateCheck_->cleanup();
}

void MyForm::createControls() {
    setObjectName(QStringLiteral("MyForm"));
    setWindowTitle(qs(window::kTitle));
    setWindowIcon(QIcon(QStringLiteral(":/brimvale/brimvale-randomizer.png")));
    // Every position below depends on this font. A font changed later does not move the controls.
    const Units units(font());
    // Parented to this window, which owns it.
    toolTips_ = new ToolTipTiming(this);

    auto name = [](QWidget* widget, const char* objectName) {
        widget->setObjectName(QString::fromLatin1(objectName));
        return widget;
    };

    label1 = new QLabel(qs(window::kFileLabel), this);
    name(label1, "label1");
    place(units, label1, 33, 15, 95, 20, true);
    fileName = new QLineEdit(this);
    name(fileName, "fileName");
    place(units, fileName, 33, 45, 148, 26, false);
    // The box is narrower than most paths: it shows their end, the file's
    // name, whenever the player is not editing it, and the whole path as its
    // tool tip.
    connect(fileName, &QLineEdit::textChanged, this, [this](const QString& path) {
        fileName->setToolTip(path);
        // While the player edits, the cursor stays where it is. end(false) moves it to the end
        // without selecting, so the file name shows.
        if (!fileName->hasFocus()) {
            fileName->end(false);
        }
    });
    connect(fileName, &QLineEdit::editingFinished, this, [this] { fileName->end(false); });
    button1 = new QPushButton(qs(window::kSelectRomButton), this);
    name(button1, "button1");
    place(units, button1, 194, 38, 112, 35, false);
    label2 = new QLabel(qs(window::kSeedLabel), this);
    name(label2, "label2");
    place(units, label2, 38, 85, 47, 20, true);
    seed = new QLineEdit(this);
    name(seed, "seed");
    place(units, seed, 33, 109, 145, 26, false);
    button2 = new QPushButton(qs(window::kNewSeedButton), this);
    name(button2, "button2");
    place(units, button2, 194, 109, 112, 35, false);
    label4 = new QLabel(qs(window::kColourLabel), this);
    name(label4, "label4");
    place(units, label4, 348, 15, 89, 20, true);
    startTunic = new QComboBox(this);
    name(startTunic, "startTunic");
    // The player may type a colour, but NoInsert keeps the typed text out of the list. Generate
    // and Survey look the text up with findText.
    startTunic->setEditable(true);
    startTunic->setInsertPolicy(QComboBox::NoInsert);
    for (const auto colour : kColourNames) {
        startTunic->addItem(qs(colour));
    }
    place(units, startTunic, 339, 45, 200, 28, false);
    toolTips_->add(startTunic, qs(window::kColourToolTip));
    label3 = new QLabel(qs(window::kFlagsLabel), this);
    name(label3, "label3");
    place(units, label3, 344, 89, 48, 20, true);
    flagNumber = new QLineEdit(this);
    name(flagNumber, "flagNumber");
    place(units, flagNumber, 339, 114, 200, 26, false);
    // Lets eventFilter follow the box's focus, which decides when typed flags are decoded and
    // advised on.
    flagNumber->installEventFilter(this);
    // The room right of the flags box, above "Tournament".
    flagsNote = new QLabel(this);
    name(flagsNote, "flagsNote");
    flagsNote->setWordWrap(true);
    // Rich text makes the "Use …" link clickable. linkActivated then hands over the link's href,
    // which is the intended code.
    flagsNote->setTextFormat(Qt::RichText);
    flagsNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    flagsNote->move(units.point(552, 80));
    flagsNote->resize(units.size(236, 104));
    connect(flagsNote, &QLabel::linkActivated, this, [this](const QString& code) {
        // Resetting typedFlags_ first makes showFlagsNote clear the note instead of advising on
        // the old text.
        typedFlags_.reset();
        setCode(toText(code));
        showFlagsNote();
    });

    tabControl1 = new QTabWidget(this);
    name(tabControl1, "tabControl1");
    tabControl1->move(units.point(33, 149));
    tabControl1->resize(units.size(554, 374));
    std::array<QWidget*, window::kPages.size()> pageWidgets{};
    for (std::size_t i = 0; i < window::kPages.size(); ++i) {
        // Pages start without a parent; addTab gives them to the tab widget.
        pageWidgets[i] = new QWidget;
        pageWidgets[i]->setObjectName(qs(window::kPages[i].name));
        tabControl1->addTab(pageWidgets[i], qs(window::kPages[i].title));
    }
    tabControl1->setCurrentIndex(0);

    for (const OptionSwitch& row : kOptionSwitches) {
        // row.place.page picks the page the box sits on, and switchBoxes_ is indexed by the row's
        // Switch id.
        auto* checkBox = new QCheckBox(qs(row.caption), pageWidgets[static_cast<std::size_t>(row.place.page)]);
        checkBox->setObjectName(qs(row.box));
        place(units, checkBox, row.place.x, row.place.y, 0, 0, true);
        toolTips_->add(checkBox, qs(row.toolTip));
        const Switch id = row.id;
        switchBoxes_[static_cast<std::size_t>(id)] = checkBox;
        // toggled reaches this handler only for the player's own clicks, because showFlagsCode
        // blocks the box's signals when it sets the box.
        connect(checkBox, &QCheckBox::toggled, this, [this, id](bool ticked) {
            typedFlags_.reset();
            flags_.setTicked(id, ticked);
            showFlagsNote();
        });
    }
    // Not a separate box: it points at the entry for kSwitchOutsideCode in switchBoxes_.
    changeMusic = switchBoxes_[static_cast<std::size_t>(kSwitchOutsideCode)];

    // Not part of switchBoxes_ or the flags code. It is read by Generate and kept in the settings
    // file.
    writeSpoiler = new QCheckBox(qs(window::kSpoilerCaption), pageWidgets[window::kSpoilerPage]);
    writeSpoiler->setObjectName(qs(window::kSpoilerBox));
    place(units, writeSpoiler, window::kSpoilerX, window::kSpoilerY, 0, 0, true);
    toolTips_->add(writeSpoiler, qs(window::kSpoilerToolTip));

    button3 = new QPushButton(qs(window::kGenerateButton), this);
    name(button3, "button3");
    place(units, button3, 38, 532, 112, 35, false);
    tourneyButton = new QPushButton(qs(window::kTournamentButton), this);
    name(tourneyButton, "tourneyButton");
    place(units, tourneyButton, 622, 187, 159, 35, false);
    toolTips_->add(tourneyButton, qs(window::kTournamentToolTip));
    presets = new QComboBox(this);
    name(presets, "presets");
    presets->setPlaceholderText(qs(window::kPresetsPlaceholder));
    // Item i is kPresets[i], and its description is the item's tool tip. presets_Activated and
    // showFlagsCode rely on that match.
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        presets->addItem(qs(kPresets[i].name));
        presets->setItemData(static_cast<int>(i), qs(kPresets[i].description), Qt::ToolTipRole);
    }
    // -1 shows the placeholder until a code matches a preset.
    presets->setCurrentIndex(-1);
    // As wide as the button above; the open list shows the longer names whole.
    presets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    presets->setMinimumContentsLength(8);
    // Widens the open list to its longest name plus 20 units, while the closed box keeps the
    // button width.
    presets->view()->setMinimumWidth(presets->view()->sizeHintForColumn(0) + units.x(20));
    place(units, presets, 622, 232, 159, 28, false);
    toolTips_->add(presets, qs(window::kPresetsToolTip));
    applyPatch = new QPushButton(qs(window::kApplyPatchButton), this);
    name(applyPatch, "applyPatch");
    place(units, applyPatch, 622, 444, 159, 35, false);
    toolTips_->add(applyPatch, qs(window::kApplyPatchToolTip));
    todayButton = new QPushButton(qs(window::kTodayButton), this);
    name(todayButton, "todayButton");
    place(units, todayButton, 622, 268, 159, 35, false);
    toolTips_->add(todayButton, qs(window::kTodayToolTip));
    raceButton = new QPushButton(qs(window::kRaceButton), this);
    name(raceButton, "raceButton");
    place(units, raceButton, 622, 312, 159, 35, false);
    toolTips_->add(raceButton, qs(window::kRaceToolTip));
    openRaceButton = new QPushButton(qs(window::kOpenRaceButton), this);
    name(openRaceButton, "openRaceButton");
    place(units, openRaceButton, 622, 356, 159, 35, false);
    toolTips_->add(openRaceButton, qs(window::kOpenRaceToolTip));
    survey = new QPushButton(qs(kSurveyButton), this);
    name(survey, "survey");
    place(units, survey, 622, 400, 159, 35, false);
    toolTips_->add(survey, qs(kSurveyToolTip));
    feedback = new QPushButton(qs(window::kFeedbackButton), this);
    name(feedback, "feedback");
    place(units, feedback, 622, 488, 159, 35, false);
    checkForUpdates = new QPushButton(qs(window::kCheckForUpdatesButton), this);
    name(checkForUpdates, "checkForUpdates");
    place(units, checkForUpdates, 622, 532, 159, 35, false);

    for (QPushButton* button :
         {button1, button2, button3, tourneyButton, applyPatch, todayButton, raceButton, openRaceButton, survey,
          feedback, checkForUpdates}) {
        button->setAutoDefault(false);
    }
    connect(button1, &QPushButton::clicked, this, &MyForm::button1_Click);
    connect(button2, &QPushButton::clicked, this, &MyForm::button2_Click);
    connect(button3, &QPushButton::clicked, this, &MyForm::button3_Click);
    connect(tourneyButton, &QPushButton::clicked, this, &MyForm::tourneyButton_Click);
    // activated is raised only by the player's choice, so showFlagsCode's setCurrentIndex does not
    // call back here.
    connect(presets, &QComboBox::activated, this, &MyForm::presets_Activated);
    connect(applyPatch, &QPushButton::clicked, this, &MyForm::applyPatch_Click);
    connect(todayButton, &QPushButton::clicked, this, &MyForm::today_Click);
    connect(raceButton, &QPushButton::clicked, this, &MyForm::race_Click);
    connect(openRaceButton, &QPushButton::clicked, this, &MyForm::openRace_Click);
    connect(survey, &QPushButton::clicked, this, &MyForm::survey_Click);
    connect(checkForUpdates, &QPushButton::clicked, this, &MyForm::checkForUpdates_Click);
    connect(feedback, &QPushButton::clicked, this, &MyForm::feedback_Click);
    // Every text set into the flags box, typed or not, goes to the code; the
    // code itself holds the decoder back while the box has the focus.
    connect(flagNumber, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Example: typing into the box stores the text as typedFlags_ and hands it to flags_. The
        // note stays empty while the box has the focus.
        typedFlags_ = toText(text);
        flags_.setFlagsText(*typedFlags_);
        showFlagsNote();
    });

    // Needs every control, so it runs last, just before the window's size is fixed.
    setTabOrders();
    // 800 × 586 design units scaled to the real font.
    setFixedSize(units.size(kClientWidth, kClientHeight));
}

void MyForm::setTabOrders() {
    // The tab chain starts with the path, seed and Generate, then goes to the flags box and the
    // tab widget.
    std::vector<QWidget*> chain{fileName, button1, seed, button2, button3, flagNumber, tabControl1};
    // Four pages, each adding its boxes in their tabIndex order.
    for (int page = 0; page < 4; ++page) {
        std::vector<const OptionSwitch*> rows;
        for (const OptionSwitch& row : kOptionSwitches) {
            if (row.place.page == page) {
                rows.push_back(&row);
            }
        }
        // stable_sort keeps rows with equal tabIndex in table order.
        std::stable_sort(rows.begin(), rows.end(), [](const OptionSwitch* a, const OptionSwitch* b) {
            return a->place.tabIndex < b->place.tabIndex;
        });
        for (const OptionSwitch* row : rows) {
            chain.push_back(switchBoxes_[static_cast<std::size_t>(row->id)]);
        }
        // The spoiler box comes after its page's switches.
        if (page == window::kSpoilerPage) {
            chain.push_back(writeSpoiler);
        }
    }
    // The right-hand column and the colour list come last.
    chain.insert(chain.end(), {checkForUpdates, feedback, startTunic, tourneyButton, presets, todayButton, raceButton,
                               openRaceButton, applyPatch, survey});
    for (std::size_t i = 1; i < chain.size(); ++i) {
        // Links each widget to the next, so the chain is walked in this order.
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    }
}

// Shows the code's switches, music and text in the boxes without raising
// their notifications again.
void MyForm::showFlagsCode() {
    for (const OptionSwitch& row : kOptionSwitches) {
        QCheckBox* box = switchBoxes_[static_cast<std::size_t>(row.id)];
        // Blocking keeps toggled from resetting typedFlags_ and feeding the value straight back
        // into flags_.
        const QSignalBlocker block(box);
        box->setChecked(flags_.ticked(row.id));
        box->setEnabled(flags_.enabled(row.id));
    }
    const QString text = QString::fromStdString(flags_.flagsText());
    // Skipped when the text is already equal, so that setText does not move the cursor of a player
    // who is typing.
    if (flagNumber->text() != text) {
        const QSignalBlocker block(flagNumber);
        flagNumber->setText(text);
    }
    // The list names the preset the code is, its placeholder any other code.
    const std::optional<std::size_t> preset = presetOfCode(flags_.flagsText());
    // An unknown code shows the placeholder.
    presets->setCurrentIndex(preset ? static_cast<int>(*preset) : -1);
}

void MyForm::showFlagsNote() {
    // Advice only when there is typed text and the box has no focus. Every other case gives an
    // empty FlagsAdvice, which clears the note.
    const FlagsAdvice advice =
        typedFlags_ && !flags_.flagsBoxFocused() ? flagsAdvice(*typedFlags_, flags_.flagsText()) : FlagsAdvice{};
    // Escaping keeps "<" or "&" in typed text from turning into markup.
    QString shown = QString::fromStdString(advice.note).toHtmlEscaped();
    if (!advice.intended.empty()) {
        const QString code = QString::fromStdString(advice.intended).toHtmlEscaped();
        // Example: an intended code X adds the link ' <a href="X">Use X</a>'.
        shown += QStringLiteral(" <a href=\"%1\">Use %1</a>").arg(code);
    }
    flagsNote->setText(shown);
}

void MyForm::setCode(const std::string& code) {
    // The focus is dropped first, so that flags_ decodes the texts at once.
    flags_.setFlagsBoxFocused(false);
    // Going through "0" first means the code is read against a reset state rather than the current
    // one.
    flags_.setFlagsText("0");
    flags_.setFlagsText(code);
}

bool MyForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == flagNumber) {
        if (event->type() == QEvent::FocusIn) {
            // While the box has the focus, flags_ holds the decoder back and showFlagsNote shows
            // nothing.
            flags_.setFlagsBoxFocused(true);
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // A context menu of the box itself does not end the editing.
            flags_.setFlagsBoxFocused(false);
            // Once editing ends, the note gets its advice on the typed text.
            showFlagsNote();
        }
    }
    // Events are only watched, never consumed.
    return QWidget::eventFilter(watched, event);
}

void MyForm::proposeNewSeed() {
    // Without a clock, 0 is used. The current seed box's parsed value goes into the proposal too.
    const std::int64_t now = services_.clockSeconds ? services_.clockSeconds() : 0;
    seed->setText(QString::number(proposeSeed(now, parseSeed(seed->text().toStdString()).value)));
}

void MyForm::loadSettings() {
    // Without a settings folder, or with a file that cannot be loaded, the defaults set by the
    // constructor stay.
    if (!services_.configFolder) {
        return;
    }
    const auto settings = loadSettingsFile(*services_.configFolder / kSettingsFileName);
    if (!settings) {
        return;
    }
    // A stored false leaves the music switch as it is.
    if (settings->game.music) {
        flags_.setMusic(true);
    }
    writeSpoiler->setChecked(settings->spoiler);
    // Also sets the tool tip through the fileName handler.
    fileName->setText(QString::fromStdString(settings->path));
    // The box has no focus yet, so the text is decoded at once.
    flagNumber->setText(QString::fromStdString(settings->game.flags));
}

// Parented to this window. The destructor calls cleanup before Qt deletes it.
void MyForm::registerForUpdates() {
    updateCheck_ = new UpdateCheck(services_.messages, this);
    const UpdateDetails& details = services_.update;
    updateCheck_->setAppDetails(details.makerName, details.applicationName, details.applicationVersion);
    updateCheck_->setAppcastUrl(details.feedAddress);
    updateCheck_->init();
    // init always runs, but the silent check starts only when there is a feed address.
    if (!details.feedAddress.isEmpty()) {
        updateCheck_->checkWithoutUi();
    }
}

void MyForm::tell(const QString& caption, std::string_view text, const std::string& detail) {
    // Without a message service, nothing is shown.
    if (services_.messages) {
        services_.messages->show(this, Message{caption, qs(text), QString::fromStdString(detail), {}, {}});
    }
}

void MyForm::button1_Click() {
    if (!services_.fileChooser) {
        return;
    }
    // A cancelled choice leaves the box unchanged.
    if (const auto chosen = services_.fileChooser->chooseFile(this)) {
        fileName->setText(*chosen);
    }
}

void MyForm::button2_Click() { proposeNewSeed(); }

void MyForm::button3_Click() {
    const QString caption = qs(messages::kCaption);
    // Encoded the way the platform names files, unlike the settings file, which keeps the box's
    // plain text.
    const std::string path = QFile::encodeName(fileName->text()).toStdString();
    // The entry shown in the colour list; a typed text that names no entry
    // chooses none (-1).
    const std::int32_t tunicColor = startTunic->findText(startTunic->currentText(), Qt::MatchFixedString);
    workflow::GenerateRequest request{workflow::ImagePath{path},
                                      {toText(seed->text()), toText(flagNumber->text()), flags_.music(), tunicColor}};
    request.switches = flags_.switches();
    request.spoiler = writeSpoiler->isChecked();
    request.pageAddress = services_.pageAddress.toStdString();
    // Once the path and flags are accepted, the settings are kept.
    request.progress.accepted = [this, &request] {
        if (!services_.configFolder) {
            return true;
        }
        const SettingsFile settings{toText(fileName->text()), request.settings, request.spoiler};
        if (const auto problem = saveSettingsFile(*services_.configFolder / kSettingsFileName, settings)) {
            tell(qs(messages::kSettingsCaption), messages::kSettingsWriteError, *problem);
            return false;
        }
        return true;
    };
    // Checked after the request is built, but before any work starts.
    if (!services_.generateGame) {
        tell(caption, messages::kUnexpectedError);
        return;
    }
    workflow::GenerateOutcome outcome;
    {
        // The wait cursor goes whatever way the generation ends.
        const WaitCursor waiting;
        // Exceptions become an internal refusal, so they are reported the same way as any other
        // refusal.
        try {
            outcome = services_.generateGame(request);
        } catch (const std::exception& e) {
            outcome.refusal = workflow::generationFailure(ErrorKind::internal, e.what());
        } catch (...) {
            outcome.refusal = workflow::generationFailure(ErrorKind::internal, {});
        }
    }
    // With no message, only a refusal is reported. Neither a message nor a refusal means nothing
    // is shown.
    if (outcome.message.empty()) {
        if (outcome.refusal) {
            tell(caption, outcome.refusal->message, outcome.refusal->reason);
        }
        return;
    }
    if (services_.messages) {
        // Decoded like a file name, matching how the path was encoded.
        Message shown{caption, QFile::decodeName(QByteArray::fromStdString(outcome.message)),
                      QString::fromStdString(outcome.detail), {}, {}};
        if (outcome.hashPictures) {
            shown.picture = hashPictureRow(*outcome.hashPictures);
        }
        services_.messages->show(this, shown);
    }
    // The maps are offered only for a successful game with the spoiler box ticked.
    if (outcome.ok && request.spoiler) {
        offerSpoilerMaps(outcome.outputPath);
    }
}

// After the success message: whether to open the spoiler's maps in the
// player's browser, and the file's path when none opens it.
void MyForm::offerSpoilerMaps(const std::string& outputPath) {
    // The HTML spoiler's path is derived from the output file's path.
    const QString file = QFile::decodeName(QByteArray::fromStdString(workflow::spoilerPathFor(outputPath, "spoilerHtml")));
    const QString caption = qs(messages::kCaption);
    // Stops when there is no message service or the player declines, so messages is known to be
    // present further down.
    if (!services_.messages ||
        !services_.messages->ask(this, Message{caption, qs(messages::kOpenSpoilerMaps) + "\n\n" + file, {}, {}, {}})) {
        return;
    }
    // Without a browser, or when opening fails, the path is shown so the player can open the file.
    if (services_.browser && services_.browser->open(QUrl::fromLocalFile(file))) {
        return;
    }
    services_.messages->show(this, Message{caption, qs(messages::kSpoilerMapsNotOpened) + "\n\n" + file, {}, {}, {}});
}

void MyForm::tourneyButton_Click() {
    // Clears the typed text, so the note empties.
    typedFlags_.reset();
    flags_.useTournamentFlags();
    showFlagsNote();
}

// A preset's code goes into the flags box as a typed code would; the list
// then names the preset for as long as the flags are its code.
void MyForm::presets_Activated(int index) {
    typedFlags_.reset();
    // An index outside kPresets, such as -1, changes nothing, but the redisplay still puts the
    // list back to the code's preset or its placeholder.
    if (index >= 0 && static_cast<std::size_t>(index) < kPresets.size()) {
        flags_.usePreset(static_cast<std::size_t>(index));
    }
    showFlagsCode();
    showFlagsNote();
}

void MyForm::survey_Click() {
    // The same colour lookup as Generate.
    const std::int32_t tunicColor = startTunic->findText(startTunic->currentText(), Qt::MatchFixedString);
    runSurveyCommand(this, services_,
                     {QFile::encodeName(fileName->text()).toStdString(), toText(seed->text()),
                      toText(flagNumber->text()), flags_.options(tunicColor)});
}

// The constructor always creates updateCheck_.
void MyForm::checkForUpdates_Click() { updateCheck_->checkWithUi(); }

void MyForm::feedback_Click() {
    // Example: a seed "12 34" enters the link as "12%2034".
    const QString link = feedbackLink(services_.feedbackFormAddress, seed->text(), flagNumber->text());
    // Strict parsing rejects a malformed address instead of repairing it. The link is then shown
    // for the player to open.
    const QUrl address = QUrl::fromEncoded(link.toUtf8(), QUrl::StrictMode);
    if (services_.browser && address.isValid() && services_.browser->open(address)) {
        return;
    }
    if (services_.messages) {
        services_.messages->show(
            this, Message{qs(messages::kCaption),
                          QStringLiteral("The feedback form could not be opened in a web browser.  You can open "
                                         "this address yourself:\n\n") +
                              link,
                          {},
                          {},
                          {}});
    }
}

}  // namespace brimvale
