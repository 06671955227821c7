// Writes the bash completion of brimvale-randomizer-cli from the program's
// own tables: the options as its --help lists them (read from the file named
// by the one argument), the presets and the colour names. Built and run with
// the package, so the completion never lists an option, preset or colour the
// program does not take.
//
//     brimvale-make-completion HELP_TEXT > brimvale-randomizer-cli
#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/game_options.h"
#include "workflow/colour_list.h"

namespace {

// What the value of an option that names a file is completed with: the files
// ending so (and folders), or every file for an empty ending.
struct FileOption {
    std::string_view option;
    std::string_view ending;
};
constexpr std::array<FileOption, 5> kFileOptions{
    {{"--rom", "nes"}, {"--apply-patch", "bps"}, {"--log", ""}, {"--open-race", ""}, {"--key", ""}}};
constexpr std::string_view kPresetOption = "--preset";
constexpr std::string_view kColourOption = "--color";

struct Option {
    std::string name;
    bool takesValue = false;
};

// Each option line of the help: two blanks, the names ("-h,--help"), then a
// value's type when it takes one ("--rom TEXT", "--count TEXT=1").
std::vector<Option> optionsOfHelp(std::istream& help) {
    static const std::regex line(R"(^\s+(-[-\w]*(?:,\s*-[-\w]*)*)(\s+[A-Z]+(?:=\S*)?)?(?:\s|$))");
    std::vector<Option> options;
    std::string text;
    while (std::getline(help, text)) {
        std::smatch match;
        if (!std::regex_search(text, match, line)) {
            continue;
        }
        std::stringstream names(match[1].str());
        std::string name;
        while (std::getline(names, name, ',')) {
            name.erase(0, name.find_first_not_of(' '));
            options.push_back({name, match[2].matched});
        }
    }
    return options;
}

// A word for the script in single quotes, whatever it holds.
std::string quoted(std::string_view word) {
    std::string out = "'";
    for (const char c : word) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

// The names as words of the script, each quoted.
template <typename Names>
std::string wordList(const Names& names) {
    std::string out;
    for (const auto& name : names) {
        if (!out.empty()) {
            out += ' ';
        }
        out += quoted(name);
    }
    return out;
}

bool has(const std::vector<Option>& options, std::string_view name) {
    return std::any_of(options.begin(), options.end(), [name](const Option& o) { return o.name == name; });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: brimvale-make-completion HELP_TEXT\n";
        return 2;
    }
    std::ifstream help(argv[1]);
    if (!help) {
        std::cerr << "cannot read " << argv[1] << '\n';
        return 1;
    }
    const std::vector<Option> options = optionsOfHelp(help);
    // Every option this program completes a value of must still be one the
    // command line takes: a renamed option fails the build, not the player.
    std::vector<std::string_view> known{kPresetOption, kColourOption};
    for (const FileOption& file : kFileOptions) {
        known.push_back(file.option);
    }
    for (const std::string_view name : known) {
        if (!has(options, name)) {
            std::cerr << "the help lists no " << name << " option\n";
            return 1;
        }
    }

    std::vector<std::string> allNames;
    std::vector<std::string> valueOptions;
    for (const Option& option : options) {
        allNames.push_back(option.name);
        if (option.takesValue) {
            valueOptions.push_back(option.name);
        }
    }
    std::vector<std::string_view> presets;
    for (const brimvale::Preset& preset : brimvale::kPresets) {
        presets.push_back(preset.name);
    }
    std::vector<std::string> colours;
    for (std::size_t i = 0; i < brimvale::kColourNames.size(); ++i) {
        colours.emplace_back(brimvale::kColourNames[i]);
    }
    for (std::size_t i = 0; i < brimvale::kColourNames.size(); ++i) {
        colours.push_back(std::to_string(i));
    }

    std::cout << "# bash completion for brimvale-randomizer-cli, made from the program's own options,\n"
                 "# presets and colours when it was built.\n"
                 "\n"
                 "# Offers each name that the word typed so far begins, in any letter case, with\n"
                 "# its blanks escaped (\"Pale\\ Blue\").\n"
                 "_brimvale_randomizer_cli_names() {\n"
                 "    local typed=${1//\\\\ / } name\n"
                 "    typed=${typed#[\\\"\\']}\n"
                 "    shift\n"
                 "    for name in \"$@\"; do\n"
                 "        if [[ ${name,,} == \"${typed,,}\"* ]]; then\n"
                 "            COMPREPLY+=(\"$(printf '%q' \"$name\")\")\n"
                 "        fi\n"
                 "    done\n"
                 "}\n"
                 "\n"
                 "# Files ending in $2 (every file when empty) and folders.\n"
                 "_brimvale_randomizer_cli_files() {\n"
                 "    compopt -o filenames 2> /dev/null\n"
                 "    if [ -n \"$2\" ]; then\n"
                 "        mapfile -t COMPREPLY < <(compgen -d -- \"$1\"; compgen -f -X \"!*.$2\" -- \"$1\")\n"
                 "    else\n"
                 "        mapfile -t COMPREPLY < <(compgen -f -- \"$1\")\n"
                 "    fi\n"
                 "}\n"
                 "\n"
                 "_brimvale_randomizer_cli() {\n"
                 "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                 "    COMPREPLY=()\n"
                 "    case $prev in\n";
    for (const FileOption& file : kFileOptions) {
        std::cout << "        " << file.option << ") _brimvale_randomizer_cli_files \"$cur\" " << quoted(file.ending)
                  << "; return ;;\n";
    }
    std::cout << "        " << kPresetOption << ") _brimvale_randomizer_cli_names \"$cur\" " << wordList(presets)
              << "; return ;;\n"
              << "        " << kColourOption << ") _brimvale_randomizer_cli_names \"$cur\" " << wordList(colours)
              << "; return ;;\n";
    // The other options that take a value (a seed, a code, a number): nothing
    // to offer.
    std::string others;
    for (const std::string& name : valueOptions) {
        const bool completed = std::find(known.begin(), known.end(), name) != known.end();
        if (!completed) {
            if (!others.empty()) {
                others += '|';
            }
            others += name;
        }
    }
    if (!others.empty()) {
        std::cout << "        " << others << ") return ;;\n";
    }
    std::string optionWords;
    for (const std::string& name : allNames) {
        if (!optionWords.empty()) {
            optionWords += ' ';
        }
        optionWords += name;
    }
    std::cout << "    esac\n"
                 "    mapfile -t COMPREPLY < <(compgen -W "
              << quoted(optionWords)
              << " -- \"$cur\")\n"
                 "}\n"
                 "complete -F _brimvale_randomizer_cli brimvale-randomizer-cli\n";
    return 0;
}
