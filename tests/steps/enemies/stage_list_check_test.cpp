#include <gtest/gtest.h>

#include <algorithm>

#include "core/generation_error.h"
#include "generator/brimvale_generator.h"
#include "generator/input_check.h"
#include "steps/enemies/stage_enemies.h"
#include "steps/items/item_blocks.h"
#include "support/synthetic_image.h"

namespace brimvale {
namespace {

// The last enemy list of the table and the last stage of the header table.
constexpr std::int64_t kLastListFirstRecord = 0xDA3A;
constexpr std::int64_t kLastStageObjects = 0x2FDB0 + 9;

// The last enemy list loses every end mark it could meet.
std::vector<std::uint8_t> withEndlessEnemyList(std::uint32_t fixtureSeed) {
    auto image = test_support::buildSyntheticImage(fixtureSeed);
    for (std::size_t at = kLastListFirstRecord; at < image.size(); at += 3) {
        if (image[at] == 0xFF) {
            image[at] = 0x00;
        }
    }
    return image;
}

// The last stage's object list becomes three-byte objects to the end.
std::vector<std::uint8_t> withEndlessObjectList(std::uint32_t fixtureSeed) {
    auto image = test_support::buildSyntheticImage(fixtureSeed);
    std::fill(image.begin() + kLastStageObjects, image.end(), std::uint8_t{0});
    return image;
}

TEST(StageListCheck, AcceptsEverySyntheticImage) {
    for (std::uint32_t fixture = 1; fixture <= 8; ++fixture) {
        const RomImage image(test_support::buildSyntheticImage(fixture));
        EXPECT_EQ(findImageProblem(image), std::nullopt) << "fixture " << fixture;
    }
}

TEST(StageListCheck, RefusesListsWithoutEndMarkNamingThem) {
    const auto enemyProblem = findImageProblem(RomImage(withEndlessEnemyList(2)));
    ASSERT_TRUE(enemyProblem.has_value());
    EXPECT_NE(enemyProblem->find("enemy list at 0xDA39"), std::string::npos) << *enemyProblem;

    const auto objectProblem = findImageProblem(RomImage(withEndlessObjectList(2)));
    ASSERT_TRUE(objectProblem.has_value());
    EXPECT_NE(objectProblem->find("stage at 0x2FDB0"), std::string::npos) << *objectProblem;
}

TEST(StageListCheck, GenerationRefusesSuchAnImageWithTheReason) {
    BrimvaleGenerator generator;
    const auto output = generator.randomizeImage(withEndlessObjectList(3), 7, "0", GameOptions{});
    EXPECT_FALSE(output.has_value());
    EXPECT_NE(generator.lastError().find("0x2FDB0"), std::string::npos) << generator.lastError();
}

// An earlier step may rewrite bytes inside a list after the check: the walks
// themselves end the generation instead of leaving the image.
TEST(StageListCheck, WalksThatLeaveTheImageEndTheStep) {
    BrimvaleGenerator generator;
    generator.setImage(withEndlessEnemyList(4));
    EXPECT_THROW(enemies::randomizeEnemies(generator.rom(), 1), GenerationError);
    generator.setImage(withEndlessObjectList(4));
    EXPECT_THROW(items::randomizeItemBlocks(generator.rom(), 1), GenerationError);
}

TEST(StageListCheck, SyntheticImagesGenerateWithEveryOptionOn) {
    for (std::uint32_t fixture = 1; fixture <= 4; ++fixture) {
        BrimvaleGenerator generator;
        const auto output =
            generator.randomizeImage(test_support::buildSyntheticImage(fixture), 42 + fixture, "JYHHB", allOptionsOn());
        EXPECT_TRUE(output.has_value()) << generator.lastError();
    }
}

}  // namespace
}  // namespace brimvale
