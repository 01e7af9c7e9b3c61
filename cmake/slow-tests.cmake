# Read by ctest after the discovered tests: the slowest tests start first, so that a parallel
# run does not end on one of them alone. The costs are their seconds in the sanitized build.
set_tests_properties(MenuTaps.ATapOnPlayWhileTheMenuGrowsStartsTheLevelOrDoesNothing PROPERTIES COST 30)
set_tests_properties(MenuTaps.ATapWhileTheShopOpensOrClosesDoesNothingButCloseCloses PROPERTIES COST 25)
set_tests_properties(Replay.EveryLevelRepeatsByteForByte PROPERTIES COST 18)
set_tests_properties(Replay.EndsOnThePinnedStateHash PROPERTIES COST 6)
set_tests_properties(Autoplay.WinsEveryLevelInOrderWithinItsTime PROPERTIES COST 3)
