/*
 * Reads and writes the settings kept between runs in two forms. One is a four-line text file:
 * image path, flags, then music and spoiler as 0 or 1. The other is a JSON object for page
 * storage, which also holds the colour. parseSettings and formatSettings convert the text form,
 * and loadSettingsFile and saveSettingsFile move it to and from disk with a size cap and an atomic
 * write.
 */
#include "workflow/settings_file.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/image_file.h"
#include "workflow/colour_list.h"

namespace brimvale {

namespace {

// A file written on Windows ends its lines with a carriage return too.
void dropCarriageReturn(std::string& line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
}

// Files larger than 1 MiB are not read at all.
constexpr std::uintmax_t kLargestSettingsFile = 1024 * 1024;

}  // namespace

SettingsFile parseSettings(std::string_view content) {
    std::istringstream in{std::string(content)};
    SettingsFile settings;
    std::getline(in, settings.path);
    dropCarriageReturn(settings.path);
    // Reaching the end on the first line means there is no flags line, and the flags keep their
    // default.
    if (!in.eof()) {
        std::getline(in, settings.game.flags);
        dropCarriageReturn(settings.game.flags);
    }
    long long music = 0;
    in >> music;
    // Music is on only for a nonzero number that parsed and did not end the text; formatSettings
    // always follows it with a newline.
    settings.game.music = !in.eof() && !in.fail() && music != 0;
    if (!in.fail()) {
        std::string line;
        // Discards the rest of the music line, so that the next getline reads the spoiler line.
        std::getline(in, line);  // what follows the music number on its line
        if (std::getline(in, line)) {
            std::istringstream number(line);
            long long spoiler = 0;
            number >> spoiler;
            // A spoiler line that does not start with a number leaves the spoiler off.
            settings.spoiler = !number.fail() && spoiler != 0;
        }
    }
    return settings;
}

std::string formatSettings(const SettingsFile& settings) {
    // For example, path "/g.nes", flags "AB", music on and spoiler off give "/g.nes\nAB\n1\n0\n".
    // The colour is not kept in this form.
    return settings.path + "\n" + settings.game.flags + "\n" + (settings.game.music ? "1" : "0") + "\n" +
           (settings.spoiler ? "1" : "0") + "\n";
}

std::optional<SettingsFile> loadSettingsFile(const std::filesystem::path& file) {
    std::error_code ec;
    // On error, file_size returns the largest uintmax_t, which also exceeds the limit. Any error
    // code set by either call refuses the file.
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) > kLargestSettingsFile ||
        ec) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only bad() counts: the iterator read always ends at end of file, which sets eof.
    if (in.bad()) {
        return std::nullopt;
    }
    return parseSettings(content);
}

std::optional<std::string> saveSettingsFile(const std::filesystem::path& file, const SettingsFile& settings) {
    std::error_code ec;
    // An error here is ignored; writeFileAtomically reports any failure to write.
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string text = formatSettings(settings);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // A settings file kept elsewhere behind a link (a folder of dotfiles)
    // is written where the link leads, and the link stays. The link is
    // followed one step: what it leads to must be a regular file or nothing.
    std::filesystem::path target = file;
    if (std::filesystem::is_symlink(file, ec)) {
        const auto leadsTo = std::filesystem::read_symlink(file, ec);
        if (!ec) {
            // A relative link target is resolved against the folder of the link, not the working
            // directory.
            target = leadsTo.is_absolute() ? leadsTo : file.parent_path() / leadsTo;
        }
    }
    removeStaleTemporaries(target.parent_path());
    return writeFileAtomically(target.string(), bytes);
}

std::string pageStorageText(const GameSettings& game, bool spoiler) {
    // In the order the page itself wrote it before the module did.
    nlohmann::ordered_json stored;
    stored["flags"] = game.flags;
    stored["music"] = game.music;
    stored["spoiler"] = spoiler;
    stored["colour"] = game.colour;
    // Invalid UTF-8 in the flags is replaced when dumped instead of throwing.
    return stored.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<SettingsFile> readPageStorage(std::string_view text) {
    // Parsing without exceptions yields a discarded value on bad JSON, which fails the is_object
    // check.
    const nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
    if (!stored.is_object() || !stored.contains("flags") || !stored["flags"].is_string() || !stored.contains("music") ||
        !stored["music"].is_boolean()) {
        return std::nullopt;
    }
    SettingsFile read;
    read.game.flags = stored["flags"].get<std::string>();
    read.game.music = stored["music"].get<bool>();
    // The spoiler is on only when stored as exactly true; a missing or other value means off.
    read.spoiler = stored.contains("spoiler") && stored["spoiler"] == true;
    // -1 marks no colour; a missing, non-integer or out-of-range colour keeps it.
    read.game.colour = -1;
    if (stored.contains("colour") && stored["colour"].is_number_integer()) {
        const auto colour = stored["colour"].get<std::int64_t>();
        if (colour >= 0 && colour < static_cast<std::int64_t>(kColourNames.size())) {
            read.game.colour = static_cast<std::int32_t>(colour);
        }
    }
    return read;
}

}  // namespace brimvale
