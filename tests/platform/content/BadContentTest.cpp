/*
 * Runs faulty scenes through loadSceneFile and checks that each is refused with the expected
 * single-line message and no load hook run. A row of kBadCases supplies the scene text; the
 * BadFiles fixture writes it to a scratch folder beside the templates and the animation controller
 * it may name, loads it with test and platform component types registered, and hands back the
 * LoadResult to compare. The contract tests go the other way round: one good scene from the test
 * data, loaded under changing tag rules. Mower and Lifecycle count their hooks in static members,
 * so a test must clear them before its load.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/animation/AnimationLibrary.h"
#include "platform/audio/AudioComponents.h"
#include "platform/engine/Engine.h"
#include "platform/navigation/NavigationComponents.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/RenderComponents.h"
#include "platform/widgets/UiComponents.h"

namespace hr {
namespace {

using test::Lifecycle;
using test::Mower;

// Templates beside the bad scenes; Hay is good, the others are broken in one way each.
const std::pair<const char*, const char*> kTemplates[] = {
    {"Hay.json", R"({"tag": "Hay", "components": [{"type": "Sprinkler", "flow": 1}]})"},
    {"Broken.json", "{\"tag\": \"Hay\",\n \"components\": [}"},
    {"BadField.json", R"({"components": [{"type": "Mower", "speed": "fast"}]})"},
    {"Nested.json", R"({"children": [{"name": "Inner", "template": "Hay"}]})"},
    {"Misnamed.json", R"({"name": "Other"})"},
    {"Dupe.json", R"({"children": [{"name": "Dupe"}]})"},
    {"Crate.json", R"({"components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 2}]})"},
    {"Weightless.json", R"({"components": [{"type": "BoxCollider"}, {"type": "RigidBody", "mass": 0}]})"},
    {"Figure.json", R"({"children": [{"name": "Body", "components": [{"type": "Sprinkler", "flow": 1}]}]})"},
    {"Huge.json", R"({"tag": "Hay", "scale": [1, 1e999, 1]})"},
};

// A controller that loads and has one state, BarnAnim. AnimatorUnknownEntryState needs it: with
// the controller found, the only thing left to refuse is the state "Hop". If this text stopped
// loading, that row would fail on its controller before the state was looked at.
const char* const kBarnController =
    R"({"states": {"BarnAnim": {"length": 0.4, "tracks": [{"scale": [[0, 1, 1, 1]]}]}}})";

// One row of the table: a faulty scene and what the loader must say about it. The members point at
// string literals, which last for the whole program, so a row can be copied freely into gtest's
// parameter list.
struct BadCase {
    // Becomes the last part of the test's name, so gtest wants it non-empty, unique within the
    // table and made of ASCII letters, digits and underscores only.
    const char* label;
    // Written to the file as it stands, so spaces and line breaks count wherever the message gives
    // a position. Lines and columns start at 1: in MalformedJson the third line is four spaces,
    // then {"name": "A",} and the closing brace after the comma is character 18. In
    // NumberTooLargeForAnyType the position is the first character of 1e999, column 41.
    // Reformatting such a scene means counting again.
    const char* scene;
    // Looked for anywhere in the error, so a row may leave out what varies or runs long, such as
    // the scratch folder in front of bad.json or the rest of a list of known keys. A fragment that
    // begins with "bad.json: " or "templates/" also pins which file is blamed; one that begins at
    // "object" or "field" leaves that open.
    const char* message;  // a fragment of the one message
};

// Each scene is written to scenes/bad.json; messages start with that path.
const BadCase kBadCases[] = {
    {"MalformedJson", "{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}",
     "bad.json: malformed JSON at line 3, column 18: syntax error"},
    {"DuplicateKey", R"({"objects": [{"name": "Barn", "components": [{"type": "Mower", "laps": 1, "laps": 2}]}]})",
     "bad.json: key \"laps\" appears twice in one object (after \"name\": \"Barn\")"},
    {"EmptyFile", "", "bad.json: malformed JSON at line 1, column 1"},
    {"RootNotAnObject", "[]", "bad.json: expected an object with an \"objects\" list, got []"},
    {"ObjectsNotAList", R"({"objects": {}})", "bad.json: \"objects\": expected a list of objects"},
    {"UnknownTopLevelKey", R"({"objects": [], "extra": 1})", "bad.json: unknown key \"extra\""},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
     "bad.json: object \"A\": unknown key \"postion\" (known keys: name, template,"},
    {"EntryNotAnObject", R"({"objects": [3]})", "bad.json: objects[0]: expected an object, got 3"},
    {"MissingName", R"({"objects": [{"name": "A"}, {"tag": "x"}]})", "bad.json: objects[1]: missing \"name\""},
    {"NameNotAString", R"({"objects": [{"name": 7}]})", "objects[0]: \"name\": expected a non-empty string, got 7"},
    {"ChildMissingName", R"({"objects": [{"name": "A", "children": [{}]}]})",
     "bad.json: object \"A\": children[0]: missing \"name\""},
    {"TagNotAString", R"({"objects": [{"name": "A", "tag": 5}]})",
     "object \"A\": \"tag\": expected a non-empty string"},
    {"ActiveNotABoolean", R"({"objects": [{"name": "A", "active": "yes"}]})",
     "object \"A\": \"active\": expected a boolean, got \"yes\""},
    {"PositionTooShort", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     "object \"A\": \"position\": expected [x, y, z], got [1,2]"},
    {"RotationNotNumbers", R"({"objects": [{"name": "A", "rotation": [0, "a", 0]}]})",
     "object \"A\": \"rotation\": expected numbers"},
    {"ComponentsNotAList", R"({"objects": [{"name": "A", "components": {"type": "Mower"}}]})",
     "object \"A\": \"components\": expected a list"},
    {"ComponentWithoutType", R"({"objects": [{"name": "A", "components": [{"speed": 1}]}]})",
     "object \"A\": component entry without a \"type\" name"},
    {"UnknownComponentType", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "bad.json: object \"A\": unknown component type \"Nope\""},
    {"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "sped": 1}]}]})",
     "bad.json: object \"A\": component Mower: unknown field \"sped\" (fields: speed, laps,"},
    {"UnknownFieldOfFieldlessType", R"({"objects": [{"name": "A", "components": [{"type": "Lifecycle", "x": 1}]}]})",
     "component Lifecycle: unknown field \"x\" (it has no fields)"},
    {"WrongBoolean", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "loud": 3}]}]})",
     "bad.json: object \"A\": component Mower: field \"loud\": expected a boolean, got 3"},
    {"FractionForInteger", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "laps": 1.5}]}]})",
     "component Mower: field \"laps\": expected a 32-bit integer, got 1.5"},
    {"WrongListElement", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "stops": [[1, 2]]}]}]})",
     "component Mower: field \"stops\": expected [x, y, z]"},
    {"NumberTooLargeForAnyType", R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
     "bad.json: malformed JSON at line 1, column 41: a number too large for any number type"},
    {"NumberTooLargeInATemplate", R"({"objects": [{"template": "Huge", "name": "A"}]})",
     "templates/Huge.json: malformed JSON at line 1, column 29: a number too large"},
    {"PositionBeyondFloats", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})",
     "object \"A\": \"position\": 1e+39 is out of range (numbers are within +-3.4e38)"},
    {"FieldBeyondFloats", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "speed": -4e38}]}]})",
     "component Mower: field \"speed\": -4e+38 is out of range"},
    {"IntegerOfTwoToThe63",
     R"({"objects": [{"name": "A", "components": [{"type": "Mower", "laps": 9223372036854775808}]}]})",
     "field \"laps\": expected a 32-bit integer, got 9223372036854775808"},
    {"IntegerPastTwoToThe64",
     R"({"objects": [{"name": "A", "components": [{"type": "Mower", "laps": 18446744073709551616}]}]})",
     "field \"laps\": expected a 32-bit integer, got 1.8446744073709552e+19"},
    {"IntegerBelow32Bits", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "laps": -2147483649}]}]})",
     "field \"laps\": expected a 32-bit integer, got -2147483649"},
    {"EnabledNotABoolean", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "enabled": 1}]}]})",
     "component Mower: \"enabled\": expected a boolean, got 1"},
    {"MissingObjectReference", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "target": "Ghost"}]}]})",
     "bad.json: object \"A\": component Mower: field \"target\": no object or template named \"Ghost\""},
    {"ReferenceNotAName", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "target": 4}]}]})",
     "field \"target\": expected an object name, got 4"},
    {"ComponentReferenceWithoutComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "Mower", "buddy": "B"}]}, {"name": "B"}]})",
     "object \"A\": component Mower: field \"buddy\": object \"B\" has no Sprinkler component"},
    {"MissingParent", R"({"objects": [{"name": "A", "parent": "Ghost"}]})",
     "bad.json: object \"A\": parent \"Ghost\": no object of that name in this file"},
    {"ParentIsATemplate", R"({"objects": [{"name": "A", "parent": "Hay"}]})",
     "object \"A\": parent \"Hay\": no object of that name in this file"},
    {"ParentNotAName", R"({"objects": [{"name": "A", "parent": 1}]})",
     "object \"A\": \"parent\": expected an object name"},
    {"DuplicateName", R"({"objects": [{"name": "A"}, {"name": "B", "children": [{"name": "A"}]}]})",
     "bad.json: object \"A\": duplicate object name"},
    {"DuplicateWithGridPatch",
     R"({"objects": [{"name": "P_0_0"}, {"grid": {"name": "P", "spacing": [1, 1], "rows": ["G"], "legend": {"G": {}}}}]})",
     "object \"P_0_0\": duplicate object name"},
    {"ParentCycle", R"({"objects": [{"name": "A", "parent": "B"}, {"name": "B", "parent": "A"}]})",
     "bad.json: object \"A\": parent cycle: \"A\" -> \"B\" -> \"A\""},
    {"ParentCycleThroughNesting", R"({"objects": [{"name": "A", "children": [{"name": "C"}], "parent": "C"}]})",
     "object \"A\": parent cycle: \"A\" -> \"C\" -> \"A\""},
    {"OwnParent", R"({"objects": [{"name": "A", "parent": "A"}]})", "object \"A\": parent cycle: \"A\" -> \"A\""},
    {"NestedWithParentKey", R"({"objects": [{"name": "A", "children": [{"name": "B", "parent": "A"}]}]})",
     "object \"B\": has a \"parent\" key but is nested under object \"A\""},
    {"MissingTemplate", R"({"objects": [{"template": "Ghost", "name": "A"}]})",
     "bad.json: object \"A\": template \"Ghost\" not found (no file "},
    {"TemplateNameLeavesTheFolder", R"({"objects": [{"template": "../scenes/bad", "name": "A"}]})",
     "object \"A\": template \"../scenes/bad\": a template is named by its file name, without folders"},
    {"TemplateNotAString", R"({"objects": [{"template": 1, "name": "A"}]})",
     "objects[0]: \"template\": expected a template name"},
    {"MalformedTemplate", R"({"objects": [{"template": "Broken", "name": "A"}]})",
     "templates/Broken.json: malformed JSON at line 2, column 17"},
    {"TemplateWithBadField", R"({"objects": [{"template": "BadField", "name": "A"}]})",
     "templates/BadField.json: object \"BadField\": component Mower: field \"speed\": expected a number, got \"fast\""},
    {"TemplateUsingATemplate", R"({"objects": [{"template": "Nested"}]})",
     "templates/Nested.json: object \"Inner\": a template file cannot use other templates"},
    {"TemplateNamedOtherThanItsFile", R"({"objects": [{"template": "Misnamed"}]})",
     "templates/Misnamed.json: the root object is named \"Other\""},
    {"TemplateWithDuplicateNames", R"({"objects": [{"template": "Dupe"}]})",
     "templates/Dupe.json: object \"Dupe\": duplicate object name"},
    {"ReferenceToBrokenTemplate", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "hay": "Broken"}]}]})",
     "templates/Broken.json: malformed JSON"},
    {"OverrideWithUnknownField",
     R"({"objects": [{"template": "Hay", "name": "H", "components": [{"type": "Sprinkler", "flw": 2}]}]})",
     "object \"H\": component Sprinkler: unknown field \"flw\""},
    {"PartsWithoutATemplate", R"({"objects": [{"name": "A", "parts": {}}]})",
     "bad.json: object \"A\": \"parts\" changes the children of a template copy, and this entry uses no template"},
    {"PartsNotAnObject", R"({"objects": [{"template": "Figure", "parts": []}]})",
     "object \"Figure\": \"parts\": expected an object of child paths, got []"},
    {"PartNamesNoChild", R"({"objects": [{"template": "Figure", "name": "F", "parts": {"Body/Arm": {}}}]})",
     "bad.json: object \"F\": part \"Body/Arm\": no child of that path in template copy"},
    {"PartWithUnknownKey", R"({"objects": [{"template": "Figure", "name": "F", "parts": {"Body": {"name": "X"}}}]})",
     "object \"F\": part \"Body\": unknown key \"name\""},
    {"PartWithUnknownField",
     R"({"objects": [{"template": "Figure", "name": "F", "parts": {"Body": {"components": [{"type": "Sprinkler", "flw": 2}]}}}]})",
     "bad.json: object \"F\": part \"Body\": component Sprinkler: unknown field \"flw\""},
    {"GridBesideOtherKeys", R"({"objects": [{"name": "X", "grid": {}}]})",
     "bad.json: objects[0]: unknown key \"name\" (known keys: grid)"},
    {"GridNotAnObject", R"({"objects": [{"grid": []}]})", "objects[0]: grid: expected an object"},
    {"GridWithoutName", R"({"objects": [{"grid": {"spacing": [1, 1], "rows": ["G"], "legend": {"G": {}}}}]})",
     "objects[0]: grid: missing \"name\""},
    {"GridUnknownKey", R"({"objects": [{"grid": {"name": "P", "row": []}}]})", "objects[0]: grid: unknown key \"row\""},
    {"GridWithoutSpacing", R"({"objects": [{"grid": {"name": "P", "rows": ["G"], "legend": {"G": {}}}}]})",
     "grid \"P\": missing \"spacing\""},
    {"GridNegativeSpacing",
     R"({"objects": [{"grid": {"name": "P", "spacing": [1, -1], "rows": ["G"], "legend": {"G": {}}}}]})",
     "grid \"P\": \"spacing\": both steps must be positive"},
    {"GridWithoutRows", R"({"objects": [{"grid": {"name": "P", "spacing": [1, 1], "legend": {}}}]})",
     "grid \"P\": \"rows\": expected a non-empty list of strings"},
    {"GridRowNotAString",
     R"({"objects": [{"grid": {"name": "P", "spacing": [1, 1], "rows": ["G", 5], "legend": {"G": {}}}}]})",
     "grid \"P\": row 1: expected a string, got 5"},
    {"GridRaggedRows",
     R"({"objects": [{"grid": {"name": "P", "spacing": [1, 1], "rows": ["GGG", "GG"], "legend": {"G": {}}}}]})",
     "bad.json: grid \"P\": row 1 has 2 cells but row 0 has 3"},
    {"GridUnknownLegendChar",
     R"({"objects": [{"grid": {"name": "P", "spacing": [1, 1], "rows": ["GX"], "legend": {"G": {}}}}]})",
     "bad.json: grid \"P\": row 0, column 1: 'X' is not in the legend (of the grid or its scene)"},
    {"GridLongLegendKey",
     R"({"objects": [{"grid": {"name": "P", "spacing": [1, 1], "rows": ["G"], "legend": {"GG": {}}}}]})",
     "grid \"P\": legend \"GG\": legend keys are single characters"},
    {"GridLegendSetsPosition",
     R"({"objects": [{"grid": {"name": "P", "spacing": [1, 1], "rows": ["G"], "legend": {"G": {"position": [0, 0, 0]}}}}]})",
     "grid \"P\": legend \"G\": unknown key \"position\""},
    {"GridMissingParent",
     R"({"objects": [{"grid": {"name": "P", "parent": "Field", "spacing": [1, 1], "rows": ["G"], "legend": {"G": {}}}}]})",
     "object \"P_0_0\": parent \"Field\": no object of that name in this file"},
    {"GridCellWithBadField",
     R"({"objects": [{"grid": {"name": "P", "spacing": [1, 1], "rows": [".G"], "legend": {"G": {"components": [{"type": "Mower", "laps": true}]}}}}]})",
     "bad.json: object \"P_0_1\": component Mower: field \"laps\": expected a 32-bit integer, got true"},
    {"GridMissingTemplate",
     R"({"objects": [{"grid": {"template": "Ghost", "spacing": [1, 1], "rows": ["G"], "legend": {"G": {}}}}]})",
     "object \"Ghost_0_0\": template \"Ghost\" not found"},
    // Values each of the right type but wrong together or for the game: the type's validate.
    {"ValidateOfATestType", R"({"objects": [{"name": "A", "components": [{"type": "Mower", "speed": -1}]}]})",
     "bad.json: object \"A\": component Mower: field \"speed\": must not be negative"},
    {"BoxNegativeEdge",
     R"({"objects": [{"name": "Fence", "components": [{"type": "BoxCollider", "size": [1, -2, 1]}]}]})",
     "bad.json: object \"Fence\": component BoxCollider: field \"size\": edges must not be negative"},
    {"ColliderInEveryCategory",
     R"({"objects": [{"name": "Gate", "components": [{"type": "BoxCollider", "category": "everything"}]}]})",
     "object \"Gate\": component BoxCollider: field \"category\": \"everything\" names no category (it is for masks)"},
    {"SphereNegativeRadius",
     R"({"objects": [{"name": "Ball", "components": [{"type": "SphereCollider", "radius": -1}]}]})",
     "object \"Ball\": component SphereCollider: field \"radius\": must not be negative"},
    {"CapsuleBadDirection",
     R"({"objects": [{"name": "Pole", "components": [{"type": "CapsuleCollider", "direction": 3}]}]})",
     "object \"Pole\": component CapsuleCollider: field \"direction\": 3 is not 0 (x), 1 (y) or 2 (z)"},
    {"CapsuleNegativeHeight",
     R"({"objects": [{"name": "Pole", "components": [{"type": "CapsuleCollider", "height": -2}]}]})",
     "object \"Pole\": component CapsuleCollider: field \"height\": must not be negative"},
    {"BodyWithoutMass", R"({"objects": [{"name": "Cart", "components": [{"type": "RigidBody", "mass": 0}]}]})",
     "bad.json: object \"Cart\": component RigidBody: field \"mass\": must be above 0"},
    {"KinematicBodyWithNegativeMass",
     R"({"objects": [{"name": "Cart", "components": [{"type": "RigidBody", "mass": -1, "isKinematic": true}]}]})",
     "object \"Cart\": component RigidBody: field \"mass\": must be above 0"},
    {"BadValueInATemplate", R"({"objects": [{"template": "Weightless", "name": "W"}]})",
     "templates/Weightless.json: object \"Weightless\": component RigidBody: field \"mass\": must be above 0"},
    {"BadValueInATemplateOverride",
     R"({"objects": [{"template": "Crate", "name": "C", "components": [{"type": "RigidBody", "mass": -3}]}]})",
     "bad.json: object \"C\": component RigidBody: field \"mass\": must be above 0"},
    {"AnimatorUnknownController",
     R"({"objects": [{"name": "Barn", "components": [{"type": "Animator", "controller": "Ghost"}]}]})",
     "object \"Barn\": component Animator: field \"controller\": /"},  // then the controller's file
    {"AnimatorUnknownEntryState",
     R"({"objects": [{"name": "Barn", "components": [{"type": "Animator", "controller": "Barn", "entryState": "Hop"}]}]})",
     "object \"Barn\": component Animator: field \"entryState\": animation controller \"Barn\" has no state \"Hop\""},
    {"AudioSourceUnknownClip",
     R"({"objects": [{"name": "Barn", "components": [{"type": "AudioSource", "clip": "moo"}]}]})",
     "object \"Barn\": component AudioSource: field \"clip\": no sound clip named \"moo\""},
    // Numbers the navigation, physics and renderer set-up count with: within the world's sizes.
    {"ObjectPositionPastTheWorld", R"({"objects": [{"name": "A", "position": [0, 0, 1e6]}]})",
     "bad.json: object \"A\": \"position\": each of x, y and z must be from -10000 to 10000, got [0, 0, 1e+06]"},
    {"ObjectScalePastTheWorld", R"({"objects": [{"name": "Field", "scale": [1e5, 1, 1e5]}]})",
     "bad.json: object \"Field\": \"scale\": each of x, y and z must be from -1000 to 1000"},
    {"NavAgentRadiusPastATile", R"({"objects": [{"name": "V", "components": [{"type": "NavAgent", "radius": 1e10}]}]})",
     "bad.json: object \"V\": component NavAgent: field \"radius\": must be from 0 to 20, got 1e+10"},
    {"NavAgentNegativeSpeed", R"({"objects": [{"name": "V", "components": [{"type": "NavAgent", "speed": -1}]}]})",
     "object \"V\": component NavAgent: field \"speed\": must be from 0 to 1000"},
    {"NavGroundPastTheWorld",
     R"({"objects": [{"name": "G", "components": [{"type": "NavGround", "size": [2147483647, 0, 2147483647]}]}]})",
     "object \"G\": component NavGround: field \"size\": each of x, y and z must be from 0 to 10000"},
    {"NavBlockerFarOff",
     R"({"objects": [{"name": "B", "components": [{"type": "NavBlocker", "center": [1e9, 0, 0]}]}]})",
     "object \"B\": component NavBlocker: field \"center\": each of x, y and z must be from -10000 to 10000"},
    {"NavObstacleHugeRadius",
     R"({"objects": [{"name": "O", "components": [{"type": "NavObstacle", "radius": 3e38}]}]})",
     "object \"O\": component NavObstacle: field \"radius\": must be from 0 to 10000"},
    {"BoxPastTheWorld",
     R"({"objects": [{"name": "Fence", "components": [{"type": "BoxCollider", "size": [1, 1e30, 1]}]}]})",
     "object \"Fence\": component BoxCollider: field \"size\": each of x, y and z must be from 0 to 10000"},
    {"ColliderCenterFarOff",
     R"({"objects": [{"name": "Ball", "components": [{"type": "SphereCollider", "center": [0, -1e20, 0]}]}]})",
     "object \"Ball\": component SphereCollider: field \"center\": each of x, y and z must be from -10000 to 10000"},
    {"BodyHeavierThanAnyThing",
     R"({"objects": [{"name": "Cart", "components": [{"type": "RigidBody", "mass": 1e30}]}]})",
     "object \"Cart\": component RigidBody: field \"mass\": must be from 0 to 1e+06"},
    {"MeshPastTheWorld",
     R"({"objects": [{"name": "Hill", "components": [{"type": "MeshRenderer", "size": [1e9, 1, 1]}]}]})",
     "object \"Hill\": component MeshRenderer: field \"size\": each of x, y and z must be from -10000 to 10000"},
    {"CameraWithoutAView", R"({"objects": [{"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 0}]}]})",
     "object \"Eye\": component Camera: field \"fieldOfView\": must be from 1 to 179, got 0"},
    {"CameraFarBeforeNear",
     R"({"objects": [{"name": "Eye", "components": [{"type": "Camera", "nearClip": 5, "farClip": 1}]}]})",
     "object \"Eye\": component Camera: field \"farClip\": must be from 5 to 1e+06, got 1"},
    {"ParticlesPastAnyScale",
     R"({"objects": [{"name": "Smoke", "components": [{"type": "ParticleEffect", "scale": 1e7}]}]})",
     "object \"Smoke\": component ParticleEffect: field \"scale\": must be from 0 to 1000"},
    {"ButtonUnknownTarget",
     R"({"objects": [{"name": "Play", "components": [{"type": "Button", "target": "Nobody", "operation": "play"}]}]})",
     "object \"Play\": component Button: field \"target\": \"Nobody\" is not a known component type"},
    {"ButtonUnknownOperation",
     R"({"objects": [{"name": "Play", "components": [{"type": "Button", "target": "AudioSource", "operation": "sing"}]}]})",
     "object \"Play\": component Button: field \"operation\": AudioSource has no operation \"sing\""},
};

// Fixture for the rejected scenes, built anew by gtest for each test, so every row starts with its
// own folder, registry and engine. It serves the table rows, through BadContent, and the plain
// TEST_F tests that bring their own scene.
struct BadFiles : ::testing::Test {
    // First member, so it is destroyed last, after the engine and the registry that worked with
    // its files. write takes a path relative to the folder and returns one that load can open.
    test::ScratchDir dir;
    // Starts with the test's types, among them Mower, Sprinkler and Lifecycle; the constructor
    // adds the platform's. Both must be in place before load, since a scene may name either.
    ComponentRegistry registry = test::testRegistry();
    // Only templatesDir is filled in; the contract rules stay at their default and have their own
    // tests in Contract below.
    LoadOptions options;
    Engine engine;

    // Sets everything up before a test body runs: types first, then the files that scenes refer
    // to. A new row that names a further component type, template or controller needs its
    // registration or file added too, or the row would meet an unknown type or a missing file
    // before its own fault.
    BadFiles() {
        engine.services().log.setEcho(false);
        // Without the platform types, rows such as BoxNegativeEdge would stop at "unknown
        // component type" and never reach the value checks they are written for.
        registerPhysicsComponents(registry);
        registerAnimationComponents(registry);
        // Matters to the Button rows too: ButtonUnknownOperation expects a message about the
        // operations of AudioSource, whereas an unknown name gives "is not a known component
        // type", as ButtonUnknownTarget shows with "Nobody".
        registerAudioComponents(registry);
        registerUiComponents(registry);
        registerNavigationComponents(registry);
        registerRenderComponents(registry);
        // All templates are written for each test, broken ones included, whether or not the scene
        // uses them. OverrideWithUnknownField uses Hay with Broken.json in the same folder and
        // expects a message about its own object H, so a broken template must not be reported for
        // a scene that does not name it.
        for (const auto& [name, text] : kTemplates) dir.write(std::filesystem::path("templates") / name, text);
        // Has to be the folder written to above. A template is looked up here by its file name
        // without the ending, so "Hay" is read from templates/Hay.json.
        options.templatesDir = dir.path / "templates";
        // The file name is what a scene calls the controller: "Barn" finds this file, while
        // "Ghost" has none, which is the fault in AnimatorUnknownController.
        dir.write("animations/Barn.json", kBarnController);
        // The library is one object for the whole process, while the folder belongs to this
        // fixture. Each BadFiles therefore points it at its own folder before loading; otherwise a
        // lookup would go to the folder of an earlier test.
        AnimationLibrary::shared().setDirectory(dir.path / "animations");
    }
    // Takes a path and writes nothing, so a test can load a file it has just written or one that
    // is not there at all.
    LoadResult load(const std::filesystem::path& file) {
        return loadSceneFile(file, 1, engine.services(), registry, options);
    }
};

// BadFiles is already a ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base. Keeping the parameter out of BadFiles lets
// TEST_F use that fixture directly.
struct BadContent : BadFiles, ::testing::WithParamInterface<BadCase> {};

// Runs once for each row of kBadCases. The checks are all EXPECT, so one run shows each way in
// which a row is off: a scene that was accepted, a message with other words, several lines, a
// wrong start or a hook that ran too early.
TEST_P(BadContent, IsRejectedWithOneClearMessage) {
    const BadCase& c = GetParam();
    // The counter is static and outlives a test, so a load in an earlier test of the same process
    // would otherwise show up in the last check.
    Mower::reset();
    // The argument is evaluated first, so the file is on disk before the loader opens it. Template
    // rows come this way too: the scene is what gets loaded, though the message then names the
    // template.
    LoadResult r = load(dir.write("scenes/bad.json", c.scene));
    EXPECT_FALSE(r.scene);
    // The fragment also fixes who is blamed for a value. Weightless.json holds mass 0, so that
    // template's path is expected; Crate.json holds a good mass of 2 and the scene sets -3 over
    // it, so bad.json is expected.
    EXPECT_NE(r.error.find(c.message), std::string::npos) << "message: " << r.error;
    // Holds for input that itself spans lines: the MalformedJson scene has five, and its message
    // still has to fit on one.
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    // rfind with position 0 can match only at index 0, so this is a prefix test: it gives 0 when
    // the error starts with the folder and npos otherwise. The folder is compared and not
    // bad.json, because a fault in a template starts with the template's own path. generic_string
    // uses forward slashes on every platform.
    EXPECT_EQ(r.error.rfind((dir.path).generic_string(), 0), 0u) << "starts with the file: " << r.error;
    // Some rows fail late, with the Mower's entry otherwise readable: in MissingObjectReference
    // only the name "Ghost" is wrong. The count must be zero there as well, so load hooks have to
    // wait until the whole scene is accepted.
    EXPECT_EQ(Mower::loads, 0) << "no hook of a rejected scene runs";
}

// Makes one test per row, so a single row can be run with a filter such as
// Cases/BadContent.IsRejectedWithOneClearMessage/EmptyFile. A row added to the table needs no
// change here.
INSTANTIATE_TEST_SUITE_P(Cases, BadContent, ::testing::ValuesIn(kBadCases),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(BadFiles, MissingSceneFile) {
    LoadResult r = load(dir.path / "scenes/none.json");
    EXPECT_FALSE(r.scene);
    EXPECT_NE(r.error.find("scenes/none.json: cannot read the file"), std::string::npos) << r.error;
}

// Found late (a field), after components exist: none of them attached, so none is told it is destroyed.
TEST_F(BadFiles, ComponentsOfARejectedSceneAreNeitherAttachedNorDestroyed) {
    // Both counters are static, so they are cleared straight before the load; after that any count
    // comes from this scene.
    Lifecycle::attached = Lifecycle::destroyed = 0;
    // Lifecycle comes first and has nothing wrong with it; the fault is in the Mower after it.
    // "Ghost" might have been an object further down, so the loader can refuse it only once it
    // knows the names in the file, with the Lifecycle entry already read.
    LoadResult r = load(dir.write("scenes/late.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Lifecycle"}, {"type": "Mower", "target": "Ghost"}]}]})"));
    EXPECT_FALSE(r.scene);
    EXPECT_EQ(Lifecycle::attached, 0);
    // Components that were built have to be dropped without this hook: one that never heard it was
    // attached has nothing to undo.
    EXPECT_EQ(Lifecycle::destroyed, 0);
}

// One set of rules tried on the same good scene. It holds a vector, so unlike with BadCase,
// copying a row copies its rules.
struct ContractCase {
    const char* label;
    // Each rule is a tag, then the component type that objects with that tag must have: {"Hay",
    // "Mower"} is broken by an object tagged "Hay" without a Mower.
    std::vector<ContractRule> rules;
    const char* message;  // empty: the scene passes
};

// Grass with Mower is met, as the first row shows, so in BrokenByASceneObject the check has to go
// on past a met rule to reach the broken one. BrokenByATemplate expects templates/Hay.json to be
// named, so the rules cover template objects as well as those of the scene. RuleWithUnknownType is
// a fault in the rule itself, and its message names the tag and the type but no object.
const ContractCase kContractCases[] = {
    {"Met", {{"Grass", "Mower"}, {"Player", "Sprinkler"}, {"Nobody", "Mower"}}, ""},
    {"BrokenByASceneObject",
     {{"Grass", "Mower"}, {"Special", "Sprinkler"}},
     "scenes/good.json: object \"P_1_1\": tagged \"Special\" but has no Sprinkler component"},
    {"BrokenByATemplate",
     {{"Hay", "Mower"}},
     "templates/Hay.json: object \"Hay\": tagged \"Hay\" but has no Mower component"},
    {"RuleWithUnknownType",
     {{"Grass", "GrassScript"}},
     "scene contract: tag \"Grass\" asks for unknown component type \"GrassScript\""},
};

// Needs no scratch files, as the scene comes from the test data, so it stands apart from BadFiles
// and can use TestWithParam directly.
struct Contract : ::testing::TestWithParam<ContractCase> {};

// The scene stays the same and only the rules change from row to row. The Met row shows that the
// scene loads, so a refusal in another row comes from its rules.
TEST_P(Contract, IsCheckedAfterLoading) {
    const ContractCase& c = GetParam();
    // Declared before the result, so a scene that loads is destroyed before the engine whose
    // services were passed in.
    Engine engine;
    engine.services().log.setEcho(false);
    // The Met row loads fully and may leave the counter above zero for the row after it.
    Mower::reset();
    // Starts from the options for the test data and adds only the rules, so the contract is the
    // one thing under test.
    LoadOptions options = test::dataOptions();
    options.contract = c.rules;
    // The test types are enough, since the rules that must be recognised name Mower and Sprinkler.
    // GrassScript has to stay out of this registry, as the last row expects it to be unknown.
    LoadResult r =
        loadSceneFile(test::dataDir() / "scenes/good.json", 1, engine.services(), test::testRegistry(), options);
    // message is a plain pointer, so it is turned into a string to look at its text. The return
    // matters: a passing row has a scene, and the checks below demand that there is none.
    if (std::string(c.message).empty()) {
        EXPECT_TRUE(r) << r.error;
        return;
    }
    EXPECT_FALSE(r.scene);
    // An empty fragment is found in any string, so this check would say nothing about a passing
    // row.
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    // The scene reads without fault and only breaks a rule, so this pins the order: contract
    // first, load hooks after it.
    EXPECT_EQ(Mower::loads, 0);
}

// The prefix Cases is used for BadContent too; the suite name keeps them apart, as in
// Cases/Contract.IsCheckedAfterLoading/Met.
INSTANTIATE_TEST_SUITE_P(Cases, Contract, ::testing::ValuesIn(kContractCases),
                         [](const auto& p) { return std::string(p.param.label); });

}  // namespace
}  // namespace hr
