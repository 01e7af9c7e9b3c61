#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace hr {
namespace {

TEST(CommandLine, HeadlessFlags) {
    std::string error;
    auto c = parseCommandLine({"--headless", "--scene", "3", "--seconds", "2.5", "--watch", "tag:Grass", "--watch",
                               "field:PlayerScript.movespeed", "--seed", "7", "--trace", "t.jsonl"},
                              error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->mode, CommandLine::Mode::Headless);
    EXPECT_EQ(c->scene, 3);
    EXPECT_DOUBLE_EQ(*c->seconds, 2.5);
    EXPECT_EQ(c->watches.size(), 2u);
    EXPECT_EQ(c->seed, 7u);
}

TEST(CommandLine, MistakesAreRefusedWithAReason) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    };
    const Case cases[] = {
        {{"--nope"}, "unknown argument --nope"},
        {{"--headless", "--scene"}, "--scene needs"},
        {{"--headless", "--scene", "-1"}, "--scene needs"},
        {{"--headless", "--frames", "ten"}, "--frames needs"},
        {{"--headless", "--seconds", "1", "--frames", "3"}, "not both"},
        {{"--headless", "--watch", "colour:red"}, "--watch colour:red"},
        {{"--headless", "--watch", "field:NoDot"}, "--watch field:NoDot"},
        {{"--windowed", "720by1280"}, "WIDTHxHEIGHT"},
        {{"--trace", "t.jsonl"}, "belong to --headless"},
        {{"--screenshot", "a.png"}, "needs --frames"},
        {{"--headless", "--screenshot", "a.png", "--frames", "2"}, "do not go together"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(c.args, error)) << c.fragment;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace hr
