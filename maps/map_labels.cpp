#include "maps/map_labels.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <tuple>
#include <utility>

#include "maps/map_facts.h"

namespace brimvale::maps {

namespace {

// How far from its spot a name may be put with a leader line, and its number
// when it is a callout.
constexpr int kLeaderReach = 56;
constexpr int kCalloutReach = 96;
constexpr int kSearchStep = 2;
// How many places away from their spots the names of one map may try in
// all: a map packed beyond reading (a damaged image's tables can put
// hundreds of marks on it) is placed in bounded time, the rest of its names
// as numbers in their squares or in the legend.
constexpr long kSearchBudget = 200000;

Box padded(const Box& b, double by) { return {b.x - by, b.y - by, b.width + 2 * by, b.height + 2 * by}; }

double centreX(const Box& b) { return b.x + b.width / 2; }
double centreY(const Box& b) { return b.y + b.height / 2; }

std::size_t codePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Offsets (dx, dy) within reach, nearest first; ties broken by dy, then dx.
std::vector<std::pair<int, int>> offsetsByDistance(int reach) {
    std::vector<std::pair<int, int>> offsets;
    for (int dy = -reach; dy <= reach; dy += kSearchStep) {
        for (int dx = -reach; dx <= reach; dx += kSearchStep) offsets.emplace_back(dx, dy);
    }
    std::sort(offsets.begin(), offsets.end(), [](const auto& a, const auto& b) {
        return std::tuple(a.first * a.first + a.second * a.second, a.second, a.first) <
               std::tuple(b.first * b.first + b.second * b.second, b.second, b.first);
    });
    return offsets;
}

// The nearest point of a box to (x, y).
std::pair<double, double> nearestPoint(const Box& b, double x, double y) {
    return {std::clamp(x, b.x, b.right()), std::clamp(y, b.y, b.bottom())};
}

class Placer {
public:
    explicit Placer(const LabelScene& scene) : scene_(scene) {}

    // The first free halo box beside the spot, or none.
    std::optional<Box> beside(const Box& spot, double width, double height) const {
        const double cx = centreX(spot) - width / 2;
        const double cy = centreY(spot) - height / 2;
        const double slidX = std::clamp(cx, scene_.area.x, std::max(scene_.area.x, scene_.area.right() - width));
        const std::array<std::pair<double, double>, 8> corners{{
            {slidX, spot.y - height},           // above
            {slidX, spot.bottom()},             // below
            {spot.right(), cy},                 // right
            {spot.x - width, cy},               // left
            {spot.right(), spot.y - height},    // above right
            {spot.x - width, spot.y - height},  // above left
            {spot.right(), spot.bottom()},      // below right
            {spot.x - width, spot.bottom()},    // below left
        }};
        std::optional<Box> crossing;
        for (const auto& [x, y] : corners) {
            const Box box{x, y, width, height};
            if (!free(box)) continue;
            if (!crossesLine(box)) return box;
            if (!crossing) crossing = box;
        }
        return crossing;
    }

    // The halo box centred inside the spot's own square, when it fits there
    // and nothing else (an object's badge) stands on it.
    std::optional<Box> within(const Box& spot, double width, double height) const {
        const Box box{centreX(spot) - width / 2, centreY(spot) - height / 2, width, height};
        const Box inner = padded(spot, -kSquareStroke);
        if (!inside(box, inner)) return std::nullopt;
        const auto hits = [&](const Box& other) {
            return overlaps(box, other) && !(other.x == spot.x && other.y == spot.y && other.width == spot.width &&
                                             other.height == spot.height);
        };
        if (std::any_of(scene_.marks.begin(), scene_.marks.end(), hits) ||
            std::any_of(taken_.begin(), taken_.end(), hits)) {
            return std::nullopt;
        }
        return box;
    }

    // The nearest free halo box within reach of the spot whose leader crosses
    // no other label, or none.
    std::optional<Box> away(const Box& spot, double width, double height,
                            const std::vector<std::pair<int, int>>& offsets) {
        std::optional<Box> crossing;
        for (const auto& [dx, dy] : offsets) {
            if (budget_ <= 0) break;
            --budget_;
            const Box box{centreX(spot) + dx - width / 2, centreY(spot) + dy - height / 2, width, height};
            if (!free(box)) continue;
            const Segment line = leader(spot, box);
            if (std::any_of(taken_.begin(), taken_.end(), [&](const Box& t) { return crosses(line, t); })) continue;
            if (!crossesLine(box)) return box;
            if (!crossing) crossing = box;
        }
        return crossing;
    }

    void take(const Box& halo, const std::optional<Segment>& line) {
        taken_.push_back(halo);
        if (line) leaders_.push_back(*line);
    }

    // From the spot's edge to the label's box (without its halo).
    static Segment leader(const Box& spot, const Box& halo) {
        const Box text = padded(halo, -kHalo);
        const auto [tx, ty] = nearestPoint(text, centreX(spot), centreY(spot));
        const auto [sx, sy] = nearestPoint(spot, tx, ty);
        return {sx, sy, tx, ty};
    }

private:
    // Inside the area, clear of every mark, every mark's line and every label taken.
    bool free(const Box& box) const {
        if (!inside(box, scene_.area)) return false;
        const auto hits = [&](const Box& other) { return overlaps(box, other); };
        const Box wide = padded(box, kPipeWidth / 2);
        const auto cut = [&](const Segment& l) { return crosses(l, wide); };
        return std::none_of(scene_.marks.begin(), scene_.marks.end(), hits) &&
               std::none_of(taken_.begin(), taken_.end(), hits) &&
               std::none_of(scene_.lines.begin(), scene_.lines.end(), cut);
    }

    // Whether a leader line drawn before runs through the box: such a place
    // is taken only when no other is free.
    bool crossesLine(const Box& box) const {
        return std::any_of(leaders_.begin(), leaders_.end(), [&](const Segment& l) { return crosses(l, box); });
    }

    const LabelScene& scene_;
    std::vector<Segment> leaders_;
    std::vector<Box> taken_;
    long budget_ = kSearchBudget;
};

Box spotBox(const MapSpot& spot) {
    return {static_cast<double>(spotX(spot.screen, spot.column)), static_cast<double>(spotY(spot.row)),
            static_cast<double>(kTilePixels), static_cast<double>(kTilePixels)};
}

}  // namespace

bool overlaps(const Box& a, const Box& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool inside(const Box& inner, const Box& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

bool crosses(const Segment& line, const Box& box) {
    // Liang-Barsky: clip the segment to the box; it crosses when some part
    // of it of positive length lies strictly inside.
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    double t0 = 0;
    double t1 = 1;
    const std::array<std::pair<double, double>, 4> sides{
        {{-dx, line.x1 - box.x}, {dx, box.right() - line.x1}, {-dy, line.y1 - box.y}, {dy, box.bottom() - line.y1}}};
    for (const auto& [p, q] : sides) {
        if (p == 0) {
            if (q <= 0) return false;  // parallel to this side and outside it (or on it)
            continue;
        }
        const double t = q / p;
        if (p < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 >= t1) return false;
    }
    return true;
}

Box textBox(std::string_view text, double size, double x, double y) {
    return {x, y, static_cast<double>(codePoints(text)) * kAdvance * size, (kAscent + kDescent) * size};
}

std::vector<PlacedLabel> placeLabels(const LabelScene& scene, std::span<const LabelRequest> requests) {
    std::vector<PlacedLabel> labels(requests.size());
    Placer placer(scene);
    const auto haloBox = [](std::string_view text) { return padded(textBox(text, kLabelFontSize, 0, 0), kHalo); };

    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        labels[i].text = requests[i].text;
        const Box size = haloBox(requests[i].text);
        if (const auto box = placer.beside(requests[i].spot, size.width, size.height)) {
            placer.take(*box, std::nullopt);
            labels[i].kind = LabelKind::Beside;
            labels[i].box = padded(*box, -kHalo);
        } else {
            left.push_back(i);
        }
    }

    static const std::vector<std::pair<int, int>> kNear = offsetsByDistance(kLeaderReach);
    static const std::vector<std::pair<int, int>> kFar = offsetsByDistance(kCalloutReach);
    int callouts = 0;
    for (const std::size_t i : left) {
        PlacedLabel& label = labels[i];
        const Box& spot = requests[i].spot;
        const Box size = haloBox(label.text);
        std::optional<Box> box = placer.away(spot, size.width, size.height, kNear);
        bool leader = box.has_value();
        if (box) {
            label.kind = LabelKind::Leader;
        } else {
            // No room for the name: its number, in the spot's square, beside
            // it or led to it.
            label.kind = LabelKind::Callout;
            label.callout = ++callouts;
            label.text = std::to_string(callouts);
            label.text.insert(label.text.begin(), '#');
            const Box number = haloBox(label.text);
            box = placer.within(spot, number.width, number.height);
            if (!box) box = placer.beside(spot, number.width, number.height);
            if (!box) {
                box = placer.away(spot, number.width, number.height, kFar);
                leader = box.has_value();
            }
        }
        if (!box) {
            label = PlacedLabel{};
            label.text = requests[i].text;
            --callouts;
            continue;
        }
        label.box = padded(*box, -kHalo);
        if (leader) {
            label.leader = Placer::leader(spot, *box);
            label.hasLeader = true;
        }
        placer.take(*box, leader ? std::optional(label.leader) : std::nullopt);
    }
    return labels;
}

bool spotOnMap(const MapSpot& spot, int screens) {
    return spot.screen >= 0 && spot.screen < screens && spot.row >= kFirstMapRow &&
           spot.row < kFirstMapRow + kScreenRows && spot.column >= 0 && spot.column < kScreenColumns;
}

MapShapes mapShapes(const MapMarks& marks, int screens) {
    MapShapes shapes;
    shapes.area = {0, -kLabelBand, static_cast<double>(screens * kScreenWidth), kMapHeight + 2 * kLabelBand};
    for (const LevelMark& level : marks.levels) {
        if (spotOnMap(level.spot, screens)) shapes.marks.push_back(spotBox(level.spot));
    }
    for (const PipeMark& pipe : marks.pipes) {
        if (!spotOnMap(pipe.from, screens) || !spotOnMap(pipe.to, screens)) continue;
        const Box from = spotBox(pipe.from);
        const Box to = spotBox(pipe.to);
        shapes.lines.push_back({centreX(from), centreY(from), centreX(to), centreY(to)});
        for (const Box& end : {from, to}) {
            shapes.marks.push_back(
                {centreX(end) - kPipeEndRadius, centreY(end) - kPipeEndRadius, 2 * kPipeEndRadius, 2 * kPipeEndRadius});
        }
    }
    // Objects that start on the same spot stand side by side there, centred on it.
    std::map<std::tuple<int, int, int>, int> onSpot;
    for (const ObjectMark& object : marks.objects)
        ++onSpot[{object.start.screen, object.start.row, object.start.column}];
    std::map<std::tuple<int, int, int>, int> drawn;
    constexpr double kStroke = 0.5;
    for (const ObjectMark& object : marks.objects) {
        const std::tuple key{object.start.screen, object.start.row, object.start.column};
        const int count = onSpot[key];
        const int index = drawn[key]++;
        const Box spot = spotBox(object.start);
        const BadgeSpot badge{centreX(spot) + (index - (count - 1) / 2.0) * 2 * kBadgeRadius, centreY(spot)};
        shapes.badges.push_back(badge);
        if (!spotOnMap(object.start, screens)) continue;
        const double r = kBadgeRadius + kStroke;
        shapes.marks.push_back({badge.x - r, badge.y - r, 2 * r, 2 * r});
    }
    return shapes;
}

std::vector<PlacedLabel> placeLevelLabels(const MapMarks& marks, int screens) {
    const MapShapes shapes = mapShapes(marks, screens);
    std::vector<LabelRequest> requests;
    std::vector<std::size_t> onMap;
    for (std::size_t i = 0; i < marks.levels.size(); ++i) {
        if (!spotOnMap(marks.levels[i].spot, screens)) continue;
        requests.push_back({spotBox(marks.levels[i].spot), marks.levels[i].label});
        onMap.push_back(i);
    }
    const std::vector<PlacedLabel> placed = placeLabels({shapes.area, shapes.marks, shapes.lines}, requests);
    std::vector<PlacedLabel> labels(marks.levels.size());
    for (std::size_t i = 0; i < marks.levels.size(); ++i) labels[i].text = marks.levels[i].label;
    for (std::size_t k = 0; k < onMap.size(); ++k) labels[onMap[k]] = placed[k];
    return labels;
}

}  // namespace brimvale::maps
