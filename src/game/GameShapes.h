// The field's own mesh shapes, registered with the renderer by name: "bevel" (a bevelled box),
// "wheel" (a faceted wheel, tyre and hub), "crown" (a faceted round crown for trees and
// bushes), "bale" (a bale with two bands), and the three states of a grass patch a player must
// tell apart by shape: "tuft" (tall blades), "stubble" (short ones), "char" (low charred
// stumps). registerGameComponents registers them; doing it again changes nothing.
#pragma once

namespace hr {

void registerGameShapes();

}  // namespace hr
