// The benchmarks' battle frame, shared by the native benchmark program and the web page's export
// (bench/web_battle_frame.cpp), so that both time the very same frame. The game must have started.
#pragma once

// A new game with the whole fleet placed by the rules and one ship picked up. False when a ship does
// not fit where it is put.
bool PlaceBenchFleet();
// The middle of a battle: the computer's fleet placed, 40 shots on each playground, the player to fire.
void SetUpBattleFrameWithExplosion();
// Ends a frame as the frame loop does, without its wait and without presenting: the frame counter moves
// on (the sea steps every tenth frame) and the frame's drawing is carried out, as presenting needs it.
void EndBenchFrame();
// One battle frame with an explosion running, ended by EndBenchFrame.
void BattleFrameWithExplosion();
