// Level 1 played by the headless runner: north out of the yard into the meadow, a stop where the
// pink villager and then the orange one walk into the harvester, on to the house zone. Villagers draw where they wander
// from a stream of their own, so their walks do not follow the route or the grass cut; a change
// to level 1 that moves them shows here as a villager not touched.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/RunnerSupport.h"

namespace hr {
namespace {

struct Sample {
    double t;
    int cash, peoplecount, seated;
    nlohmann::json tractor, pink, orange, seat0, seat1, trailer2;
};

struct Played {
    std::vector<Sample> samples;
    std::vector<double> pickups;  // times of the pickup sound
    std::vector<double> paid;     // of the drop-off sound
};

Played play() {
    auto trace = test::tempPath("passengers-level1.jsonl");
    auto script = std::filesystem::path(HR_SOURCE_DIR) / "tests" / "vehicle" / "data" / "passengers-level1.json";
    std::vector<std::string> args{"--headless",  "--scene-file", test::meadowFile(), "--as-index",    "1",
                                  "--seconds",   "36",           "--script",         script.string(), "--trace",
                                  trace.string()};
    for (const char* watch :
         {"field:PlayerScript.peoplecount", "tag:PickedPeople", "tagged:Player", "object:Villager Pink",
          "object:Villager Orange", "object:Seat0", "object:Seat1", "object:Trailer2"})
        args.insert(args.end(), {"--watch", watch});
    auto r = test::run(args);
    EXPECT_EQ(r.code, 0) << r.err;
    Played out;
    std::istringstream in(test::readAll(trace));
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        const double t = j["t"].get<double>();
        if (j.contains("event")) {
            if (j["event"] == "sound" && j["clip"] == "collect") out.pickups.push_back(t);
            if (j["event"] == "sound" && j["clip"] == "cash_register") out.paid.push_back(t);
            continue;
        }
        const auto& w = j["watch"];
        out.samples.push_back({t, j["store"]["Cash"].get<int>(), w["field:PlayerScript.peoplecount"].get<int>(),
                               w["tag:PickedPeople"].get<int>(), w["tagged:Player"], w["object:Villager Pink"],
                               w["object:Villager Orange"], w["object:Seat0"], w["object:Seat1"],
                               w["object:Trailer2"]});
    }
    return out;
}

const Sample& at(const Played& r, double t) {
    for (const Sample& s : r.samples)
        if (s.t >= t - 1e-6) return s;
    return r.samples.back();
}

double flatDistance(const nlohmann::json& placement, double x, double z) {
    return std::hypot(placement["position"][0].get<double>() - x, placement["position"][2].get<double>() - z);
}

TEST(PassengersRun, TwoVillagersArePickedUpCarriedToTheHouseAndPaidForOnce) {
    const Played r = play();
    ASSERT_FALSE(r.samples.empty());
    ASSERT_EQ(r.pickups.size(), 2u) << "the route touches the pink and the orange villager";

    for (double t : r.pickups) {
        SCOPED_TRACE(t);
        // The show holds the vehicle for 1.3 s although the stick is held forward.
        const nlohmann::json& stopped = at(r, t).tractor["position"];
        EXPECT_EQ(at(r, t + 1.25).tractor["position"], stopped);
        EXPECT_GT(at(r, t + 0.85).seated, at(r, t).seated) << "a seat figure is shown";
    }
    EXPECT_EQ(at(r, r.pickups[0]).peoplecount, 0);
    EXPECT_EQ(at(r, r.pickups[1]).peoplecount, 1);
    EXPECT_TRUE(at(r, r.pickups[0] + 2.7).pink.is_object());
    EXPECT_TRUE(at(r, r.pickups[0] + 2.9).pink.is_null()) << "swallowed and destroyed";
    EXPECT_TRUE(at(r, r.pickups[1] + 2.9).orange.is_null());

    // At the house both figures jump off in consecutive physics steps, the last seated first,
    // and the visit pays 15 cash for each, once.
    ASSERT_EQ(r.paid.size(), 1u) << "the second drop-off finds the vehicle still sounding";
    int level = 1;
    double firstDrop = -1;
    for (const Sample& s : r.samples) {
        if (s.t < r.pickups[1] || s.peoplecount == level) continue;
        ASSERT_EQ(s.peoplecount, level - 1) << "one figure per step at t = " << s.t;
        if (firstDrop < 0) firstDrop = s.t;
        level = s.peoplecount;
    }
    ASSERT_EQ(level, -1);
    EXPECT_LT(at(r, firstDrop + 0.05).peoplecount, 0) << "the second jumps off in the next step";
    EXPECT_EQ(at(r, firstDrop).seat1["scale"][0], 0.7) << "seat 1 first";
    EXPECT_NEAR(r.paid[0] - firstDrop, 0.5, 0.03);
    for (const Sample& s : r.samples) EXPECT_EQ(s.cash, s.t < r.paid[0] ? 0 : 30) << "at t = " << s.t;

    const Sample& end = r.samples.back();
    for (const nlohmann::json* figure : {&end.seat0, &end.seat1}) {
        EXPECT_LT(flatDistance(*figure, 11, 7), 3.0) << "standing at the house";
        EXPECT_EQ((*figure)["tag"], "PickedPeople");
    }
    EXPECT_EQ(end.trailer2["scale"], nlohmann::json::array({0.0, 0.0, 0.0})) << "the passenger trailer vanished";
}

}  // namespace
}  // namespace hr
