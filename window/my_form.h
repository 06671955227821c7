#pragma once

#include <QWidget>

#include <array>
#include <optional>
#include <string>

#include "workflow/received_patch.h"
#include "workflow/flags_code.h"
#include "window/window_services.h"
#include "workflow/window_texts.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace brimvale {

class ToolTipTiming;
class UpdateCheck;

// The window is laid out in units of a 9 x 20 font and scaled to the real one.
inline constexpr double kDesignCharWidth = 9.0;
inline constexpr double kDesignCharHeight = 20.0;
inline constexpr int kClientWidth = 800;
inline constexpr int kClientHeight = 586;

// The main window: the input path, the seed, Mario's colour, the flags box
// and the 25 option check boxes on four pages, with the buttons that start
// each command. The check boxes mirror a FlagsCode, which holds the truth:
// a player's click is handed to it, and every change it makes is shown in
// the boxes with their own notifications held back.
class MyForm : public QWidget {
    Q_OBJECT
public:
    explicit MyForm(WindowServices services, QWidget* parent = nullptr);
    ~MyForm() override;

    // "Select ROM", "New Seed", "Generate", "Tournament", "Check for
    // Updates" and "Feedback".
    void button1_Click();
    void button2_Click();
    void button3_Click();
    void tourneyButton_Click();
    // A preset chosen from the list beside "Tournament".
    void presets_Activated(int index);
    // "Apply Patch": a received patch chosen and applied to the selected ROM.
    void applyPatch_Click();
    // "Today's Game": today's seed with the Tournament flags in the form.
    void today_Click();
    // "Race": a sealed race game of the selected ROM with the form's flags.
    void race_Click();
    // "Open Race": a race patch or raced image opened with its key.
    void openRace_Click();
    // "Survey...": many games of these flags added up into a report.
    void survey_Click();
    void checkForUpdates_Click();
    void feedback_Click();

    UpdateCheck& updateCheck() { return *updateCheck_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offerSpoilerMaps(const std::string& outputPath);

    void createControls();
    void setTabOrders();
    void showFlagsCode();
    // Beside the flags box: a typed text read as another code, with the
    // code most likely meant as a link that sets it.
    void showFlagsNote();
    // Sets a code as a freshly started window reads it: its switches only.
    void setCode(const std::string& code);
    void fillForm(const GameSettings& settings);
    void proposeNewSeed();
    void loadSettings();
    void registerForUpdates();
    void tell(const QString& caption, std::string_view text, const std::string& detail = {});

    WindowServices services_;
    FlagsCode flags_;
    // The text last typed (or loaded) into the flags box, until a switch,
    // "Tournament" or a preset sets the code instead.
    std::optional<std::string> typedFlags_;

    QLabel* label1 = nullptr;
    QLineEdit* fileName = nullptr;
    QPushButton* button1 = nullptr;
    QLabel* label2 = nullptr;
    QLineEdit* seed = nullptr;
    QPushButton* button2 = nullptr;
    QLabel* label4 = nullptr;
    QComboBox* startTunic = nullptr;
    QLabel* label3 = nullptr;
    QLineEdit* flagNumber = nullptr;
    QLabel* flagsNote = nullptr;
    QTabWidget* tabControl1 = nullptr;
    QPushButton* button3 = nullptr;
    QPushButton* tourneyButton = nullptr;
    QComboBox* presets = nullptr;
    QPushButton* applyPatch = nullptr;
    QPushButton* todayButton = nullptr;
    QPushButton* raceButton = nullptr;
    QPushButton* openRaceButton = nullptr;
    QPushButton* survey = nullptr;
    QPushButton* feedback = nullptr;
    QPushButton* checkForUpdates = nullptr;
    std::array<QCheckBox*, kSwitchCount> switchBoxes_{};  // by switch, music included
    QCheckBox* changeMusic = nullptr;
    QCheckBox* writeSpoiler = nullptr;

    ToolTipTiming* toolTips_ = nullptr;
    UpdateCheck* updateCheck_ = nullptr;
};

}  // namespace brimvale
