// The barn: every delivered hay piece pops one coin out onto the coin pile, and selling the
// pile turns the coins shown since the last sale into "Cash".
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Sequence.h"

namespace hr {

class BarnScript : public Behaviour {
public:
    static constexpr std::string_view kTypeName = "BarnScript";

    ObjectRef coin;                 // the pile; its descendants are the coins
    std::vector<ObjectRef> Gcoins;  // filled at start: the pile first, then its coins

private:
    int32_t Numberofcoins = 0;  // deliveries since the last sale
    ObjectRef playerpos;

public:
    ObjectRef moneyfx;  // template
    ObjectRef box;      // where the money effect appears
    bool collected = false;

    static void describe(Fields<BarnScript>& f);

    void start() override;
    void frame() override;  // the space key sells too

    void InitiateThisCoin();
    void CollectGCoins();
    // Coins on the pile waiting to be sold: what the barn's counter shows.
    int32_t coinsWaiting() const { return Numberofcoins; }

private:
    friend struct BarnScriptAccess;  // tests read the private state

    void InitiateCoin(int32_t thisindex);
    Sequence waitformoneyfx(ObjectRef effect);  // the copy made from the moneyfx template
    void hideCoins();
    void sellingSound(int32_t coins);
    static constexpr int32_t kCoinsHeard = 24;
    static constexpr float kSaleSeconds = 0.72f;
};

}  // namespace hr
