#pragma once

#include <QString>
#include <QUrl>

#include <array>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "window/window_services.h"

namespace brimvale::test_support {

// Keeps every message instead of showing it, so no test waits for a box.
class RecordedMessages : public MessageSink {
public:
    struct Entry {
        Message message;
        bool blocking;
    };
    void show(QWidget*, const Message& message) override { entries.push_back({message, true}); }
    void notify(QWidget*, const Message& message) override { entries.push_back({message, false}); }
    // Questions are kept apart from the messages and answered with answer.
    bool ask(QWidget*, const Message& message) override {
        asked.push_back(message);
        return answer;
    }

    std::vector<Entry> entries;
    std::vector<Message> asked;
    bool answer = false;
};

class RecordedBrowser : public Browser {
public:
    bool open(const QUrl& address) override {
        opened.push_back(address);
        return opens;
    }

    bool opens = true;
    std::vector<QUrl> opened;
};

class FixedFileChooser : public FileChooser {
public:
    std::optional<QString> chooseFile(QWidget*) override {
        ++calls;
        return answer;
    }

    std::optional<QString> answer;
    int calls = 0;
};

// What one press of Generate handed to the generation: path, seed, flags
// text and options, with the options' 25 switches also listed in the order
// of generateGame's parameters.
struct GenerateCall {
    std::string fileName;
    std::int64_t seed = 0;
    std::string flags;
    GameOptions options;
    std::array<bool, 25> switches{};  // the 25 switches in parameter order
    std::int32_t tunicColor = 0;
    bool waitCursor = false;  // the wait cursor was shown during the call
};

// generateGame's 25 switch parameters, in their order, with their options.
inline constexpr const auto& kSwitchParameters = kOptionSwitches;

// A generateGame that records its call and answers with the given result.
struct GenerateRecorder {
    std::vector<GenerateCall> calls;
    GenerationResult answer{"output.nes", {}, ErrorKind::internal, {}, {}};
    std::exception_ptr fault;  // thrown instead of answering when set
};
GenerateGame recordingGenerateGame(GenerateRecorder& recorder);

// Services for a window under test: recorded messages and browser, a fixed
// file chooser, the given settings folder, a clock that tests can move, and
// no update check unless a feed is given.
struct TestServices {
    std::shared_ptr<RecordedMessages> messages = std::make_shared<RecordedMessages>();
    std::shared_ptr<RecordedBrowser> browser = std::make_shared<RecordedBrowser>();
    std::shared_ptr<FixedFileChooser> files = std::make_shared<FixedFileChooser>();
    std::shared_ptr<FixedFileChooser> patches = std::make_shared<FixedFileChooser>();
    std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(1700000000);
    GenerateRecorder recorder;

    WindowServices make(std::optional<std::filesystem::path> configFolder, QUrl feed = {});
};

inline constexpr const char* kTestFormAddress = "https://forms.example.test/feedback/viewform";

}  // namespace brimvale::test_support
