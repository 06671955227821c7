#pragma once

#include <ostream>
#include <string_view>

namespace brimvale {

// The two diagnostic lines of a generation ("Reading file" before the input
// is opened, "Error opening file." when it cannot be) go to whatever the
// front end hands the generator: the core itself never writes to the
// process's streams.
enum class DiagnosticStream { standardOutput, standardError };

class Diagnostics {
public:
    virtual ~Diagnostics() = default;
    // One line, without its line end; `stream` is where a console program
    // traditionally shows it.
    virtual void line(DiagnosticStream stream, std::string_view text) = 0;
};

// Writes each line to one of two streams, flushed at once so that it shows
// even when the program ends badly right after it.
class StreamDiagnostics : public Diagnostics {
public:
    StreamDiagnostics(std::ostream& standardOutput, std::ostream& standardError)
        : out_(standardOutput), err_(standardError) {}

    void line(DiagnosticStream stream, std::string_view text) override {
        std::ostream& to = stream == DiagnosticStream::standardOutput ? out_ : err_;
        to << text << std::endl;
    }

private:
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace brimvale
