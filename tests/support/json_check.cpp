/*
 * Checks JSON syntax by recursive descent without building any values. Reader moves a single
 * cursor through the text; each method consumes one construct and returns false at its first
 * error, and nothing backtracks. document accepts one value with only white space around it.
 * Nesting is capped so that deep input cannot recurse without bound.
 */
#include "support/json_check.h"

#include <cctype>
#include <cstring>

namespace brimvale::test_support {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool document() {
        space();
        if (!value(0)) {
            return false;
        }
        space();
        return at_ == text_.size();
    }

private:
    bool value(int depth) {
        // Depth grows by one for each array or object, so a value nested inside 65 of them is
        // refused; an empty innermost array at that level still passes.
        if (depth > 64 || at_ >= text_.size()) {
            return false;
        }
        switch (text_[at_]) {
            case '{': return object(depth);
            case '[': return array(depth);
            case '"': return string();
            case 't': return word("true");
            case 'f': return word("false");
            case 'n': return word("null");
            // Anything else is tried as a number, which fails unless a digit follows, so stray
            // characters are refused here.
            default: return number();
        }
    }
    bool object(int depth) {
        ++at_;
        space();
        if (eat('}')) {
            return true;
        }
        do {
            space();
            // Keys must be strings; a trailing comma, as in {"a":1,}, fails here because a quote
            // is expected.
            if (at_ >= text_.size() || text_[at_] != '"' || !string()) {
                return false;
            }
            space();
            if (!eat(':')) {
                return false;
            }
            space();
            if (!value(depth + 1)) {
                return false;
            }
            space();
        } while (eat(','));
        return eat('}');
    }
    bool array(int depth) {
        ++at_;
        space();
        if (eat(']')) {
            return true;
        }
        do {
            space();
            if (!value(depth + 1)) {
                return false;
            }
            space();
        } while (eat(','));
        return eat(']');
    }
    // Entered with the cursor on the opening quote. Raw control characters are refused, while
    // bytes of 0x80 and above are accepted without any UTF-8 check.
    bool string() {
        ++at_;
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (at_ >= text_.size()) {
                    return false;
                }
                const char e = text_[at_++];
                if (e == 'u') {
                    // Requires exactly four hex digits, but does not check that surrogates are
                    // paired.
                    for (int i = 0; i < 4; ++i) {
                        if (at_ >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[at_++]))) {
                            return false;
                        }
                    }
                } else if (std::strchr("\"\\/bfnrt", e) == nullptr || e == '\0') {
                    return false;
                }
            }
        }
        return false;
    }
    bool number() {
        eat('-');
        // A lone leading 0 ends the integer part, so "01" stops after the 0 and the document then
        // fails on the leftover 1.
        if (eat('0')) {
        } else if (!digits()) {
            return false;
        }
        if (eat('.') && !digits()) {
            return false;
        }
        if (eat('e') || eat('E')) {
            // The sign is optional, but at least one digit must follow e or E.
            if (!eat('+')) {
                eat('-');
            }
            return digits();
        }
        return true;
    }
    bool digits() {
        const std::size_t start = at_;
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_]))) {
            ++at_;
        }
        return at_ > start;
    }
    bool word(std::string_view w) {
        // substr shortens at the end of the text, so a cut-off "tru" compares unequal and fails.
        if (text_.substr(at_, w.size()) != w) {
            return false;
        }
        at_ += w.size();
        return true;
    }
    bool eat(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    void space() {
        // Only the four JSON white-space characters are skipped; the NUL test is there because
        // strchr would match the terminator.
        while (at_ < text_.size() && std::strchr(" \t\r\n", text_[at_]) != nullptr && text_[at_] != '\0') {
            ++at_;
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

}  // namespace

bool isWellFormedJson(std::string_view text) { return Reader(text).document(); }

}  // namespace brimvale::test_support
