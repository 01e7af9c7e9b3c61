// The level's screens: main menu, HUD, pause panel, the two end panels and the upgrade shop.
// Screens and buttons live in UIScript.cpp; the counters and icon flights, and the shop
// (UIScriptShop.cpp), each have a source file of their own (UIScript<Topic>.cpp).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "levelflow/GameState.h"
#include "levelflow/LevelScreens.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Sequence.h"
#include "platform/widgets/Widgets.h"

namespace hr {

// Shown on the menu while the saved progress is not being kept on the disk.
inline constexpr const char* kNotSavedNotice = "Progress will not be saved";

class PlayerScript;

class UIScript : public Behaviour, public LevelScreens {
public:
    static constexpr std::string_view kTypeName = "UIScript";

    // Fields in the order the screens' design lists them; public ones are set in the scene.
    ObjectRef MainMenuSceneui;
    ObjectRef GameSceneUI;
    ObjectRef pausemenu;
    std::vector<ComponentRef<TextLabel>> cashcount;
    std::vector<ComponentRef<TextLabel>> grasscount;
    std::vector<ComponentRef<TextLabel>> gemcount;
    ComponentRef<Joystick> thisjoystick;
    static inline bool& LevelStart = state::LevelStart;
    ObjectRef lctop;
    ObjectRef lcbottom;
    ObjectRef victoryfx;
    ObjectRef lftop;
    ObjectRef lfbottom;
    ObjectRef defeatfx;
    ObjectRef cashimg;
    ObjectRef grassimg;
    std::vector<ObjectRef> Gemcount;

private:
    bool onebyone = false;  // the cash channel's own busy flag, not the vehicle's
    bool twobytwo = false;
    bool StartCashImgs = false;
    bool StartGrassImgs = false;
    ObjectRef thisposcash;
    ObjectRef thisposgrass;

public:
    std::vector<ComponentRef<Image>> speedsprites;
    std::vector<ComponentRef<Image>> capacitysprites;
    std::vector<ComponentRef<Image>> powersprites;
    std::string unlockedsprite;  // sprite name
    ComponentRef<TextLabel> speedtxt;
    ComponentRef<TextLabel> capaciytext;
    ComponentRef<TextLabel> powertext;

private:
    bool buttonb = false;
    ComponentRef<PlayerScript> ps;

public:
    ObjectRef upgrademenu;

private:
    ObjectRef player;
    ObjectRef cam;

public:
    std::string vehiclestartsfx;  // audio clips
    std::string buttonsfx;
    std::string buybtnsfx;
    ObjectRef collectloop;
    ComponentRef<TextLabel> levelnumber;
    // The shop's buy buttons, greyed with a word on them when the next step is out of reach.
    ComponentRef<Button> speedbuy;
    ComponentRef<Button> capacitybuy;
    ComponentRef<Button> powerbuy;

    static void describe(Fields<UIScript>& f);

    void start() override;
    void frame() override;  // counters and the conversion into gems (UIScriptCounters.cpp)

    // Screen buttons.
    void playbtn();
    void pausebtn();
    void resumebtn();
    void retrybtn();
    void nextlevelbtn();
    // The pause panel's way out of a level that can no longer be won: the earnings banked as
    // Retry banks them, then the loading scene, which opens the player's level at its menu.
    void menubtn();

    // Called by the level manager at the end of a level; each starts its panel sequence.
    void showlevelcomplete() override;
    void showlevelfailed() override;
    Joystick* screensJoystick() const override { return thisjoystick.get(); }
    SceneObject* mainMenu() const override { return MainMenuSceneui.get(); }

    // The scene index the next-level button loads from `index`, or -1 for none.
    static int nextLevelIndex(int index);

    // The window lost or regained focus. Time stops in every state, but only a level being
    // played is paused as by the pause button; elsewhere (intro, menu, shop, end screens, the
    // pause screen itself) regaining focus gives back the time scale it had.
    void focusLost();
    void focusGained();
    // Being played: started from the menu and neither won nor lost.
    static bool levelInPlay();

    // Upgrade shop (UIScriptShop.cpp).
    void upgradebtn();
    void Closeupgrade();
    void buybtnbool();
    void Speedbuybtn();
    void Capacitybuybtn();
    void powerbuybtn();

private:
    friend struct UIScriptAccess;  // tests read the private state

    Sequence waitforlevelcomplete();
    Sequence waitforshowlevelfailed();
    Sequence waitforupgrade();
    Vec3 startPlace_{}, startTurn_{};  // the vehicle's place and heading in the level
    // Counts the shop's closings: an opening closed before its panel came waits for no slide.
    int shopClosings_ = 0;
    // The main menu and the level's label step aside for the shop's close-up, and come back.
    void showMenuBehindShop(bool shown);

    enum class Track { Speed, Capacity, Power };
    struct TrackParts {
        std::string_view key;
        TextLabel* price;
        std::vector<ComponentRef<Image>>& steps;
        Button* buy;
    };
    TrackParts partsOf(Track track);
    // The start hook's restore step, for one track.
    void restore(Track track);
    void buy(Track track);
    // Puts the values of `step` on the vehicle; a purchase uses the Power track's other column.
    void writeValues(Track track, int step, bool purchase);
    void showBuyButtons();
    Sequence waitforcashimgs();
    Sequence waitforgrassimgs();
    // One icon flight of a channel: its template, the parent of its copies and its busy flag.
    Sequence flyIcon(ObjectRef icon, ObjectRef& parent, bool& busy);
    // The first two steps of retry and next level: stop the conversion, bank what is left.
    void bankEarnings();
    void buttonFeedback();

    // The menu's line while progress cannot be saved, for as long as that lasts.
    void showSaveTrouble();

    bool heldForFocus_ = false;
    float timeScaleBeforeFocusLoss_ = 1;
    ObjectRef saveNotice_;
};

}  // namespace hr
